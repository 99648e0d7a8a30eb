#pragma once

#include <string>

#include <gtkmm/widget.h>

namespace kelvane::gtk {

// Says a status message without moving the focus, where GTK has no announcements of its own
// (before 4.14): the text becomes the accessible description of the widget that has the focus.
// Orca presents a change of the focused object's description as a message
// (object:property-change:accessible-description with the locus of focus as its source), and
// the name changes of unfocused labels not at all. The description is taken away again once the
// focus leaves that widget, so that it does not stay with a button as its meaning.
class FocusAnnouncer {
public:
    FocusAnnouncer() = default;
    FocusAnnouncer(const FocusAnnouncer&) = delete;
    FocusAnnouncer& operator=(const FocusAnnouncer&) = delete;
    ~FocusAnnouncer();

    void Say(Gtk::Widget& focus, const std::wstring& text);
    // The focus moved on: the widget that carried the last message no longer does.
    void FocusMoved(Gtk::Widget* focus);

private:
    void Forget();

    Gtk::Widget* m_carrier = nullptr;  // borrowed; forgotten when it goes
    sigc::connection m_carrierGone;
};

}  // namespace kelvane::gtk
