#include "linux/window/FocusAnnouncer.h"

#include "linux/window/AccessibleName.h"

namespace kelvane::gtk {

FocusAnnouncer::~FocusAnnouncer() { m_carrierGone.disconnect(); }

// Orca says a description only when it differs from the one it last heard for that object, so
// the old one is cleared first: the same text twice (two cards in a row) is said twice.
void FocusAnnouncer::Say(Gtk::Widget& focus, const std::wstring& text) {
    if (&focus != m_carrier) {
        Forget();
        m_carrier = &focus;
        m_carrierGone = focus.signal_destroy().connect([this] {
            m_carrierGone.disconnect();
            m_carrier = nullptr;
        });
    }
    SetAccessibleDescription(focus, {});
    SetAccessibleDescription(focus, text);
}

void FocusAnnouncer::FocusMoved(Gtk::Widget* focus) {
    if (focus != m_carrier) Forget();
}

void FocusAnnouncer::Forget() {
    if (m_carrier) SetAccessibleDescription(*m_carrier, {});
    m_carrierGone.disconnect();
    m_carrier = nullptr;
}

}  // namespace kelvane::gtk
