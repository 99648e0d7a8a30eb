#pragma once

#include <string>

#include <gtkmm/label.h>

namespace kelvane::gtk {

// A label whose text may be shown bold. Boldness goes through Pango markup, so that the text a
// screen reader gets is the plain text and its attributes tell the weight.
class TextLine : public Gtk::Label {
public:
    explicit TextLine(const std::wstring& text = {});

    void SetText(const std::wstring& text);
    void SetBold(bool bold);
    // What a screen reader says after the text; none when empty.
    void SetDescription(const std::wstring& description);
    const std::wstring& Text() const { return m_text; }

private:
    void Render();

    std::wstring m_text;
    bool m_bold = false;
    std::wstring m_description;
};

}  // namespace kelvane::gtk
