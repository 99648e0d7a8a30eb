#include "core/presenter/KelvanePresenter.h"

#include "core/clockfile/ClockTarget.h"
#include "core/clockfile/TimeSetFile.h"
#include "core/shared/DecimalText.h"
#include "core/texts/Catalogue.h"
#include "core/texts/Messages.h"
#include "core/workflow/CountdownLength.h"
#include "core/workflow/CountdownRules.h"

namespace kelvane {

namespace {

// The step a state asks of the user, as a screen reader tells it; the countdown's is told with
// its seconds when it starts.
std::optional<Announcement> StepAnnouncement(WorkflowState state) {
    switch (state) {
        case WorkflowState::NoCamera:
            return Announcement{SpokenLine::None, std::wstring(TextOf(TextId::HintRow))};
        case WorkflowState::SelectDrive:
            return Announcement{SpokenLine::Step1, {}};
        case WorkflowState::DriveSelected:
            return Announcement{SpokenLine::Step2, {}};
        case WorkflowState::Disconnected:
            return Announcement{SpokenLine::Step4, {}};
        case WorkflowState::Reset:
        case WorkflowState::Countdown:
            break;
    }
    return std::nullopt;
}

}  // namespace

CKelvanePresenter::CKelvanePresenter(MainView& view, const WorkflowServices& services)
    : m_view(view), m_services(services) {}

void CKelvanePresenter::Open() { UpdateSecondsLabel(kShortLeadSeconds); }

void CKelvanePresenter::Shown() { RefreshDriveList(); }

void CKelvanePresenter::DrivesChanged() { RefreshDriveList(); }

void CKelvanePresenter::ListClicked() {
    EvaluateState();
    ApplyStatePresentation();
}

// The list is rebuilt with no row selected, then the state rules and the look.
void CKelvanePresenter::RefreshDriveList() {
    m_rows = m_services.drives.ScanRows();
    m_bCameraListed = !m_rows.empty();
    std::vector<std::wstring> texts;
    texts.reserve(m_rows.size());
    for (const DriveRow& row : m_rows) texts.push_back(row.text);
    m_view.ShowRows(texts);

    EvaluateState();
    ApplyStatePresentation();
}

DriveListSnapshot CKelvanePresenter::ListSnapshot() const {
    DriveListSnapshot list;
    for (const DriveRow& row : m_rows) list.drives.push_back(row.key);
    const ListSelection selected = m_view.Selection();
    list.selectedCount = selected.count;
    list.firstSelected = selected.first;
    return list;
}

void CKelvanePresenter::EvaluateState() {
    const WorkflowContext now{m_nState, m_strDriveKey, m_bCameraListed, m_bTimerRunning};
    const StateDecision decision = DecideState(now, ListSnapshot());

    if (decision.addHintRow) {
        const std::wstring hint(TextOf(TextId::HintRow));
        m_rows.push_back({std::wstring{}, hint});
        m_view.AppendRow(hint);
    }
    if (decision.stopTimer) StopTimer();
    m_nState = decision.next.state;
    m_strDriveKey = KeepsDriveKey(m_nState) ? decision.next.driveKey : std::wstring{};
    m_bCameraListed = decision.next.cameraListed;
}

void CKelvanePresenter::ApplyStatePresentation() {
    m_look = LookOf(m_nState);
    m_view.ShowLook(m_look);
    if (m_nState == m_nAnnounced) return;
    if (const auto announcement = StepAnnouncement(m_nState)) {
        m_view.Announce(*announcement);
        m_nAnnounced = m_nState;
    }
}

void CKelvanePresenter::Write() {
    if (!m_look.writeEnabled) return;  // Enter counts only while the button could be pressed
    m_nState = WorkflowState::Countdown;
    ApplyStatePresentation();
    StopTimer();
    WriteTimeSetFile();
}

// One reading of the wall clock fixes the file's minute. The steady clock, read with it, carries
// the deadline from then on, so that neither a slow card, nor a daylight-saving change, nor a
// time server stepping the clock moves the 0 away from the written minute. The row is read
// before any message box, since a device change handled while one is open rebuilds the list.
void CKelvanePresenter::WriteTimeSetFile() {
    const CalendarTime wall = m_services.clock.GetLocalTime();
    const std::int64_t steady = m_services.clock.SteadyMilliseconds();
    const ClockTarget target = ComputeClockTarget(wall, m_services.calendar);

    std::optional<std::wstring> path;
    if (target.nStatus == ClockStatus::Computed) {
        const ListSelection selected = m_view.Selection();
        if (selected.first >= 0 && static_cast<std::size_t>(selected.first) < m_rows.size()) {
            const std::wstring& key = m_rows[static_cast<std::size_t>(selected.first)].key;
            if (!key.empty()) path = m_services.drives.TimeSetPath(key);
        }
    }
    const TimeSetOutcome outcome = WriteTimeSet(m_services.files, target, path);
    if (outcome != TimeSetOutcome::Written) {
        m_view.ShowMessage(TimeSetMessage(outcome, target), [this] { AfterFailedWrite(); });
        return;
    }
    const auto left = MillisecondsUntil(target.nDeadline, wall, m_services.calendar);
    m_nDeadline = left ? std::optional(steady + *left) : std::nullopt;
    StartCountdown(target.nCountdown);
}

// Only a written file starts a countdown: at its end the user would be told that the camera is
// set. The window goes back to where the list puts it, so that the card can be mended and
// written again.
void CKelvanePresenter::AfterFailedWrite() {
    m_nState = WorkflowState::Reset;
    EvaluateState();
    ApplyStatePresentation();
}

void CKelvanePresenter::StartCountdown(std::int32_t countdown) {
    const CountdownStep first = FirstCountdownStep(MillisecondsLeft(), countdown);
    m_nRemaining = first.shown;
    m_view.ShowCountdown(DecimalText(m_nRemaining));
    UpdateSecondsLabel(m_nRemaining);
    m_view.Announce({SpokenLine::Step3, SecondsLine(m_nRemaining)});
    m_nAnnounced = WorkflowState::Countdown;
    StartTimer(first.nextTickMs);
}

void CKelvanePresenter::Tick() {
    if (!m_bTimerRunning) return;  // a tick that was already on its way when the countdown stopped

    const CountdownStep step = NextCountdownStep(MillisecondsLeft(), m_nRemaining);
    const bool changed = step.shown != m_nRemaining;
    m_nRemaining = step.shown;
    if (step.Over()) {
        // Restart first, so that the window behind the closing message is already fresh.
        const WorkflowState endedIn = m_nState;
        Restart();
        m_view.ShowMessage(ClosingMessage(EndOf(endedIn)), {});
        return;
    }
    m_view.ShowCountdown(DecimalText(m_nRemaining));
    if (m_nState == WorkflowState::Countdown) UpdateSecondsLabel(m_nRemaining);
    if (changed) SoundSecond(m_nRemaining);
    // Re-armed each tick, so the ticks stay on the deadline's whole seconds.
    StartTimer(step.nextTickMs);
}

// The scan decides the state afresh: from Reset, with the rebuilt list unselected, the rules
// settle at once, so one evaluation is all it takes.
void CKelvanePresenter::Restart() {
    StopTimer();
    m_view.ShowCountdown(L"");
    UpdateSecondsLabel(kShortLeadSeconds);
    m_nState = WorkflowState::Reset;
    RefreshDriveList();
}

// The eyes may be on the camera: the last seconds are heard, and every tenth is told.
void CKelvanePresenter::SoundSecond(std::int32_t seconds) {
    if (seconds == 0) {
        m_view.PlayCue(Cue::Zero);
        m_view.Announce({SpokenLine::None, std::wstring(TextOf(TextId::SwitchOnNow)), true});
    } else if (seconds <= 5) {
        m_view.PlayCue(Cue::Tick);
        m_view.Announce({SpokenLine::None, DecimalText(seconds)});
    } else if (seconds % 10 == 0) {
        m_view.Announce({SpokenLine::None, SecondsLine(seconds)});
    }
}

void CKelvanePresenter::UpdateSecondsLabel(std::int32_t seconds) { m_view.ShowSeconds(SecondsLine(seconds)); }

std::optional<std::int64_t> CKelvanePresenter::MillisecondsLeft() const {
    if (!m_nDeadline) return std::nullopt;
    return *m_nDeadline - m_services.clock.SteadyMilliseconds();
}

// A timer that cannot be started leaves no countdown running, at the start as in the middle:
// the box keeps its number, and Restart or a new write are the ways on. A tick of the old one
// still on its way is stopped too.
void CKelvanePresenter::StartTimer(std::uint32_t delayMs) {
    if (m_view.StartTimer(delayMs)) {
        m_bTimerRunning = true;
        return;
    }
    m_view.StopTimer();
    m_bTimerRunning = false;
}

void CKelvanePresenter::StopTimer() {
    if (!m_bTimerRunning) return;
    m_view.StopTimer();
    m_bTimerRunning = false;
}

}  // namespace kelvane
