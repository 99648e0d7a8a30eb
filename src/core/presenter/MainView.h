#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/workflow/StepLook.h"

namespace kelvane {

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

    // A modal message with one OK button; `then` runs once the user has closed it. Events of the
    // window (device changes, clicks on the list) may reach the presenter while it is open.
    virtual void ShowMessage(const std::wstring& text, std::function<void()> then) = 0;
};

}  // namespace kelvane
