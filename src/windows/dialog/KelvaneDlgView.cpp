#include "windows/dialog/BoxPlacement.h"
#include "windows/dialog/KelvaneDlg.h"

#include "core/presenter/SpokenText.h"
#include "core/texts/Catalogue.h"

namespace kelvane {

void CKelvaneDlg::ShowRows(const std::vector<std::wstring>& texts) {
    m_listDrives->DeleteAllItems();
    for (const std::wstring& text : texts) m_listDrives->InsertItem(m_listDrives->GetItemCount(), text);
}

void CKelvaneDlg::AppendRow(const std::wstring& text) { m_listDrives->InsertItem(m_listDrives->GetItemCount(), text); }

// Pairs the number of selected rows with the index of the first one, which is -1 when nothing is
// selected.
ListSelection CKelvaneDlg::Selection() const {
    return {m_listDrives->GetSelectedCount(), m_listDrives->GetNextSelectedItem(-1)};
}

// The focus leaves a control before it is disabled or hidden, which would leave the window with
// none: the system takes a disabled control's focus away. It goes to the list, which is always
// there to take it and where the work starts again; the seconds are told as they go, and a
// focused box would only draw its caret over the number.
void CKelvaneDlg::ShowLook(const StepLook& look) {
    switch (look.box) {
        case BoxPlace::BesideStep3:
            CentreBesideLabel(*m_staticStep3, *m_editCountdown);
            break;
        case BoxPlace::BesideStep4:
            CentreBesideLabel(*m_staticStep4, *m_editCountdown);
            break;
        case BoxPlace::Hidden:
            break;
    }
    const bool boxShown = look.box != BoxPlace::Hidden;
    if (boxShown) m_editCountdown->Show(true);
    const bool focusLeaves = (m_btnWrite->HasFocus() && !look.writeEnabled) ||
                             (m_btnRestart->HasFocus() && !look.restartEnabled) ||
                             (m_editCountdown->HasFocus() && !boxShown);
    if (focusLeaves) m_listDrives->Focus();
    if (!boxShown) m_editCountdown->Show(false);

    m_btnWrite->Enable(look.writeEnabled);
    m_btnRestart->Enable(look.restartEnabled);

    const auto fontFor = [this](bool bold) { return bold ? m_fontBold.Get() : m_pDialogFont; };
    m_listDrives->SetFont(fontFor(look.listBold));
    m_staticStep1->SetFont(fontFor(look.step1Bold));
    m_staticStep2->SetFont(fontFor(look.step2Bold));
    m_staticStep3->SetFont(fontFor(look.step3Bold));
    m_staticSeconds->SetFont(fontFor(look.secondsBold));
    m_staticStep4->SetFont(fontFor(look.step4Bold));

    // What the bold type shows the eyes.
    const std::wstring current(TextOf(TextId::CurrentStep));
    const auto describe = [&current](WindowPort& line, bool bold) { line.SetAccessibleDescription(bold ? current : L""); };
    describe(*m_staticStep1, look.step1Bold);
    describe(*m_staticStep2, look.step2Bold);
    describe(*m_staticStep3, look.step3Bold);
    describe(*m_staticStep4, look.step4Bold);
}

void CKelvaneDlg::CentreBesideLabel(WindowPort& label, WindowPort& box) {
    // A label from 100 to 120 has its middle at 110, so a box 30 high gets its top at 95.
    const Rect placed = BoxBesideLabel(label.ScreenRect(), box.ScreenRect());
    box.MoveTo(Window().ScreenToClient(placed));
}

void CKelvaneDlg::ShowCountdown(const std::wstring& text) { m_editCountdown->SetText(text); }

void CKelvaneDlg::ShowSeconds(const std::wstring& text) { m_staticSeconds->SetText(text); }

bool CKelvaneDlg::StartTimer(std::uint32_t delayMs) { return Window().SetTimer(kCountdownTimerId, delayMs) != 0; }

void CKelvaneDlg::StopTimer() { Window().KillTimer(kCountdownTimerId); }

void CKelvaneDlg::PlayCue(Cue cue) { m_services.sounds.Play(cue); }

// The box runs its own message loop and returns once closed: what follows runs after it, as
// the handlers that ran inside it did.
void CKelvaneDlg::ShowMessage(const std::wstring& text, std::function<void()> then) {
    m_services.messages.Show(text);
    if (then) then();
    KeepFocusUsable();
}

// A closed message box gives the focus back to the control that had it when the box opened,
// even when that control has been disabled or hidden since, or to none.
void CKelvaneDlg::KeepFocusUsable() {
    if (!Window().IsActive()) return;  // another window has the user's attention
    bool lost = !Window().FocusOnControl();
    for (WindowPort* control : {&*m_btnWrite, &*m_btnRestart, &*m_editCountdown}) {
        lost = lost || (control->HasFocus() && !control->CanTakeFocus());
    }
    if (lost) m_listDrives->Focus();
}

// The step line's own text, then the presenter's.
void CKelvaneDlg::Announce(const Announcement& announcement) {
    WindowPort* line = nullptr;
    switch (announcement.line) {
        case SpokenLine::Step1: line = &*m_staticStep1; break;
        case SpokenLine::Step2: line = &*m_staticStep2; break;
        case SpokenLine::Step3: line = &*m_staticStep3; break;
        case SpokenLine::Step4: line = &*m_staticStep4; break;
        case SpokenLine::None: break;
    }
    m_staticAnnouncement->SetLiveText(SpokenText(line ? line->Text() : std::wstring{}, announcement.text),
                                      announcement.assertive);
}

}  // namespace kelvane
