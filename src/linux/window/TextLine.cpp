/*
 * Keeps a label's text and weight and rebuilds its markup from both whenever either changes.
 */
#include "linux/window/TextLine.h"

#include <glibmm/markup.h>

#include "linux/system/GlibUtf8.h"
#include "linux/window/AccessibleName.h"

namespace kelvane::gtk {

TextLine::TextLine(const std::wstring& text) : m_text(text) {
    set_halign(Gtk::Align::START);
    // The alignment above places the label in its space; this places the text inside a label wider
    // than it.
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

// Set only when it changes: each change is an event a screen reader hears.
void TextLine::SetDescription(const std::wstring& description) {
    if (description == m_description) return;
    m_description = description;
    SetAccessibleDescription(*this, description);
}

void TextLine::Render() {
    // Escaped before the bold tags go round it, so that a text like "A < B" shows as written.
    const Glib::ustring text = Glib::Markup::escape_text(glib::ToUtf8(m_text));
    set_markup(m_bold ? "<b>" + text + "</b>" : text);
}

}  // namespace kelvane::gtk
