/*
 * Runs the presenter's countdown against a fake clock, from the click that writes the time file to
 * the closing message or a restart. The moment of 0 is fixed at the click, one second before the
 * written minute. The tests then let time pass with Tick and Ticks, change the drives, and read
 * the box, the label, the timer and the messages off the fake view. A changed drive has to be
 * followed by DeviceChange for the presenter to notice it. Three parameterized fixtures repeat one
 * test body over list events, moments of a restart and jumps of the wall clock.
 */
#include <functional>
#include <ostream>

#include "tests/fakes/PresenterFixture.h"
#include "tests/fakes/UserTexts.h"
#include "core/texts/Translation.h"

#include <vector>

namespace kelvane::testing {
namespace {


// The clock stands at 12:30:44.999 at the click: the file gets 12:31:00, the countdown 14
// seconds, and 0 is due at 12:30:59.000.
class Countdown : public PresenterFixture {
protected:
    // The clock's reading as a date and time; its day of the week does not matter here.
    CalendarTime ClockReads() const {
        CalendarTime now = system.clock.now;
        // At leaves the day of the week 0 unless it is given, so the copy is cleared to match; the
        // clock itself keeps its value.
        now.wDayOfWeek = 0;
        return now;
    }
};

const CalendarTime kDeadline = At(2024, 5, 1, 12, 30, 59, 0);

TEST_F(Countdown, WriteShowsTheComputedSecondsAndTicksOnTheClocksWholeSeconds) {
    StartCountdownOnCard();
    EXPECT_EQ(view.countdown, L"14");
    EXPECT_EQ(view.seconds, L"You have 14 seconds to do this.");
    EXPECT_EQ(system.files.contents[L"E:\\TIMESET.TXT"], "2024-05-01 12:31:00");

    Tick();
    // At the click 14.001 seconds are left, so the first tick comes after 1,001 ms and not 1,000.
    // It uses up the odd millisecond, and from here on the ticks fall on whole seconds.
    EXPECT_EQ(ClockReads(), At(2024, 5, 1, 12, 30, 46, 0));
    EXPECT_EQ(view.countdown, L"13");
    EXPECT_EQ(view.seconds, L"You have 13 seconds to do this.");
    // The interval asked for after the first tick, in milliseconds: from 12:30:46.000 the next
    // whole second is exactly 1,000 away.
    EXPECT_EQ(view.tick, 1000U);
}

// A language with three plural forms, by the number's last digits as in Polish.
class ThreeForms : public Translation {
public:
    // Leaves every text without plural forms untranslated, so that only the seconds line differs
    // from English.
    std::optional<std::wstring> Find(std::wstring_view) const override { return std::nullopt; }
    std::optional<std::wstring> FindPlural(std::wstring_view english, std::uint64_t n) const override {
        // The lookup key is the English sentence with its $ still in it; the number is filled into
        // the form returned, so "many $" is shown as "many 14".
        if (english != L"You have $ seconds to do this.") return std::nullopt;
        if (n == 1) return L"one $";
        // The second condition keeps 12 to 14 out of this form: 4 and 22 give "few", but 14 ends
        // in 4 and still gives "many".
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return L"few $";
        return L"many $";
    }
};

TEST_F(Countdown, TheSecondsLineTakesTheLanguagesFormForEachCount) {
    ThreeForms language;
    UseTranslation(&language);
    StartCountdownOnCard();
    EXPECT_EQ(view.seconds, L"many 14");
    std::vector<std::wstring> shown;
    for (int tick = 0; tick < 13; ++tick) {
        Tick();
        shown.push_back(view.seconds);
    }
    // The language is a local object, so it has to be taken out of use before the test ends, or
    // later tests would translate through a destroyed object. The checks above do not leave the
    // test on failure, so this line is reached.
    UseTranslation(nullptr);
    const std::vector<std::wstring> expected = {L"many 13", L"many 12", L"many 11", L"many 10", L"many 9",
                                                L"many 8",  L"many 7",  L"many 6",  L"many 5",  L"few 4",
                                                L"few 3",   L"few 2",   L"one 1"};
    EXPECT_EQ(shown, expected);
}

TEST_F(Countdown, FromSecond45OnTheCountdownIsTheLongest) {
    // One millisecond later than the fixture's usual time. The file now gets 12:32:00 instead of
    // 12:31:00, so 0 is due at 12:31:59.000, and from 12:30:45.000 that is 74 seconds instead of
    // 14.
    system.clock.now = At(2024, 5, 1, 12, 30, 45, 0);
    StartCountdownOnCard();
    EXPECT_EQ(view.countdown, L"74");
    EXPECT_EQ(system.files.contents[L"E:\\TIMESET.TXT"], "2024-05-01 12:32:00");
}

TEST_F(Countdown, CameraNeverSwitchedOffShowsZeroAtTheDeadlineThenTheTimeout) {
    StartCountdownOnCard();
    // Fourteen ticks take the box from 14 to 0. The message waits for one more tick, so the user
    // gets to see the 0.
    Ticks(14);
    EXPECT_EQ(view.countdown, L"0");
    EXPECT_EQ(ClockReads(), kDeadline);
    EXPECT_TRUE(view.messages.empty());

    // Behind the message the dialog already shows the restarted workflow.
    view.whileOpen = [&] {
        EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
        EXPECT_EQ(view.countdown, L"");
        EXPECT_FALSE(view.BoxVisible());
        EXPECT_EQ(view.seconds, L"You have 60 seconds to do this.");
        EXPECT_FALSE(TimerRunning());
    };
    Tick();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kTimeoutMessage});
}

