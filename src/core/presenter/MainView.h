#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/workflow/StepLook.h"

namespace kelvane {

// What a screen reader is told without the focus moving: a step line of the window, read from
// the window (its texts come from the dialog templates), then a text of the presenter's. A polite
// announcement waits for the reader to finish what it says; an assertive one interrupts it.
enum class SpokenLine {
    None,
    Step1,
    Step2,
    Step3,
    Step4,
};

struct Announcement {
    SpokenLine line = SpokenLine::None;
    std::wstring text;  // after the line's text; empty when the line says it all
    bool assertive = false;

    friend bool operator==(const Announcement&, const Announcement&) = default;
};

// The sounds of the countdown's last seconds: a tick at 5 to 1, a tone at 0.
enum class Cue {
    Tick,
    Zero,
};

// Which rows of the drive list the user has selected.
struct ListSelection {
    int count = 0;
    int first = -1;  // -1 when no row is selected
};

// The main window as the presenter sees it: it shows what it is told and answers what the user
// has selected. Each program's window implements it over its own toolkit.
class MainView {
public:
    virtual ~MainView() = default;

    // The drive list, replaced whole, with no row selected.
    virtual void ShowRows(const std::vector<std::wstring>& texts) = 0;
    // One more row at the end of the list.
    virtual void AppendRow(const std::wstring& text) = 0;
    virtual ListSelection Selection() const = 0;

    // The bold lines, the buttons that can be pressed and the place of the countdown box.
    virtual void ShowLook(const StepLook& look) = 0;
    virtual void ShowCountdown(const std::wstring& text) = 0;
    virtual void ShowSeconds(const std::wstring& text) = 0;

    // One tick, `delayMs` from now, reaches the presenter's Tick; a tick already pending is
    // replaced. False when no timer could be started.
    virtual bool StartTimer(std::uint32_t delayMs) = 0;
    // After it returns, no tick reaches the presenter until the timer is started again.
    virtual void StopTimer() = 0;

    virtual void Announce(const Announcement& announcement) = 0;
    // Played at once and without waiting for it to end; silently nothing without a sound device.
    virtual void PlayCue(Cue cue) = 0;

    // A modal message with one OK button; `then` runs once the user has closed it. Events of the
    // window (device changes, clicks on the list) may reach the presenter while it is open.
    virtual void ShowMessage(const std::wstring& text, std::function<void()> then) = 0;
};

}  // namespace kelvane
