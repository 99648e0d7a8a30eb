#pragma once

#include <string>

#include <gtkmm/widget.h>

namespace kelvane::gtk {

// The name a screen reader says for a widget whose text is not its name. A label names itself
// by its text again whenever the text changes, so set it after every change of a label's text.
void SetAccessibleName(Gtk::Widget& widget, const std::wstring& name);

// What a screen reader says after a widget's name and role; none when empty.
void SetAccessibleDescription(Gtk::Widget& widget, const std::wstring& description);

}  // namespace kelvane::gtk
