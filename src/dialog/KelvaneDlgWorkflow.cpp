/*
 * Turns the drive list and the workflow state into the next state, and that state into what the
 * dialog shows. EvaluateState passes the members and a fresh list snapshot to DecideState and
 * stores the answer; ApplyStatePresentation then takes the whole look from m_nState. A handler
 * that may change the state therefore evaluates first and presents second, as OnDriveListNotify
 * does.
 */
#include "dialog/KelvaneDlg.h"
#include "drives/DriveRow.h"
#include "workflow/BoxPlacement.h"
#include "workflow/StepLook.h"

namespace kelvane {

DriveListSnapshot CKelvaneDlg::ListSnapshot() const {
    DriveListSnapshot list;
    const int rows = m_listDrives->GetItemCount();
    for (int row = 0; row < rows; ++row) list.drives.push_back(DriveLetterOfRow(m_listDrives->GetItemText(row, 0)));
    list.selectedCount = m_listDrives->GetSelectedCount();
    list.firstSelected = m_listDrives->GetNextSelectedItem(-1);
    return list;
}

void CKelvaneDlg::EvaluateState() {
    const WorkflowContext now{m_nState, m_strDriveLetter, m_bCameraListed != 0, m_nTimerId != 0};
    const StateDecision decision = DecideState(now, ListSnapshot());

    // The snapshot was taken before this row goes in, so the decision never rests on a hint row
    // added by the same pass.
    if (decision.addHintRow) m_listDrives->InsertItem(m_listDrives->GetItemCount(), kHintRow);
    if (decision.stopTimer) {
        Window().KillTimer(kCountdownTimerId);
        // Zero makes OnTimer drop a tick still on its way, and tells the next evaluation that no
        // countdown runs.
        m_nTimerId = 0;
    }
    m_nState = decision.next.state;
    m_strDriveLetter = decision.next.driveLetter;
    m_bCameraListed = decision.next.cameraListed ? 1 : 0;
}

bool CKelvaneDlg::IsSelectedDriveListed() const { return IsDriveListed(ListSnapshot(), m_strDriveLetter); }

void CKelvaneDlg::ApplyStatePresentation() {
    const StepLook look = LookOf(m_nState);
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

    // A state that does not keep the letter forgets it here, so the next EvaluateState starts
    // without a remembered drive.
    if (!look.keepsDriveLetter) m_strDriveLetter.clear();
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
    // Both rectangles are in screen coordinates, while the box is moved in the dialog's client
    // coordinates.
    box.MoveTo(Window().ScreenToClient(placed));
}

void CKelvaneDlg::OnDriveListNotify(std::intptr_t* result) {
    if (result) *result = 0;
    EvaluateState();
    ApplyStatePresentation();
}

}  // namespace kelvane
