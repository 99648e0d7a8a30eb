#include "windows/dialog/BoxPlacement.h"
#include "windows/dialog/KelvaneDlg.h"

namespace kelvane {

void CKelvaneDlg::ShowRows(const std::vector<std::wstring>& texts) {
    m_listDrives->DeleteAllItems();
    for (const std::wstring& text : texts) m_listDrives->InsertItem(m_listDrives->GetItemCount(), text);
}

void CKelvaneDlg::AppendRow(const std::wstring& text) { m_listDrives->InsertItem(m_listDrives->GetItemCount(), text); }

ListSelection CKelvaneDlg::Selection() const {
    return {m_listDrives->GetSelectedCount(), m_listDrives->GetNextSelectedItem(-1)};
}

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
    m_editCountdown->Show(look.box != BoxPlace::Hidden);

    m_btnWrite->Enable(look.writeEnabled);
    m_btnRestart->Enable(look.restartEnabled);

    const auto fontFor = [this](bool bold) { return bold ? m_fontBold.Get() : m_pDialogFont; };
    m_listDrives->SetFont(fontFor(look.listBold));
    m_staticStep1->SetFont(fontFor(look.step1Bold));
    m_staticStep2->SetFont(fontFor(look.step2Bold));
    m_staticStep3->SetFont(fontFor(look.step3Bold));
    m_staticSeconds->SetFont(fontFor(look.secondsBold));
    m_staticStep4->SetFont(fontFor(look.step4Bold));
}

void CKelvaneDlg::CentreBesideLabel(WindowPort& label, WindowPort& box) {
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
}

}  // namespace kelvane