TEST_F(Countdown, CameraRemovedKeepsTheBoxCountingWithTheLabelFrozenThenSucceeds) {
    StartCountdownOnCard();
    Ticks(3);
    RemoveDrive(L'E');
    DeviceChange();
    Ticks(2);
    EXPECT_EQ(view.countdown, L"9");
    // The label keeps 11, the number shown when the drive went, while the box has counted two
    // further.
    EXPECT_EQ(view.seconds, L"You have 11 seconds to do this.");
    // Nine ticks bring the box from 9 to 0, and the tenth ends the countdown.
    Ticks(10);
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kSuccessMessage});
    EXPECT_EQ(view.ShownStep(), WorkflowState::NoCamera);
}

// What the list may do once the camera is off; none of it concerns the camera any more.
struct ListEvent {
    enum Kind { ClickEmptySpace, ClickRowOf, Arrives, Leaves } kind;
    // Stays 0 for ClickEmptySpace, the one kind that concerns no drive; the other kinds need a
    // letter.
    wchar_t letter = 0;
};

struct CameraOffCase {
    const char* name;
    bool otherCardAtStart;  // card G is listed beside the camera's card E
    // Applied in order, with one tick after each. The box shows 11 when the first event comes, so
    // a case can have at most eleven events: the tick after a twelfth would end the countdown
    // inside the loop.
    std::vector<ListEvent> events;

    // GoogleTest finds this function by the argument's type and prints the case by name; without
    // it a failure would show the struct as raw bytes.
    friend void PrintTo(const CameraOffCase& c, std::ostream* os) { *os << c.name; }
};

class CameraOff : public Countdown, public ::testing::WithParamInterface<CameraOffCase> {
protected:
    // For Arrives and Leaves the drives change first and the notice follows; the other way round
    // the presenter would scan the old set.
    void Apply(const ListEvent& event) {
        switch (event.kind) {
            case ListEvent::ClickEmptySpace: ClickRow(std::nullopt); break;
            case ListEvent::ClickRowOf: ClickRow(RowOf(event.letter)); break;
            case ListEvent::Arrives: AddCard(event.letter); DeviceChange(); break;
            case ListEvent::Leaves: RemoveDrive(event.letter); DeviceChange(); break;
        }
    }

