/*
 * Turns the workflow state into what the user sees. LookOf maps a state to a set of flags, and
 * ApplyStatePresentation applies them to buttons and fonts and places the countdown box beside the
 * label of step 3 or 4. A list notification evaluates the state first and then presents it, so the
 * two stay in step.
 */
#include "dialog/KelvaneDlg.h"
#include "workflow/BoxPlacement.h"

namespace kelvane {

namespace {
// How a state looks: the fate of the remembered letter, the buttons, and the bold controls.
struct StepLook {
    bool keepsDriveLetter = false;
    bool writeEnabled = false;
    bool restartEnabled = false;
    bool listBold = false;
    bool step1Bold = false;
    bool step2Bold = false;
    bool step3Bold = false;
    bool secondsBold = false;
    bool step4Bold = false;
};

// Flags that a case leaves out stay false.
StepLook LookOf(WorkflowState state) {
    switch (state) {
        case WorkflowState::Reset:
        case WorkflowState::NoCamera:
            return {.listBold = true};
        case WorkflowState::SelectDrive:
            return {.listBold = true, .step1Bold = true};
        case WorkflowState::DriveSelected:
            return {.keepsDriveLetter = true, .writeEnabled = true, .restartEnabled = true,
                    .step2Bold = true};
        case WorkflowState::Countdown:
            return {.keepsDriveLetter = true, .restartEnabled = true, .step3Bold = true,
                    .secondsBold = true};
        case WorkflowState::Disconnected:
            break;
    }
    return {.keepsDriveLetter = true, .restartEnabled = true, .step4Bold = true};
}
}  // namespace

void CKelvaneDlg::ApplyStatePresentation() {
    // The tests rely on the order of the enumerators: a state after Countdown keeps the box on
    // show, now beside step 4.
    if (m_nState == WorkflowState::Countdown) {
        CentreBesideLabel(*m_staticStep3, *m_editCountdown);
        m_editCountdown->Show(true);
    } else if (m_nState > WorkflowState::Countdown) {
        CentreBesideLabel(*m_staticStep4, *m_editCountdown);
        m_editCountdown->Show(true);
    } else {
        m_editCountdown->Show(false);
    }

    const StepLook look = LookOf(m_nState);
    // SelectDrive drops the letter, so the next choice in the list has to set it again.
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
    // Both rectangles are in screen coordinates, so they can be set against each other; the result
    // is converted for MoveTo.
    const Rect placed = BoxBesideLabel(label.ScreenRect(), box.ScreenRect());
    box.MoveTo(Window().ScreenToClient(placed));
}

void CKelvaneDlg::OnDriveListNotify(std::intptr_t* result) {
    if (result) *result = 0;
    EvaluateState();
    ApplyStatePresentation();
}

}  // namespace kelvane
