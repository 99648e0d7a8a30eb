#pragma once

#include <cassert>

#include "windows/framework/ControlMember.h"
#include "windows/framework/DialogPort.h"

namespace kelvane {

// A modal dialog from a template. The window layer creates the window, then calls
// InitDialog, which attaches the control members before the dialog's own initialisation.
class CDialogEx {
public:
    explicit CDialogEx(int templateId) : m_templateId(templateId) {}
    virtual ~CDialogEx() = default;
    CDialogEx(const CDialogEx&) = delete;
    CDialogEx& operator=(const CDialogEx&) = delete;

    int TemplateId() const { return m_templateId; }

    bool InitDialog(DialogPort& window, DataExchange& dx) {
        m_window = &window;
        DoDataExchange(dx);
        return OnInitDialog();
    }

    // The window shows; what its first paint does not need is done from here on.
    void WindowShown() { OnWindowShown(); }

    // The window is gone: nothing may reach it any more.
    void WindowDestroyed() { m_window = nullptr; }

    // The weight the dialog gives a control's text once the window is made, for the template to
    // be fitted to it before; 0 for the template font's.
    virtual int TextWeight(int /*controlId*/) const { return 0; }

protected:
    virtual void DoDataExchange(DataExchange&) {}
    virtual bool OnInitDialog() { return true; }
    virtual void OnWindowShown() {}

    DialogPort& Window() const {
        assert(m_window && "dialog used without its window");
        return *m_window;
    }

private:
    int m_templateId;
    DialogPort* m_window = nullptr;
};

}  // namespace kelvane
