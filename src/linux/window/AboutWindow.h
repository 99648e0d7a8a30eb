#pragma once

#include <gtkmm/box.h>
#include <gtkmm/dialog.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace kelvane::gtk {

// The About box: the program's icon, its name and version, what it does, and the forum thread
// it points to. Built anew for every opening, so its version line is never filled in twice.
class AboutWindow final : public Gtk::Dialog {
public:
    explicit AboutWindow(Gtk::Window& parent);

private:
    Gtk::Box m_body;
    Gtk::Image m_icon;
    Gtk::Box m_texts;
    Gtk::Label m_name;
    Gtk::Label m_description;
    Gtk::Label m_linkIntroduction;
    Gtk::Label m_link;
};

}  // namespace kelvane::gtk
