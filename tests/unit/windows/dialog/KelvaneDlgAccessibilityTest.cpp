// What the main dialog tells assistive technology, and where it leaves the keyboard's focus.
#include <functional>
#include <string>
#include <vector>

#include "tests/fakes/MainDialogFixture.h"
#include "tests/fakes/UserTexts.h"

namespace kelvane::testing {
namespace {

const std::wstring kStep1 = L"1. Select the disk drive of your camera in the window above.";
const std::wstring kStep2 = L"2. Click the \"Write data to camera\" button.";
const std::wstring kStep3 = L"3. Press the camera \"Power\" button for 2-3 seconds until the yellow LED turns off.";
const std::wstring kStep4 = L"4. Disconnect the camera from the PC and Turn it on when the counter shows 0 seconds.";
const std::wstring kHintRow = L"Please connect your camera to the USB port and turn it on";

// The step lines carry their template's texts, as the window gives them.
class MainDialogSpoken : public MainDialogFixture {
protected:
    MainDialogSpoken() {
        step1->text = kStep1;
        step2->text = kStep2;
        step3->text = kStep3;
        step4->text = kStep4;
    }

    using Said = FakeControl::LiveText;
    std::vector<Said> Spoken() const { return announcement->liveTexts; }

    // The lines described as the current step, by their number.
    std::vector<int> CurrentSteps() const {
        std::vector<int> described;
        const FakeControl* lines[] = {step1, step2, step3, step4};
        for (int i = 0; i < 4; ++i) {
            if (lines[i]->description == L"Current step") {
                described.push_back(i + 1);
            } else {
                EXPECT_EQ(lines[i]->description, L"") << "step " << i + 1;
            }
        }
        return described;
    }
};

TEST_F(MainDialogSpoken, TheBoxAndTheListAreNamedForWhatTheyHoldTheLinesByTheirTexts) {
    Open();
    EXPECT_EQ(countdown->accessibleName, L"Countdown");
    EXPECT_EQ(list->accessibleName, L"Available drives");
    for (const FakeControl* own : {step1, step2, step3, step4, seconds, header, write, restart}) {
        EXPECT_FALSE(own->accessibleName.has_value()) << own->text;
    }
}

// Every step of a workflow: the bold line, and it alone, is the current step, and nothing is
// while no step line is bold (no camera listed, or after Restart).
TEST_F(MainDialogSpoken, OnlyTheBoldStepLineIsDescribedAsTheCurrentStep) {
    Open();
    EXPECT_EQ(CurrentSteps(), std::vector<int>{});
    AddCard(L'E');
    EXPECT_EQ(dialog.OnDeviceChange(kDeviceArrival, 0), 0);
    EXPECT_EQ(CurrentSteps(), std::vector<int>{1});
    ClickRow(0);
    EXPECT_EQ(CurrentSteps(), std::vector<int>{2});
    dialog.OnBnClickedOk();
    EXPECT_EQ(CurrentSteps(), std::vector<int>{3});
    RemoveDrive(L'E');
    Removed();
    EXPECT_EQ(CurrentSteps(), std::vector<int>{4});
    EXPECT_TRUE(IsBold(*step4));
    dialog.OnBnClickedRestart();
    EXPECT_EQ(CurrentSteps(), std::vector<int>{});
}

// The step's own line as the window shows it, then what the presenter adds: the seconds when the
// countdown starts, every tenth second, the last five and the call at 0.
TEST_F(MainDialogSpoken, AnnouncementsSayTheStepLineThenTheSecondsAndAt0CallAssertively) {
    system.clock.now = At(2024, 5, 1, 12, 30, 34, 999);  // 24 seconds to go: 20 and 10 are told
    // The card goes at once: step 4 is told before the seconds.
    Open();
    AddCard(L'E');
    EXPECT_EQ(dialog.OnDeviceChange(kDeviceArrival, 0), 0);
    ClickRow(0);
    dialog.OnBnClickedOk();
    RemoveDrive(L'E');
    Removed();
    while (TimerRunning()) Tick();
    const std::vector<Said> expected = {
        {kHintRow, false},
        {kStep1, false},
        {kStep2, false},
        {kStep3 + L" You have 24 seconds to do this.", false},
        {kStep4, false},
        {L"You have 20 seconds to do this.", false},
        {L"You have 10 seconds to do this.", false},
        {L"5", false},
        {L"4", false},
        {L"3", false},
        {L"2", false},
        {L"1", false},
        {L"Switch the camera on now.", true},
        {kHintRow, false},  // the window behind the closing message, with no camera listed
    };
    EXPECT_EQ(Spoken(), expected);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kSuccessMessage});
}

// The line is read from the control, whose text the window's language gave it.
TEST_F(MainDialogSpoken, AStepIsToldInTheWordsItsLineShows) {
    step2->text = L"2. Klicken Sie auf \u201eDaten auf Kamera schreiben\u201c.";
    AddCard(L'E');
    Open();
    ClickRow(0);
    ASSERT_FALSE(Spoken().empty());
    EXPECT_EQ(Spoken().back(), (Said{step2->text, false}));
}

// The focus never rests on a control that cannot take it. One workflow, each way the user's
// control is disabled or hidden under it, and where the focus goes instead.
TEST_F(MainDialogSpoken, TheFocusLeavesAControlBeforeItIsDisabledOrHidden) {
    AddCard(L'E');
    Open();
    const auto writeFocused = [this] {
        ClickRow(0);
        write->Focus();
        dialog.OnBnClickedOk();
    };
    const struct {
        const char* what;
        std::function<void()> act;
        FakeControl* focus;
    } steps[] = {
        {"Write, disabled as the countdown starts: to the list", writeFocused, list},
        {"Restart, disabled with the box hidden: to the list",
         [this] {
             restart->Focus();
             dialog.OnBnClickedRestart();
         },
         list},
        {"the box, hidden at 0 before the closing message: to the list",
         [&] {
             writeFocused();
             countdown->Focus();  // a click on it
             while (TimerRunning()) Tick();
             EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kTimeoutMessage});
         },
         list},
        {"Write, whose failure message closes: to the list",
         [&] {
             system.files.failClose = true;
             writeFocused();
             EXPECT_EQ(system.messages.shown.size(), 2U);
         },
         list},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(window.focus, step.focus);
        ASSERT_NE(window.focus, nullptr);
        EXPECT_TRUE(window.focus->CanTakeFocus());
    }
}

// A message box gives the focus back to the control that had it when it opened. Where it gives
// it to none, the list takes it, unless another window has come in front meanwhile.
TEST_F(MainDialogSpoken, AClosedMessageThatLeavesNoFocusGivesItToTheList) {
    system.files.failClose = true;
    AddCard(L'E');
    Open();
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "the dialog active" : "another window active");
        ClickRow(0);
        write->Focus();
        system.messages.whileOpen = [&] {
            window.focus = nullptr;
            window.active = active;
        };
        dialog.OnBnClickedOk();
        EXPECT_EQ(window.focus, active ? list : nullptr);
    }
}

}  // namespace
}  // namespace kelvane::testing
