#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/presenter/MainView.h"
#include "core/workflow/WorkflowState.h"

namespace kelvane::testing {

// A window that remembers what it shows: the rows, the selection the user made, the look, the
// box, the seconds label, the pending tick and every message.
class FakeView : public MainView {
public:
    void ShowRows(const std::vector<std::wstring>& texts) override {
        rows = texts;
        selected.reset();
    }
    void AppendRow(const std::wstring& text) override { rows.push_back(text); }
    ListSelection Selection() const override { return selected ? ListSelection{1, *selected} : ListSelection{}; }

    void ShowLook(const StepLook& shown) override { look = shown; }
    void ShowCountdown(const std::wstring& text) override { countdown = text; }
    void ShowSeconds(const std::wstring& text) override { seconds = text; }

    void Announce(const Announcement& announcement) override { announcements.push_back(announcement); }
    void PlayCue(Cue cue) override { cues.push_back({cue, countdown}); }

    bool StartTimer(std::uint32_t delayMs) override {
        ++timerStarts;
        if (refuseTimer) return false;
        tick = delayMs;
        return true;
    }
    void StopTimer() override {
        ++timerStops;
        tick.reset();
    }

    // Like a Windows message box, the message returns once closed, after `whileOpen` ran as the
    // events that came meanwhile. Held messages wait, as a GTK one does, until CloseMessage.
    void ShowMessage(const std::wstring& text, std::function<void()> then) override {
        messages.push_back(text);
        if (holdMessages) {
            held.push_back(std::move(then));
            return;
        }
        if (whileOpen) std::exchange(whileOpen, nullptr)();
        if (then) then();
    }
    void CloseMessage() {
        auto then = std::move(held.front());
        held.erase(held.begin());
        if (then) then();
    }

    bool BoxVisible() const { return look.box != BoxPlace::Hidden; }

    // The step the window shows, read as the user reads it, from the bold lines: the list alone
    // while no camera is listed, the list and step 1 once one is; Reset while nothing was shown.
    WorkflowState ShownStep() const {
        if (look.step4Bold) return WorkflowState::Disconnected;
        if (look.step3Bold) return WorkflowState::Countdown;
        if (look.step2Bold) return WorkflowState::DriveSelected;
        if (look.step1Bold) return WorkflowState::SelectDrive;
        if (look.listBold) return WorkflowState::NoCamera;
        return WorkflowState::Reset;
    }

    std::vector<std::wstring> rows;
    std::optional<int> selected;
    StepLook look;
    std::wstring countdown;
    std::wstring seconds;
    std::optional<std::uint32_t> tick;  // the delay of the pending tick
    bool refuseTimer = false;
    int timerStarts = 0;
    int timerStops = 0;
    std::vector<std::wstring> messages;
    std::vector<Announcement> announcements;
    std::vector<std::pair<Cue, std::wstring>> cues;  // each with the box's number as it sounded
    std::function<void()> whileOpen;
    bool holdMessages = false;
    std::vector<std::function<void()>> held;
};

}  // namespace kelvane::testing