    int RowOf(wchar_t letter) const {
        for (std::size_t row = 0; row < view.rows.size(); ++row) {
            // With start position 0, rfind can match only at the very beginning, so this asks
            // whether the row starts with, for example, "G:".
            if (view.rows[row].rfind(std::wstring{letter, L':'}, 0) == 0) return static_cast<int>(row);
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a row number
        // must still be returned.
        ADD_FAILURE() << "no row of drive " << static_cast<char>(letter);
        return 0;
    }

    // The drives a rescan finds now, by letter; the hint row alone when there are none.
    std::vector<std::wstring> RowsOfTheDrives() const {
        std::vector<std::wstring> letters;
        for (const auto& [letter, drive] : system.drives.drives) letters.push_back(std::wstring{letter, L':'});
        if (letters.empty()) letters.push_back(kHintRow);
        return letters;
    }
    std::vector<std::wstring> ShownRows() const {
        std::vector<std::wstring> shown;
        // Cuts a drive's row to its letter and colon, so that the comparison does not depend on
        // what else the row says. The hint row has no letter and is kept whole.
        for (const std::wstring& row : view.rows) shown.push_back(row == kHintRow ? row : row.substr(0, 2));
        return shown;
    }
};

// The camera is off and the box stands beside step 4; whatever the list does then, the count
// goes on there to 0, and the end brings the success message in front of a fresh scan.
TEST_P(CameraOff, TheListChangesNothingAndTheCountGoesOnBesideStepFourToTheSuccess) {
    if (GetParam().otherCardAtStart) AddCard(L'G');
    StartCountdownOnCard(L'E');
    Ticks(3);
    RemoveDrive(L'E');
    DeviceChange();
    ASSERT_EQ(view.ShownStep(), WorkflowState::Disconnected);
    const std::wstring frozenLabel = view.seconds;

    for (const ListEvent& event : GetParam().events) {
        SCOPED_TRACE(::testing::Message() << "event " << event.kind << " " << static_cast<char>(event.letter));
        const std::wstring number = view.countdown;
        const auto tick = view.tick;
        // The counts of starts and stops reveal a timer that was stopped and started again with
        // the same interval; the number and the interval alone would look unchanged.
        const int starts = view.timerStarts;
        const int stops = view.timerStops;
        Apply(event);

        EXPECT_EQ(view.ShownStep(), WorkflowState::Disconnected);
        EXPECT_EQ(view.look.box, BoxPlace::BesideStep4);
        EXPECT_TRUE(view.look.step4Bold);
        EXPECT_TRUE(view.look.restartEnabled);
        EXPECT_FALSE(view.look.writeEnabled);
        EXPECT_EQ(view.countdown, number);
        EXPECT_EQ(view.tick, tick);
        EXPECT_EQ(view.timerStarts, starts);
        EXPECT_EQ(view.timerStops, stops);
        // The list still shows what is there, only without the hint row.
        std::vector<std::wstring> listed = RowsOfTheDrives();
        if (system.drives.drives.empty()) listed.clear();
        EXPECT_EQ(ShownRows(), listed);
        Tick();
    }

    while (view.countdown != L"0") {
        // Must be an ASSERT: with the timer stopped the number would never reach 0 and the loop
        // would not end.
        ASSERT_TRUE(TimerRunning());
        Tick();
        EXPECT_EQ(view.look.box, BoxPlace::BesideStep4);
    }
    EXPECT_EQ(ClockReads(), kDeadline);
    EXPECT_EQ(view.seconds, frozenLabel);
    EXPECT_TRUE(view.messages.empty());

    // Here the hint row stays in, unlike in the loop above: the restart behind the message scans
    // afresh, and an empty scan shows that row and leads to NoCamera.
    const std::vector<std::wstring> rescanned = RowsOfTheDrives();
    view.whileOpen = [&] {
        EXPECT_EQ(ShownRows(), rescanned);
        EXPECT_EQ(view.countdown, L"");
        EXPECT_FALSE(TimerRunning());
        EXPECT_EQ(view.ShownStep(),
                  rescanned.front() == kHintRow ? WorkflowState::NoCamera : WorkflowState::SelectDrive);
    };
    Tick();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kSuccessMessage});
}

