#pragma once

#include <string>

#include <gtkmm/widget.h>

namespace kelvane::gtk {

// The name a screen reader says for a widget whose text is not its name. A label names itself
// by its text again whenever the text changes, so set it after every change of a label's text.
void SetAccessibleName(Gtk::Widget& widget, const std::wstring& name);

}  // namespace kelvane::gtk
