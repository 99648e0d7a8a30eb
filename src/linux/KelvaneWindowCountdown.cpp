#include <string>

#include <glibmm/main.h>
#include <glibmm/markup.h>

#include "clockfile/TimeSetFile.h"
#include "linux/AccessibleName.h"
#include "linux/KelvaneWindow.h"
#include "linux/WindowTexts.h"
#include "platform/linux/Utf8.h"
#include "shared/Placeholder.h"
#include "workflow/CountdownRules.h"

namespace kelvane::gtk {

namespace {
std::optional<std::int64_t> MillisecondsLeft(const WindowServices& services, std::optional<FileTicks> deadline) {
    if (!deadline) return std::nullopt;
    return MillisecondsUntil(*deadline, services.clock.GetLocalTime(), services.calendar);
}
}  // namespace

// The countdown runs whether or not the file could be written: the writer has told the user.
void KelvaneWindow::OnWrite() {
    if (!m_write.get_sensitive()) return;  // Enter counts only while the button could be clicked
    m_state = WorkflowState::Countdown;
    ApplyStatePresentation();
    StopTimer();
    WriteTimeSetFile([this](std::int32_t countdown) { StartCountdown(countdown); });
}

// The one clock reading here fixes both the file's minute and the deadline of the countdown, so
// neither the card nor a message waiting for the user moves the 0. The list is read before any
// message box, since a mount change handled while it is open may rebuild it.
void KelvaneWindow::WriteTimeSetFile(std::function<void(std::int32_t countdown)> thenCount) {
    const ClockTarget target = ComputeClockTarget(m_services.clock.GetLocalTime(), m_services.calendar);
    m_deadline = target.nStatus == ClockStatus::Computed ? std::optional(target.nDeadline) : std::nullopt;

    std::optional<std::wstring> path;
    if (target.nStatus == ClockStatus::Computed) {
        if (const auto mountPoint = SelectedMount()) path = TimeSetPathOfMount(*mountPoint);
    }
    const TimeSetOutcome outcome = WriteTimeSet(m_services.files, target, path);
    const std::int32_t countdown = target.nCountdown;
    if (outcome == TimeSetOutcome::Written) {
        thenCount(countdown);
        return;
    }
    ShowMessage(TimeSetMessage(outcome, target), [thenCount, countdown] { thenCount(countdown); });
}

void KelvaneWindow::StartCountdown(std::int32_t countdown) {
    const CountdownStep first = FirstCountdownStep(MillisecondsLeft(m_services, m_deadline), countdown);
    m_remaining = first.shown;
    ShowCountdown(std::to_wstring(m_remaining));
    UpdateSecondsLabel(m_remaining);
    ArmTimer(first.nextTickMs);
}

bool KelvaneWindow::OnTick() {
    if (!TimerRunning()) return false;  // a tick that was already on its way when the countdown stopped

    const CountdownStep step = NextCountdownStep(MillisecondsLeft(m_services, m_deadline), m_remaining);
    m_remaining = step.shown;
    if (step.Over()) {
        // Restart first, so that the window behind the closing message is already fresh.
        const WorkflowState endedIn = m_state;
        OnRestart();
        ShowMessage(ClosingMessage(endedIn));
        return false;
    }
    ShowCountdown(std::to_wstring(m_remaining));
    if (m_state == WorkflowState::Countdown) UpdateSecondsLabel(m_remaining);
    // Re-armed each tick, so the ticks stay on the clock's whole seconds.
    ArmTimer(step.nextTickMs);
    return false;
}

void KelvaneWindow::ArmTimer(std::uint32_t delayMs) {
    m_timer = Glib::signal_timeout().connect(sigc::mem_fun(*this, &KelvaneWindow::OnTick), delayMs);
}

void KelvaneWindow::StopTimer() { m_timer.disconnect(); }

void KelvaneWindow::OnRestart() {
    StopTimer();
    ShowCountdown(L"");
    UpdateSecondsLabel(m_countdownSeconds);
    m_state = WorkflowState::Reset;
    RefreshDriveList();
    EvaluateState();
    ApplyStatePresentation();
}

void KelvaneWindow::UpdateSecondsLabel(std::int32_t seconds) {
    m_seconds.SetText(FillPlaceholder(m_secondsTemplate, std::to_wstring(seconds)));
}

// Large bold digits; the box keeps them while it is hidden. A screen reader names the box and
// reads the digits as its text.
void KelvaneWindow::ShowCountdown(const std::wstring& text) {
    m_countdown.set_markup("<b>" + Glib::Markup::escape_text(posix::ToUtf8(text)) + "</b>");
    SetAccessibleName(m_countdown, kCountdownName);
}

}  // namespace kelvane::gtk
