#include <string>

#include "clockfile/TimeSetFile.h"
#include "dialog/KelvaneDlg.h"
#include "drives/DriveRow.h"
#include "shared/DecimalText.h"
#include "shared/Placeholder.h"
#include "workflow/CountdownRules.h"

namespace kelvane {

namespace {
std::optional<std::int64_t> MillisecondsLeft(const DialogServices& services, std::optional<FileTicks> deadline) {
    if (!deadline) return std::nullopt;
    return MillisecondsUntil(*deadline, services.clock.GetLocalTime(), services.calendar);
}
}  // namespace

// The one clock reading here fixes both the file's minute and the deadline of the countdown, so
// neither the card nor a message waiting for the user moves the 0. The list is read before any
// message box, since a device change handled inside one may rebuild it.
std::int32_t CKelvaneDlg::WriteTimeSetFile() {
    const ClockTarget target = ComputeClockTarget(m_services.clock.GetLocalTime(), m_services.calendar);
    m_nDeadline = target.nStatus == ClockStatus::Computed ? std::optional(target.nDeadline) : std::nullopt;

    std::optional<std::wstring> path;
    if (target.nStatus == ClockStatus::Computed) {
        const int selected = m_listDrives->GetNextSelectedItem(-1);
        if (selected != -1) path = TimeSetPathOfRow(m_listDrives->GetItemText(selected, 0));
    }
    const TimeSetOutcome outcome = WriteTimeSet(m_services.files, target, path);
    if (outcome != TimeSetOutcome::Written) m_services.messages.Show(TimeSetMessage(outcome, target));
    return target.nCountdown;
}

// The countdown runs whether or not the file could be written: the writer has told the user.
void CKelvaneDlg::OnBnClickedOk() {
    if (!m_btnWrite->IsEnabled()) return;  // Enter counts only while the button could be clicked
    m_nState = WorkflowState::Countdown;
    ApplyStatePresentation();
    if (m_nTimerId != 0) {
        Window().KillTimer(kCountdownTimerId);
        m_nTimerId = 0;
    }

    const std::int32_t countdown = WriteTimeSetFile();
    const CountdownStep first = FirstCountdownStep(MillisecondsLeft(m_services, m_nDeadline), countdown);
    m_nRemaining = first.shown;
    m_editCountdown->SetText(DecimalText(m_nRemaining));
    UpdateSecondsLabel(m_nRemaining);
    m_nTimerId = Window().SetTimer(kCountdownTimerId, first.nextTickMs);
}

void CKelvaneDlg::OnTimer(std::uintptr_t /*timerId*/) {
    if (m_nTimerId == 0) return;  // a tick that was already on its way when the countdown stopped

    const CountdownStep step = NextCountdownStep(MillisecondsLeft(m_services, m_nDeadline), m_nRemaining);
    m_nRemaining = step.shown;
    if (step.Over()) {
        // Restart first, so that the dialog behind the closing message is already fresh.
        const WorkflowState endedIn = m_nState;
        OnBnClickedRestart();
        m_services.messages.Show(ClosingMessage(endedIn));
        return;
    }
    m_editCountdown->SetText(DecimalText(m_nRemaining));
    if (m_nState == WorkflowState::Countdown) UpdateSecondsLabel(m_nRemaining);
    // Re-armed each tick, so the ticks stay on the clock's whole seconds.
    m_nTimerId = Window().SetTimer(kCountdownTimerId, step.nextTickMs);
    Window().Default();
}

void CKelvaneDlg::OnBnClickedRestart() {
    if (m_nTimerId != 0) {
        Window().KillTimer(kCountdownTimerId);
        m_nTimerId = 0;
    }
    m_editCountdown->SetText(L"");
    UpdateSecondsLabel(m_nCountdownSeconds);
    m_nState = WorkflowState::Reset;
    RefreshDriveList();
    EvaluateState();
    ApplyStatePresentation();
}

void CKelvaneDlg::UpdateSecondsLabel(std::int32_t seconds) {
    m_staticSeconds->SetText(FillPlaceholder(m_strSecondsTemplate, DecimalText(seconds)));
}

}  // namespace kelvane