// The names become part of the test names, so they must be unique and consist of letters and
// digits. In SeveralInARow the camera's own drive E comes back and leaves again, and even that
// must not disturb the count.
INSTANTIATE_TEST_SUITE_P(
    ListEvents, CameraOff,
    ::testing::Values(
        CameraOffCase{"ClickOnTheEmptyList", false, {{ListEvent::ClickEmptySpace}}},
        CameraOffCase{"ClickOnAnotherDrivesRow", true, {{ListEvent::ClickRowOf, L'G'}}},
        CameraOffCase{"AnotherDriveArriving", false, {{ListEvent::Arrives, L'F'}}},
        CameraOffCase{"AnotherDriveLeaving", true, {{ListEvent::Leaves, L'G'}}},
        CameraOffCase{"SeveralInARow", false,
                      {{ListEvent::ClickEmptySpace},
                       {ListEvent::Arrives, L'F'},
                       {ListEvent::ClickRowOf, L'F'},
                       {ListEvent::ClickEmptySpace},
                       {ListEvent::Arrives, L'E'},  // the camera switched on again too early
                       {ListEvent::Leaves, L'F'},
                       {ListEvent::Leaves, L'E'}}}),
    [](const ::testing::TestParamInfo<CameraOffCase>& info) { return std::string(info.param.name); });

