#pragma once

#include <cassert>

#include "windows/framework/ControlPorts.h"

namespace kelvane {

// A dialog's member for one of its template controls. It is empty until the dialog's data
// exchange attaches it to the control; the control itself belongs to the dialog window.
template <class Port>
class ControlMember {
public:
    void Attach(Port& port) { m_port = &port; }
    bool IsAttached() const { return m_port != nullptr; }

    Port* operator->() const {
        assert(m_port && "control member used before the dialog attached it");
        return m_port;
    }
    Port& operator*() const { return *operator->(); }

private:
    Port* m_port = nullptr;
};

using CButton = ControlMember<WindowPort>;
using CStatic = ControlMember<WindowPort>;
using CEdit = ControlMember<WindowPort>;
using CListCtrl = ControlMember<ListPort>;

// Hands a dialog the controls of its template by identifier.
class DataExchange {
public:
    virtual ~DataExchange() = default;
    virtual WindowPort& Control(int id) = 0;
    virtual ListPort& ListControl(int id) = 0;
};

inline void DDX_Control(DataExchange& dx, int id, ControlMember<WindowPort>& member) {
    member.Attach(dx.Control(id));
}

inline void DDX_Control(DataExchange& dx, int id, ControlMember<ListPort>& member) {
    member.Attach(dx.ListControl(id));
}

}  // namespace kelvane
