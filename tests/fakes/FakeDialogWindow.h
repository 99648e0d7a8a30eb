/*
 * Stands in for a dialog's window so that dialog code can run without a real one. Calls that
 * change the window are recorded in public fields for a test to read, and queries are answered
 * from fields the test sets beforehand. No timer fires and no painting happens by itself: the test
 * drives the dialog and uses the hooks to act in the middle of a call. Controls must be added
 * before they are looked up by id.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "windows/framework/ControlMember.h"
#include "windows/framework/DialogPort.h"
#include "tests/fakes/FakeControls.h"

namespace kelvane::testing {

// A dialog window with its template's controls, its timers and its system menu.
class FakeDialogWindow : public DialogPort, public SystemMenuPort, public DataExchange {
public:
    explicit FakeDialogWindow(Rect clientOrigin) : origin(clientOrigin) {}

    // Timers
    // A timer started again replaces the running one, as the system does.
    std::uint32_t SetTimer(std::uint32_t id, std::uint32_t periodMs) override {
        // A refusal returns 0 and leaves a timer already running under this id as it was.
        if (refuseTimers) return 0;
        running[id] = periodMs;
        return id;
    }
    void KillTimer(std::uint32_t id) override {
        running.erase(id);
    }
    bool TimerRunning(std::uint32_t id) const { return running.count(id) != 0; }
    bool refuseTimers = false;  // the system has no timer left to give
    std::optional<std::uint32_t> TimerPeriod(std::uint32_t id) const {
        const auto it = running.find(id);
        return it == running.end() ? std::nullopt : std::optional(it->second);
    }

    Rect ScreenToClient(const Rect& r) const override {
        // Only the origin's left and top count. With the origin at 100, 50 the screen rectangle
        // 110, 120, 626, 245 becomes 10, 70, 526, 195.
        return {r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
    }

    // The window serves as its own system menu, so appended items land in `systemMenu`.
    SystemMenuPort* GetSystemMenu() override { return hasSystemMenu ? this : nullptr; }
    void AppendSeparator() override { systemMenu.push_back({0, L"-"}); }
    void AppendItem(std::uint32_t command, const std::wstring& text) override {
        systemMenu.push_back({command, text});
    }

    void SetIcon(IconHandle icon, bool big) override { (big ? bigIcon : smallIcon) = icon; }
    bool IsIconic() const override { return minimised; }
    Rect ClientRect() const override { return client; }
    Size IconSize() const override { return {32, 32}; }
    void PaintIcon(IconHandle icon, Point at) override { paintedIcons.push_back({icon, at}); }
    int VerticalScrollBarWidth() const override { return 17; }
    void PaintNow() override {
        // Counted before the hook runs, so the hook sees the current paint included.
        ++paints;
        if (onPaint) onPaint();
    }
    // The dialog is recorded before `runModal` gets it. Only its address is kept, so an entry must
    // not be followed once that dialog is gone.
    void DoModal(CDialogEx& dialog) override { modalRuns.push_back(&dialog); if (runModal) runModal(dialog); }
    bool IsActive() const override { return active; }
    bool FocusOnControl() const override { return focus != nullptr; }

    // Controls of the template
    FakeControl& Add(int id, Rect screen, std::wstring text = {}) {
        auto control = std::make_unique<FakeControl>(screen, origin);
        control->text = std::move(text);
        // All controls share the window's one focus pointer, so the window must stay at its
        // address while they live.
        control->focusOwner = &focus;
        auto& ref = *control;
        controls[id] = std::move(control);
        return ref;
    }
    FakeList& AddList(int id, Rect screen) {
        auto control = std::make_unique<FakeList>(screen, origin);
        control->focusOwner = &focus;
        auto& ref = *control;
        controls[id] = std::move(control);
        return ref;
    }
    WindowPort& Control(int id) override { return *controls.at(id); }
    // Throws for an unknown id, and also for a control made by `Add` rather than `AddList`.
    ListPort& ListControl(int id) override { return dynamic_cast<FakeList&>(*controls.at(id)); }
    FakeControl& At(int id) { return *controls.at(id); }

    struct PaintedIcon {
        IconHandle icon;
        Point at;
    };
    struct MenuEntry {
        std::uint32_t command;
        std::wstring text;
    };

    Rect origin;
    std::map<int, std::unique_ptr<FakeControl>> controls;
    // Timer id to period in milliseconds.
    std::map<std::uint32_t, std::uint32_t> running;
    bool hasSystemMenu = true;
    std::vector<MenuEntry> systemMenu;
    IconHandle bigIcon = IconHandle::None;
    IconHandle smallIcon = IconHandle::None;
    bool minimised = false;
    Rect client{0, 0, 537, 380};
    std::vector<PaintedIcon> paintedIcons;
    std::vector<CDialogEx*> modalRuns;
    std::function<void(CDialogEx&)> runModal;
    int paints = 0;
    std::function<void()> onPaint;  // runs as the window paints
    FakeControl* focus = nullptr;  // the control with the keyboard focus
    bool active = true;
};

}  // namespace kelvane::testing
