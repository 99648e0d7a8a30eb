/*
 * Drives the main dialog through whole countdowns with a fake clock, drives, files, timer and
 * message boxes. StartCountdownOnCard brings the dialog to a started countdown, Tick moves the
 * clock on and delivers the timer event, and the tests then read the box, the seconds label, the
 * written file and the messages shown. The number shown follows from the time left to a fixed
 * deadline, so delays shorten the count without moving the zero. Without a readable clock, the
 * dialog takes one off at each tick.
 */
#include "tests/fakes/MainDialogFixture.h"

namespace kelvane::testing {
namespace {

const std::wstring kSuccess =
    L"If you pressed the camera button when the program showed 0 seconds,\n"
    L"your camera will now be set to the correct date and time.";
const std::wstring kTimeout =
    L"Unfortunately, you have taken too long to disconnect your camera.\n"
    L"I have reset the program for you to try again";
const std::wstring kCannotCreate =
    L"Oops. I can't create the TIMESET.TXT file...\nI suggest you format the SD card and try again.";

// The clock stands at 12:30:44.999 at the click: the file gets 12:31:00, the countdown 14
// seconds, and 0 is due at 12:30:59.000.
class Countdown : public MainDialogFixture {
protected:
    // The clock's reading as a date and time; its day of the week does not matter here.
    CalendarTime ClockReads() const {
        // Works on a copy, so clearing the weekday leaves the fake clock itself unchanged.
        CalendarTime now = system.clock.now;
        now.wDayOfWeek = 0;
        return now;
    }
};

const CalendarTime kDeadline = At(2024, 5, 1, 12, 30, 59, 0);

TEST_F(Countdown, WriteShowsTheComputedSecondsAndTicksOnTheClocksWholeSeconds) {
    StartCountdownOnCard();
    EXPECT_EQ(countdown->text, L"14");
    EXPECT_EQ(seconds->text, L"You have 14 seconds to do this.");
    EXPECT_EQ(system.files.contents[L"E:\\TIMESET.TXT"], "2024-05-01 12:31:00");

    // At 44.999 the deadline is 14001 ms away. The first wait is 1001 ms instead of 1 ms, so 14
    // does not vanish at once, and the tick lands on 46.000 with 13 seconds left.
    Tick();
    EXPECT_EQ(ClockReads(), At(2024, 5, 1, 12, 30, 46, 0));
    EXPECT_EQ(countdown->text, L"13");
    EXPECT_EQ(seconds->text, L"You have 13 seconds to do this.");
    // From a whole second on, the next whole second is exactly 1000 ms away.
    EXPECT_EQ(window.TimerPeriod(kCountdownTimerId), 1000U);
}

TEST_F(Countdown, FromSecond45OnTheCountdownIsTheLongest) {
    // From second 45 the file gets the minute after next, 12:32:00, and zero is due at 12:31:59,
    // 74 seconds away. One millisecond earlier the count would be 14.
    system.clock.now = At(2024, 5, 1, 12, 30, 45, 0);
    StartCountdownOnCard();
    EXPECT_EQ(countdown->text, L"74");
    EXPECT_EQ(system.files.contents[L"E:\\TIMESET.TXT"], "2024-05-01 12:32:00");
}

TEST_F(Countdown, CameraNeverSwitchedOffShowsZeroAtTheDeadlineThenTheTimeout) {
    StartCountdownOnCard();
    // The first tick covers 1001 ms and the other 13 a second each, together the 14001 ms to the
    // deadline.
    Ticks(14);
    EXPECT_EQ(countdown->text, L"0");
    EXPECT_EQ(ClockReads(), kDeadline);
    // The zero must stay visible for a second; the message comes only with the tick after it.
    EXPECT_TRUE(system.messages.shown.empty());

    // Behind the message the dialog already shows the restarted workflow.
    system.messages.whileOpen = [&] {
        EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
        EXPECT_EQ(countdown->text, L"");
        EXPECT_FALSE(countdown->visible);
        EXPECT_EQ(seconds->text, L"You have 60 seconds to do this.");
        EXPECT_FALSE(TimerRunning());
    };
    // The checks in whileOpen run inside this call, while the message is open.
    Tick();
    // The message depends on the state in which the count ended, here Countdown. It has to be
    // settled before the restart changes that state to SelectDrive.
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kTimeout});
}

