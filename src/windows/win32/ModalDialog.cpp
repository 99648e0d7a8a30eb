#include "windows/win32/ModalDialog.h"

#include <string>
#include <utility>
#include <vector>

#include "core/shared/DecimalText.h"
#include "core/texts/Catalogue.h"
#include "core/texts/WritingDirection.h"
#include "windows/win32/AccessibleControl.h"
#include "windows/win32/DialogInitResource.h"
#include "windows/win32/DialogLanguage.h"
#include "windows/win32/DialogPlacement.h"
#include "windows/win32/DialogTextFit.h"
#include "windows/win32/HandleCast.h"
#include "windows/win32/ListViewControl.h"
#include "windows/win32/PaintContext.h"
#include "windows/win32/UserLanguage.h"

namespace kelvane::win32 {

ModalDialog::ModalDialog(HINSTANCE instance, CDialogEx& dialog, SystemMessageBox& messages)
    : m_instance(instance), m_dialog(dialog), m_messages(messages) {}

ModalDialog::~ModalDialog() = default;

// A right-to-left language's dialog is mirrored from its template on: controls made before the
// window's first message take their layout from it, and an owned window does not take the
// process's default layout everywhere.
INT_PTR ModalDialog::Run(HWND owner) {
    m_owner = owner;
    std::vector<std::uint8_t> translated = DialogTemplate(m_instance, m_dialog.TemplateId(), owner != nullptr);
    m_textsTranslated = !translated.empty();
    // The English dialog keeps its template's geometry.
    if (m_textsTranslated && !UserLanguageCode().empty()) {
        m_templateFit = FitTemplateToTexts(translated, m_dialog);
    }
    const INT_PTR result =
        m_textsTranslated
            ? ::DialogBoxIndirectParamW(m_instance, reinterpret_cast<LPCDLGTEMPLATEW>(translated.data()), owner,
                                        &ModalDialog::DialogProc, reinterpret_cast<LPARAM>(this))
            : ::DialogBoxParamW(m_instance, MAKEINTRESOURCEW(m_dialog.TemplateId()), owner,
                                &ModalDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // Only a window that never opened leaves the system's error to tell.
    if (result == kDialogNotOpened) {
        m_messages.ShowFailure(TextOf(TextId::WindowNotOpened, {{L"error", DecimalText(::GetLastError())}}));
    }
    return result;
}

BOOL ModalDialog::InitDialog() {
    OnCreated();
    // Every control answers for its role, which Wine's standard objects give only to some kinds.
    for (HWND child = ::GetWindow(m_window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        m_children.push_back(child);
        AccessibleControl::Attach(child);
    }
    ApplyInitialisationData(m_instance, m_dialog.TemplateId(), m_window);
    m_languageFont = ApplyLanguage(m_window, m_textsTranslated);
    const bool result = m_dialog.InitDialog(*this, *this);
    // The English dialog keeps its template's geometry.
    const SIZE size = UserLanguageCode().empty() ? WindowSize(m_window)
                                                 : FitControlsToTexts(m_window, m_children, m_templateFit);
    CentreOnOwnerOrWorkArea(m_window, m_owner, size);
    ::PostMessageW(m_window, kWindowShownMessage, 0, 0);
    return result ? TRUE : FALSE;
}

std::uint32_t ModalDialog::SetTimer(std::uint32_t id, std::uint32_t periodMs) {
    return static_cast<std::uint32_t>(::SetTimer(m_window, id, periodMs, nullptr));
}

void ModalDialog::KillTimer(std::uint32_t id) { ::KillTimer(m_window, id); }

// Two points mapped together are taken as a rectangle: in a mirrored window its screen-left
// edge becomes its client-right one, so the result keeps left below right.
Rect ModalDialog::ScreenToClient(const Rect& screen) const {
    POINT corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
    ::MapWindowPoints(nullptr, m_window, corners, 2);
    return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

SystemMenuPort* ModalDialog::GetSystemMenu() {
    return ::GetSystemMenu(m_window, FALSE) ? static_cast<SystemMenuPort*>(this) : nullptr;
}

void ModalDialog::AppendSeparator() { ::AppendMenuW(::GetSystemMenu(m_window, FALSE), MF_SEPARATOR, 0, nullptr); }

void ModalDialog::AppendItem(std::uint32_t command, const std::wstring& text) {
    ::AppendMenuW(::GetSystemMenu(m_window, FALSE), MF_STRING, command, text.c_str());
}

void ModalDialog::SetIcon(IconHandle icon, bool big) {
    ::SendMessageW(m_window, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(ToHicon(icon)));
}

bool ModalDialog::IsIconic() const { return ::IsIconic(m_window) != FALSE; }

Rect ModalDialog::ClientRect() const {
    RECT client{};
    ::GetClientRect(m_window, &client);
    return Rect{client.left, client.top, client.right, client.bottom};
}

Size ModalDialog::IconSize() const { return {::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)}; }

void ModalDialog::PaintIcon(IconHandle icon, Point at) {
    PaintContext paint(m_window);
    ::SendMessageW(m_window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.Dc()), 0);
    ::DrawIcon(paint.Dc(), at.x, at.y, ToHicon(icon));
}

int ModalDialog::VerticalScrollBarWidth() const { return ::GetSystemMetrics(SM_CXVSCROLL); }

void ModalDialog::PaintNow() { ::RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

void ModalDialog::DoModal(CDialogEx& dialog) { ModalDialog(m_instance, dialog, m_messages).Run(m_window); }

bool ModalDialog::IsActive() const { return ::GetActiveWindow() == m_window; }

bool ModalDialog::FocusOnControl() const {
    const HWND focus = ::GetFocus();
    return focus && focus != m_window && ::IsChild(m_window, focus);
}

WindowPort& ModalDialog::Control(int id) {
    auto& slot = m_controls[id];
    if (!slot) slot = std::make_unique<WindowControl>(Child(id));
    return *slot;
}

ListPort& ModalDialog::ListControl(int id) {
    auto& slot = m_controls[id];
    auto list = std::make_unique<ListViewControl>(Child(id));
    ListPort& port = *list;
    slot = std::move(list);
    return port;
}

// A control's id is read from the window itself, without the window server.
HWND ModalDialog::Child(int id) const {
    for (HWND child : m_children) {
        if (::GetDlgCtrlID(child) == id) return child;
    }
    return ::GetDlgItem(m_window, id);
}

}  // namespace kelvane::win32