TEST_F(Countdown, RestartAfterTheCameraWentOffEndsTheCountWithoutAMessage) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    DeviceChange();
    ClickRow(std::nullopt);
    AddCard(L'F');
    DeviceChange();
    ASSERT_TRUE(TimerRunning());

    presenter.Restart();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(view.countdown, L"");
    EXPECT_EQ(view.seconds, L"You have 60 seconds to do this.");
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_FALSE(view.BoxVisible());
    // Takes the clock past the old 0, which was due 14 seconds after the click. If the restart had
    // left the old countdown in place, the tick below would bring a closing message.
    system.clock.Advance(20'000);
    presenter.Tick();  // a tick already on its way
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(Countdown, RestartDuringCountdownStopsEmptiesAndRescansWithoutMessage) {
    StartCountdownOnCard();
    Ticks(2);
    // Remembered so that the check below can show that Restart scans the drives exactly once.
    const int scans = system.drives.maskQueries;
    presenter.Restart();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(view.countdown, L"");
    EXPECT_EQ(view.seconds, L"You have 60 seconds to do this.");
    EXPECT_EQ(system.drives.maskQueries, scans + 1);
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(Countdown, RestartWithoutATimerStopsNothing) {
    AddCard(L'E');
    Open();
    presenter.Restart();
    EXPECT_EQ(view.timerStops, 0);
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
}

// Declared ahead because the two types need each other: RestartCase holds a function taking a
// RestartFrom, and RestartFrom is parameterized by RestartCase. A reference in the signature does
// not need the complete class.
class RestartFrom;

struct RestartCase {
    const char* name;
    std::function<void(RestartFrom&)> before;

    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
};

// The using lines stand under public so that the lambdas in the cases, which are not members, can
// call the fixture's steps.
class RestartFrom : public Countdown, public ::testing::WithParamInterface<RestartCase> {
public:
    using Countdown::AddCard;
    using Countdown::ClickRow;
    using Countdown::DeviceChange;
    using Countdown::Open;
    using Countdown::RemoveDrive;
    using Countdown::StartCountdownOnCard;
    using Countdown::Ticks;
};

// Wherever the user presses it, Restart leaves the window as a fresh start over the same
// drives leaves it: the rescanned rows with none selected, the step they lead to, an empty
// box out of sight, 60 seconds, and no countdown.
TEST_P(RestartFrom, TheWindowLooksAsAtAFreshStart) {
    GetParam().before(*this);
    presenter.Restart();

    // The yardstick is a second presenter opened over the same fake system after the restart, so
    // both windows describe the same drives. The view is declared first and therefore outlives the
    // presenter built on it.
    FakeView fresh;
    CKelvanePresenter started(fresh, system.Workflow());
    started.Open();
    started.Shown();
    EXPECT_EQ(view.rows, fresh.rows);
    EXPECT_FALSE(view.selected.has_value());
    EXPECT_EQ(view.look, fresh.look);
    EXPECT_EQ(view.ShownStep(), system.drives.drives.empty() ? WorkflowState::NoCamera : WorkflowState::SelectDrive);
    EXPECT_EQ(view.countdown, L"");
    EXPECT_EQ(view.seconds, L"You have 60 seconds to do this.");
    EXPECT_FALSE(TimerRunning());
    EXPECT_TRUE(view.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RestartFrom,
    ::testing::Values(RestartCase{"CardSelected",
                                  [](RestartFrom& t) {
                                      t.AddCard(L'E');
                                      t.Open();
                                      t.ClickRow(0);
                                  }},
                      RestartCase{"DuringTheCountdown",
                                  [](RestartFrom& t) {
                                      t.StartCountdownOnCard();
                                      t.Ticks(2);
                                  }},
                      RestartCase{"CameraOffAndNoDriveLeft",
                                  [](RestartFrom& t) {
                                      t.StartCountdownOnCard();
                                      t.RemoveDrive(L'E');
                                      t.DeviceChange();
                                  }},
                      RestartCase{"CameraOffAndAnotherCardCame",
                                  [](RestartFrom& t) {
                                      t.StartCountdownOnCard();
                                      t.RemoveDrive(L'E');
                                      t.DeviceChange();
                                      t.AddCard(L'F');
                                      t.DeviceChange();
                                  }},
                      RestartCase{"CountdownStoppedByAnotherCard",
                                  [](RestartFrom& t) {
                                      t.StartCountdownOnCard();
                                      t.AddCard(L'F');
                                      t.DeviceChange();
                                      // Row 1 is F, not the card the countdown belongs to. Restart
                                      // is thus also tried where the countdown has already been
                                      // stopped.
                                      t.ClickRow(1);
                                  }}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

TEST_F(Countdown, ATickWithoutARunningCountdownChangesNothing) {
    StartCountdownOnCard();
    presenter.Restart();
    presenter.Tick();  // already on its way when the timer stopped
    EXPECT_EQ(view.countdown, L"");
    EXPECT_FALSE(TimerRunning());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
}

TEST_F(Countdown, ALateTickShowsTheClocksNumberAndTheNextComesOnTheWholeSecond) {
    StartCountdownOnCard();
    Tick();
    // The tick due at 12:30:47.000 comes 1,600 ms late, at 12:30:48.600. With 10.4 seconds left
    // the box shows 10. The next tick is then 1,400 ms away, at 12:30:50.000, because one at
    // 12:30:49.000 would only show 10 again.
    Tick(1600);
    EXPECT_EQ(view.countdown, L"10");
    Tick();
    EXPECT_EQ(ClockReads(), At(2024, 5, 1, 12, 30, 50, 0));
    EXPECT_EQ(view.countdown, L"9");
}

// The card or a message that keeps the user waiting must not move the 0 away from the minute.
TEST_F(Countdown, ASlowCardDoesNotShiftTheZero) {
    // Writing takes the clock from 12:30:44.999 to 12:30:47.699, which leaves 11.301 seconds and
    // the number 11. The minute must be the one chosen at the click: chosen after the writing,
    // past second 45, it would be a minute later.
    system.files.whileWriting = [&] { system.clock.Advance(2700); };
    StartCountdownOnCard();
    EXPECT_EQ(view.countdown, L"11");
    EXPECT_EQ(view.seconds, L"You have 11 seconds to do this.");
    Ticks(11);
    EXPECT_EQ(view.countdown, L"0");
    EXPECT_EQ(ClockReads(), kDeadline);
}

TEST_F(Countdown, ATimerThatCannotStartLeavesTheStartingNumber) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    view.refuseTimer = true;
    presenter.Write();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(view.countdown, L"14");
    presenter.Tick();  // nothing was started, so nothing counts
    EXPECT_EQ(view.countdown, L"14");
    // Restart has to work without a running timer too, since the box would otherwise keep its 14.
    presenter.Restart();
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_EQ(view.countdown, L"");
}

// The same as at the start: no countdown is left half running, the box keeps its number, and
// a tick of the old timer still on its way changes nothing.
TEST_F(Countdown, ATimerThatCannotBeReArmedMidwayStopsTheCountdownWhereItStands) {
    StartCountdownOnCard();
    Ticks(3);
    // A tick arms the timer again even when the interval stays at 1,000 ms, so the refusal takes
    // effect in the very next one: the box goes from 11 to 10, and then no timer is left.
    view.refuseTimer = true;
    Tick();
    EXPECT_EQ(view.countdown, L"10");
    EXPECT_FALSE(TimerRunning());
    system.clock.Advance(20'000);
    presenter.Tick();
    EXPECT_EQ(view.countdown, L"10");
    EXPECT_TRUE(view.messages.empty());

    view.refuseTimer = false;
    presenter.Restart();
    // The card is still there, so row 0 is E again, and the new countdown shows that the refusal
    // left nothing behind.
    ClickRow(0);
    presenter.Write();
    EXPECT_TRUE(TimerRunning());
}

struct WallStep {
    const char* name;
    // How far the wall clock jumps, in milliseconds; a negative value sets it back.
    std::int64_t ms;

    friend void PrintTo(const WallStep& c, std::ostream* os) { *os << c.name; }
};

class WallClockStep : public Countdown, public ::testing::WithParamInterface<WallStep> {};

// A daylight-saving change or a time server moves the wall clock during the countdown; the
// count follows the time that passes, one whole second a tick, and 0 comes on the deadline.
TEST_P(WallClockStep, TheCountFollowsElapsedTimeAndZeroKeepsItsPhase) {
    StartCountdownOnCard();
    // Taken from the steady clock right after the click, because the jump below does not move that
    // one.
    const std::int64_t zeroDue = system.clock.steady + 14'001;  // 12:30:59.000 from 12:30:44.999
    Ticks(4);
    EXPECT_EQ(view.countdown, L"10");
    // Ten seconds are left here. A count read off the wall clock would grow to 40 after a jump of
    // 30 seconds back, and would be over at once after an hour forward.
    system.clock.StepWall(GetParam().ms);
    for (int shown = 9; shown >= 0; --shown) {
        Tick();
        EXPECT_EQ(view.countdown, std::to_wstring(shown));
        // The interval also has to stay a whole second: a jump must neither shorten nor stretch
        // the wait for the next number.
        EXPECT_EQ(view.tick, 1000U);
    }
    EXPECT_EQ(system.clock.steady, zeroDue);
    EXPECT_TRUE(view.messages.empty());
    // The drive goes only when the box already shows 0, and the last tick still ends in success:
    // what counts is that the camera is off before the closing message.
    RemoveDrive(L'E');
    DeviceChange();
    Tick();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kSuccessMessage});
}

INSTANTIATE_TEST_SUITE_P(Steps, WallClockStep,
                         ::testing::Values(WallStep{"AutumnBackOneHour", -3'600'000},
                                           WallStep{"SpringForwardOneHour", 3'600'000},
                                           WallStep{"TimeServerBack30s", -30'000},
                                           WallStep{"TimeServerAhead30s", 30'000}),
                         [](const ::testing::TestParamInfo<WallStep>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvane::testing