TEST_F(Countdown, CameraRemovedKeepsTheBoxCountingWithTheLabelFrozenThenSucceeds) {
    StartCountdownOnCard();
    Ticks(3);
    RemoveDrive(L'E');
    Removed();
    Ticks(2);
    EXPECT_EQ(countdown->text, L"9");
    // The label stopped at 11, the value after three ticks, when the camera went; only the box
    // followed the last two ticks.
    EXPECT_EQ(seconds->text, L"You have 11 seconds to do this.");
    // Nine ticks bring the box from 9 to 0, and the tenth ends the count.
    Ticks(10);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kSuccess});
    // The card is still gone when the restart scans the drives, so the workflow begins without a
    // camera.
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
}

TEST_F(Countdown, EmptyListClickWhenDisconnectedGoesOnOutOfSightAndEndsInTimeout) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    ClickRow(std::nullopt);
    Ticks(5);
    EXPECT_FALSE(countdown->visible);
    EXPECT_EQ(countdown->text, L"9");
    Ticks(10);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kTimeout});
}

TEST_F(Countdown, DriveArrivingWhenDisconnectedFreezesTheBoxAndNoMessageEverComes) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    Ticks(2);
    AddCard(L'E');
    Arrive();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(countdown->text, L"12");
    EXPECT_TRUE(countdown->visible);

    dialog.OnBnClickedRestart();
    EXPECT_TRUE(system.messages.shown.empty());
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
}

TEST_F(Countdown, RestartDuringCountdownStopsEmptiesAndRescansWithoutMessage) {
    StartCountdownOnCard();
    Ticks(2);
    // Taken just before Restart, so that the scans made while opening and starting do not count.
    const int scans = system.drives.maskQueries;
    dialog.OnBnClickedRestart();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(dialog.m_nTimerId, 0U);
    EXPECT_EQ(countdown->text, L"");
    EXPECT_EQ(seconds->text, L"You have 60 seconds to do this.");
    EXPECT_EQ(system.drives.maskQueries, scans + 1);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_TRUE(system.messages.shown.empty());
}

TEST_F(Countdown, RestartWithoutATimerStopsNothing) {
    AddCard(L'E');
    Open();
    dialog.OnBnClickedRestart();
    // No countdown was started, so Restart has no timer to stop and must not ask the window to
    // stop one.
    EXPECT_EQ(window.timerStops, 0);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
}

TEST_F(Countdown, ATickWithoutARunningCountdownChangesNothing) {
    StartCountdownOnCard();
    dialog.OnBnClickedRestart();
    // Stopping a Windows timer does not remove a WM_TIMER message already posted, so OnTimer
    // itself has to ignore a tick that finds no countdown running.
    dialog.OnTimer(kCountdownTimerId);  // already on its way when the timer stopped
    EXPECT_EQ(countdown->text, L"");
    EXPECT_FALSE(TimerRunning());
    EXPECT_TRUE(system.messages.shown.empty());
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
}

TEST_F(Countdown, ALateTickShowsTheClocksNumberAndTheNextComesOnTheWholeSecond) {
    StartCountdownOnCard();
    Tick();
    // The tick due at 47.000 comes 1600 ms late, at 48.600. 10.4 seconds are left, so the box goes
    // from 13 to 10, and the next wait is 1400 ms to reach 50.000.
    Tick(1600);
    EXPECT_EQ(countdown->text, L"10");
    Tick();
    EXPECT_EQ(ClockReads(), At(2024, 5, 1, 12, 30, 50, 0));
    EXPECT_EQ(countdown->text, L"9");
}

// The card or a message that keeps the user waiting must not move the 0 away from the minute.
TEST_F(Countdown, ASlowCardDoesNotShiftTheZero) {
    // The write ends at 47.699 with 11301 ms left. The box starts at 11, the first tick comes 1301
    // ms later at 49.000, and ten more reach 59.000.
    system.files.whileWriting = [&] { system.clock.Advance(2700); };
    StartCountdownOnCard();
    EXPECT_EQ(countdown->text, L"11");
    EXPECT_EQ(seconds->text, L"You have 11 seconds to do this.");
    Ticks(11);
    EXPECT_EQ(countdown->text, L"0");
    EXPECT_EQ(ClockReads(), kDeadline);
}

