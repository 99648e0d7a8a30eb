/*
 * Keeps the plain text and the weight, and rebuilds the label's markup from both when either
 * changes.
 */
#include "linux/window/TextLine.h"

#include <glibmm/markup.h>

#include "linux/system/GlibUtf8.h"

namespace kelvane::gtk {

TextLine::TextLine(const std::wstring& text) : m_text(text) {
    set_halign(Gtk::Align::START);
    set_xalign(0.0F);
    Render();
}

void TextLine::SetText(const std::wstring& text) {
    if (text == m_text) return;
    m_text = text;
    Render();
}

void TextLine::SetBold(bool bold) {
    if (bold == m_bold) return;
    m_bold = bold;
    Render();
}

void TextLine::Render() {
    // Escaped before the bold tags go on, so '&' or '<' in the text shows as itself.
    const Glib::ustring text = Glib::Markup::escape_text(glib::ToUtf8(m_text));
    set_markup(m_bold ? "<b>" + text + "</b>" : text);
}

}  // namespace kelvane::gtk
