#include "linux/window/AboutWindow.h"

#include <glibmm/markup.h>

#include "KelvaneAppId.h"
#include "core/texts/VersionText.h"
#include "core/shared/ProgramVersion.h"
#include "linux/window/WindowTexts.h"
#include "linux/system/GlibUtf8.h"

namespace kelvane::gtk {

namespace {
constexpr int kTextWidth = 520;
constexpr int kMargin = 18;
constexpr int kIconSize = 48;
}  // namespace

AboutWindow::AboutWindow(Gtk::Window& parent)
    : Gtk::Dialog(glib::ToUtf8(Translate(kAboutTitle)), parent, true),
      m_body(Gtk::Orientation::HORIZONTAL, kMargin),
      m_texts(Gtk::Orientation::VERTICAL, 10) {
    set_resizable(false);

    m_name.set_text(glib::ToUtf8(InsertVersionText(Translate(kAboutNameTemplate), FormatVersionText(kProgramVersion))));
    m_description.set_text(glib::ToUtf8(Translate(kAboutDescription)));
    m_description.set_wrap(true);
    m_description.set_max_width_chars(70);
    m_description.set_justify(Gtk::Justification::CENTER);
    m_linkIntroduction.set_text(glib::ToUtf8(Translate(kAboutLinkIntroduction)));
    m_linkIntroduction.set_halign(Gtk::Align::START);
    m_linkIntroduction.set_margin_top(8);
    // The thread's title, shown as a link; the program holds no address for it, so it leads nowhere.
    m_link.set_markup("<u>" + Glib::Markup::escape_text(glib::ToUtf8(Translate(kAboutLink))) + "</u>");
    m_link.add_css_class("kelvane-link");
    m_link.set_halign(Gtk::Align::START);

    // The program's icon at the top left, beside the texts, so the box says whose it is at a glance.
    m_icon.set_from_icon_name(kApplicationId);
    m_icon.set_pixel_size(kIconSize);
    m_icon.set_valign(Gtk::Align::START);

    m_texts.set_size_request(kTextWidth, -1);
    m_texts.append(m_name);
    m_texts.append(m_description);
    m_texts.append(m_linkIntroduction);
    m_texts.append(m_link);
    m_body.set_margin(kMargin);
    m_body.append(m_icon);
    m_body.append(m_texts);
    get_content_area()->append(m_body);

    // A plain button: the dialog's own would be named twice to a screen reader ("OK OK").
    auto* ok = Gtk::make_managed<Gtk::Button>(glib::ToUtf8(Translate(kOkButton)));
    add_action_widget(*ok, Gtk::ResponseType::OK);
    set_default_response(Gtk::ResponseType::OK);
}

}  // namespace kelvane::gtk