TEST_F(Countdown, AWritersMessageHeldOpenCountsAgainstTheSameDeadline) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    system.files.refusedPaths.insert(L"E:\\TIMESET.TXT");
    system.messages.whileOpen = [&] {
        // The timer starts only after the writer's message is closed, so no tick arrives behind
        // it.
        EXPECT_FALSE(TimerRunning());
        system.clock.Advance(2500);
    };
    dialog.OnBnClickedOk();
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kCannotCreate});
    // The box closes at 47.499 with 11501 ms left. The first tick comes at 48.000 and shows 11 a
    // second time, so the loop below waits for the zero instead of counting ticks.
    EXPECT_EQ(countdown->text, L"11");
    while (countdown->text != L"0") Tick();
    EXPECT_EQ(ClockReads(), kDeadline);
}

TEST_F(Countdown, DeadlinePassedBehindTheWritersMessageShowsZeroThenTheClosingMessage) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    system.files.refusedPaths.insert(L"E:\\TIMESET.TXT");
    system.messages.whileOpen = [&] { system.clock.Advance(16'000); };
    dialog.OnBnClickedOk();
    // The message closed at 12:31:00.999, almost two seconds past the deadline. The box shows 0
    // and not a negative number, and the closing message still waits for a tick.
    EXPECT_EQ(countdown->text, L"0");
    EXPECT_EQ(seconds->text, L"You have 0 seconds to do this.");
    Tick();
    EXPECT_EQ(system.messages.shown, (std::vector<std::wstring>{kCannotCreate, kTimeout}));
    // Only 1 ms was left to 12:31:01, too short to show the zero, so the wait was 1001 ms.
    EXPECT_EQ(ClockReads(), At(2024, 5, 1, 12, 31, 2, 0));  // the next whole second
}

TEST_F(Countdown, AClockThatCannotBeConvertedCountsTheDefaultThirtyOneASecond) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    // Without a converted time there is no deadline to measure against, so the count starts at the
    // default 30 and loses one with each tick.
    system.calendar.failToRecord = true;
    dialog.OnBnClickedOk();
    EXPECT_EQ(countdown->text, L"30");
    EXPECT_EQ(seconds->text, L"You have 30 seconds to do this.");
    // Thirty ticks lead from 30 to 0; the one after them ends the count.
    Ticks(30);
    EXPECT_EQ(countdown->text, L"0");
    EXPECT_EQ(window.TimerPeriod(kCountdownTimerId), 1000U);
    Tick();
    EXPECT_EQ(system.messages.shown.back(), kTimeout);
}

// A device change handled while the writer's message box is open moves the state on before
// the timer starts; the countdown then runs in SelectDrive and ends with the timeout.
TEST_F(Countdown, DeviceChangeInsideTheWritersMessageBoxLeadsToTimeout) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    system.files.writableBytes = 0;  // a full card: the write message
    system.messages.whileOpen = [&] {
        // The state is already Countdown while the file is being written, before the timer exists,
        // so a device change is judged by the countdown rules.
        EXPECT_EQ(dialog.m_nState, WorkflowState::Countdown);
        AddCard(L'F');
        Arrive();
        EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    };
    dialog.OnBnClickedOk();
    // The change found no timer to stop, and the writer's return then starts one although the
    // state has moved on.
    EXPECT_TRUE(TimerRunning());
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    // Fourteen ticks reach 0 and the fifteenth ends the count. The state is not Disconnected, so
    // the timeout text is chosen.
    Ticks(15);
    EXPECT_EQ(system.messages.shown.back(), kTimeout);
}

TEST_F(Countdown, ATimerThatCannotStartLeavesTheStartingNumber) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    // The starting number is on show although no timer runs; m_nTimerId stays 0, and Restart
    // therefore stops nothing.
    window.refuseTimer = true;
    dialog.OnBnClickedOk();
    EXPECT_EQ(dialog.m_nTimerId, 0U);
    EXPECT_EQ(countdown->text, L"14");
    dialog.OnBnClickedRestart();
    EXPECT_EQ(window.timerStops, 0);
}

}  // namespace
}  // namespace kelvane::testing
