/*
 * Carries the workflow's decisions over to the GTK widgets. EvaluateState stores what DecideState
 * answers for the current members and list, and ApplyStatePresentation then derives the look from
 * m_state, so evaluation has to come first.
 */
#include "linux/KelvaneWindow.h"
#include "workflow/StateRules.h"

namespace kelvane::gtk {

void KelvaneWindow::EvaluateState() {
    const WorkflowContext now{m_state, m_driveMount, m_cameraListed, TimerRunning()};
    const StateDecision decision = DecideState(now, ListSnapshot());

    // The empty mount point makes SelectedMount return nothing for this row, so no file path is
    // built from it.
    if (decision.addHintRow) AppendRow({std::wstring{}, kHintRow});
    if (decision.stopTimer) StopTimer();
    m_state = decision.next.state;
    m_driveMount = decision.next.driveLetter;
    m_cameraListed = decision.next.cameraListed;
}

void KelvaneWindow::ApplyStatePresentation() {
    const StepLook look = LookOf(m_state);
    PlaceCountdownBox(look.box);

    if (!look.keepsDriveLetter) m_driveMount.clear();
    m_write.set_sensitive(look.writeEnabled);
    m_restart.set_sensitive(look.restartEnabled);

    for (TextLine* line : m_rowLines) line->SetBold(look.listBold);
    m_step1.SetBold(look.step1Bold);
    m_step2.SetBold(look.step2Bold);
    m_step3.SetBold(look.step3Bold);
    m_seconds.SetBold(look.secondsBold);
    m_step4.SetBold(look.step4Bold);
}

// The box spans the step's line and its neighbours, so its middle is the line's middle.
void KelvaneWindow::PlaceCountdownBox(BoxPlace place) {
    // Hiding leaves the box in its grid cell, and it is attached again only when its step changes.
    if (place != BoxPlace::Hidden && place != m_boxPlace) {
        const int stepRow = place == BoxPlace::BesideStep3 ? 2 : 4;
        if (m_countdown.get_parent()) m_steps.remove(m_countdown);
        // For step 3, stepRow 2 gives grid rows 1 to 3; for step 4, rows 3 to 5.
        m_steps.attach(m_countdown, 1, stepRow - 1, 1, 3);
        m_boxPlace = place;
    }
    m_countdown.set_visible(place != BoxPlace::Hidden);
}

void KelvaneWindow::OnDriveListNotify() {
    // EvaluateState may itself append the hint row; without this check, a signal from that change
    // could re-enter it halfway.
    if (m_rebuildingList) return;
    EvaluateState();
    ApplyStatePresentation();
}

}  // namespace kelvane::gtk
