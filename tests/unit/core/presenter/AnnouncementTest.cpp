/*
 * Checks what the presenter tells a screen reader and which sounds it plays while the user goes
 * through the steps and the countdown runs. The presenter works on fake drives, files and a fake
 * clock, and the fake view collects announcements and cues in two lists. Told and Heard hand over
 * such a list and leave it empty, so a comparison covers just what came since the last look. A
 * test must therefore empty whatever it does not want to judge.
 */
#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fakes/PresenterFixture.h"
#include "tests/fakes/UserTexts.h"

namespace kelvane::testing {
namespace {

const std::wstring kSwitchOn = L"Switch the camera on now.";

// What a screen reader was told and which sounds played since the last look.
class Announcements : public PresenterFixture {
protected:
    std::vector<Announcement> Told() { return std::exchange(view.announcements, {}); }
    std::vector<std::pair<Cue, std::wstring>> Heard() { return std::exchange(view.cues, {}); }
};

TEST_F(Announcements, EachStepIsToldOnceWhenItBeginsAndNotWhenTheLookIsShownAgain) {
    Open();
    EXPECT_EQ(Told(), (std::vector<Announcement>{{SpokenLine::None, kHintRow}}));
    DeviceChange();
    EXPECT_EQ(Told(), std::vector<Announcement>{});

    AddCard(L'E');
    DeviceChange();
    EXPECT_EQ(Told(), (std::vector<Announcement>{{SpokenLine::Step1, {}}}));
    ClickRow(0);
    EXPECT_EQ(Told(), (std::vector<Announcement>{{SpokenLine::Step2, {}}}));
    ClickRow(0);
    EXPECT_EQ(Told(), std::vector<Announcement>{});

    presenter.Write();
    EXPECT_EQ(Told(), (std::vector<Announcement>{{SpokenLine::Step3, L"You have 14 seconds to do this."}}));
    RemoveDrive(L'E');
    DeviceChange();
    EXPECT_EQ(Told(), (std::vector<Announcement>{{SpokenLine::Step4, {}}}));
    presenter.Restart();
    EXPECT_EQ(Told(), (std::vector<Announcement>{{SpokenLine::None, kHintRow}}));
    // The first look at the cues in this test, so it covers the whole way from opening to restart:
    // none of these steps makes a sound.
    EXPECT_EQ(Heard(), (std::vector<std::pair<Cue, std::wstring>>{}));
}

// From 14 at the click: each second's announcement and sound, heard as the box shows it.
struct SecondCase {
    const wchar_t* box;
    std::optional<Announcement> told;
    std::optional<Cue> heard;
};

TEST_F(Announcements, TheTenthsAreToldAndTheLastFiveAndTheZeroAreHeardWithTheBox) {
    const std::vector<SecondCase> seconds = {
        {L"13", {}, {}},
        {L"12", {}, {}},
        {L"11", {}, {}},
        {L"10", Announcement{SpokenLine::None, L"You have 10 seconds to do this."}, {}},
        {L"9", {}, {}},
        {L"8", {}, {}},
        {L"7", {}, {}},
        {L"6", {}, {}},
        {L"5", Announcement{SpokenLine::None, L"5"}, Cue::Tick},
        {L"4", Announcement{SpokenLine::None, L"4"}, Cue::Tick},
        {L"3", Announcement{SpokenLine::None, L"3"}, Cue::Tick},
        {L"2", Announcement{SpokenLine::None, L"2"}, Cue::Tick},
        {L"1", Announcement{SpokenLine::None, L"1"}, Cue::Tick},
        {L"0", Announcement{SpokenLine::None, kSwitchOn, true}, Cue::Zero},
    };
    StartCountdownOnCard();
    // Drops what was told up to the click, so that the first pass sees only what second 13 adds.
    // The cues are left alone: a sound at the start would fail the first pass.
    Told();
    for (const SecondCase& second : seconds) {
        // The range constructor narrows the text one character at a time, which is enough because
        // the box texts are ASCII digits.
        SCOPED_TRACE(::testing::Message() << "at " << std::string(second.box, second.box + std::wcslen(second.box)));
        Tick();
        ASSERT_EQ(view.countdown, second.box);
        std::vector<Announcement> told;
        if (second.told) told.push_back(*second.told);
        EXPECT_EQ(Told(), told);
        std::vector<std::pair<Cue, std::wstring>> heard;
        if (second.heard) heard.emplace_back(*second.heard, second.box);
        EXPECT_EQ(Heard(), heard);
    }
    // The closing message is a dialog, which the reader reads itself; the restarted window's step
    // is told behind it.
    Tick();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kTimeoutMessage});
    // The card was never taken out, so the rescan finds it and tells Step1; with no drive it would
    // be the hint row.
    EXPECT_EQ(Told(), (std::vector<Announcement>{{SpokenLine::Step1, {}}}));
    EXPECT_EQ(Heard(), (std::vector<std::pair<Cue, std::wstring>>{}));
}

TEST_F(Announcements, ALateTickThatShowsTheSameSecondAgainIsNeitherToldNorHeardTwice) {
    StartCountdownOnCard();
    Ticks(9);
    ASSERT_EQ(view.countdown, L"5");
    Heard();
    Told();
    // Woken early, 600 ms before the next second: the box still shows 5.
    system.clock.Advance(400);
    // Calls the presenter directly, because the fixture's Tick would also move the clock to the
    // next second. With 4.6 seconds left the box keeps 5.
    presenter.Tick();
    ASSERT_EQ(view.countdown, L"5");
    EXPECT_EQ(Told(), std::vector<Announcement>{});
    EXPECT_EQ(Heard(), (std::vector<std::pair<Cue, std::wstring>>{}));
}

TEST_F(Announcements, ACountdownEndedEarlyOrAWriteThatFailedMakesNoSoundAndNoCountdownStep) {
    StartCountdownOnCard();
    Ticks(10);
    ASSERT_EQ(view.countdown, L"4");
    Heard();
    presenter.Restart();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(Heard(), (std::vector<std::pair<Cue, std::wstring>>{}));

    // The card refuses the file: the failure message is all there is to hear.
    ClickRow(0);
    // Drops the steps told by the restart and by the click, so that anything found below can only
    // come from Write.
    Told();
    system.files.refusedPaths.insert(L"E:\\TIMESET.TXT");
    presenter.Write();
    ASSERT_EQ(view.messages.size(), 1U);
    EXPECT_EQ(Told(), std::vector<Announcement>{});
}

}  // namespace
}  // namespace kelvane::testing
