/*
 * Passes names and descriptions as UTF-8 to GTK's C accessibility calls, whose variable argument
 * lists must end with -1.
 */
#include "linux/window/AccessibleName.h"

#include "linux/system/GlibUtf8.h"

namespace kelvane::gtk {

void SetAccessibleName(Gtk::Widget& widget, const std::wstring& name) {
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   glib::ToUtf8(name).c_str(), -1);
}

void SetAccessibleDescription(Gtk::Widget& widget, const std::wstring& description) {
    if (description.empty()) {
        // A reset takes the property away altogether; an update with empty text would leave it
        // set, only blank.
        gtk_accessible_reset_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
        return;
    }
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                   glib::ToUtf8(description).c_str(), -1);
}

}  // namespace kelvane::gtk
