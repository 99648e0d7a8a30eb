#pragma once

#include <gtest/gtest.h>

#include "windows/dialog/KelvaneDlg.h"
#include "res/resource.h"
#include "tests/fakes/FakeDialogWindow.h"
#include "tests/fakes/FakeSystem.h"

namespace kelvane::testing {

// The main dialog over fakes, laid out like its template: the step-3 line 13 pixels high at
// screen top 300, the countdown box 34 pixels high.
class MainDialogFixture : public ::testing::Test {
protected:
    MainDialogFixture() {
        templateFont = system.fonts.AddTemplateFont(
            LogicalFont{.height = -15, .weight = 400, .charSet = 238, .faceName = L"Microsoft Sans Serif"});
        list = &window.AddList(IDC_LIST_DRIVES, {110, 120, 626, 245});
        write = &window.Add(IDOK, {420, 365, 545, 388}, L"Write data to camera");
        step1 = &window.Add(IDC_STATIC_STEP1, {110, 250, 626, 263});
        step2 = &window.Add(IDC_STATIC_STEP2, {110, 270, 626, 283});
        step3 = &window.Add(IDC_STATIC_STEP3, {110, 300, 626, 313});
        seconds = &window.Add(IDC_STATIC_SECONDS, {122, 316, 499, 329});
        step4 = &window.Add(IDC_STATIC_STEP4, {110, 334, 566, 348});
        countdown = &window.Add(IDC_EDIT_COUNTDOWN, {572, 330, 626, 364});
        restart = &window.Add(IDC_BUTTON_RESTART, {110, 365, 185, 388}, L"Restart");
        header = &window.Add(IDC_STATIC_HEADER, {100, 52, 616, 65});
        announcement = &window.Add(kAnnouncementLineId, {100, 50, 100, 50});
        for (auto& [id, control] : window.controls) control->font = templateFont;
    }

    // A removable card of 64 MiB, empty, at `letter`.
    void AddCard(wchar_t letter, std::wstring label = L"CARD") {
        FakeDrives::Drive card;
        card.label = std::move(label);
        system.drives.drives[letter] = card;
    }
    void RemoveDrive(wchar_t letter) { system.drives.drives.erase(letter); }

    // The dialog is made, then shown.
    void Open() {
        ASSERT_TRUE(dialog.InitDialog(window, window));
        dialog.WindowShown();
    }

    // A user's click on a row changes the selection, then the list notifies the dialog.
    void ClickRow(std::optional<int> row) {
        list->Select(row);
        EXPECT_EQ(dialog.OnDriveListNotify(), 0);
    }

    // Opened with one card at E: selected and written: the countdown runs.
    void StartCountdownOnCard(wchar_t letter = L'E') {
        AddCard(letter);
        Open();
        ClickRow(0);
        dialog.OnBnClickedOk();
    }

    void Removed() { EXPECT_EQ(dialog.OnDeviceChange(kDeviceRemoveComplete, 0), 0); }

    // The countdown timer fires when it is due, `lateMs` after that, on the clock's time.
    // Counts the ticks the dialog leaves to the window's default processing.
    void Tick(std::int64_t lateMs = 0) {
        const auto period = window.TimerPeriod(kCountdownTimerId);
        ASSERT_TRUE(period.has_value()) << "no countdown timer runs";
        system.clock.Advance(static_cast<std::int64_t>(*period) + lateMs);
        if (!dialog.OnTimer(kCountdownTimerId)) ++ticksLeftToDefault;
    }

    bool IsBold(const FakeControl& control) const { return control.font == dialog.m_fontBold.Get(); }
    bool TimerRunning() const { return window.TimerRunning(kCountdownTimerId); }

    int ticksLeftToDefault = 0;
    FakeSystem system;
    DialogServices services = system.Services();
    FakeDialogWindow window{Rect{100, 50, 0, 0}};
    FontHandle templateFont{};
    FakeList* list{};
    FakeControl* write{};
    FakeControl* step1{};
    FakeControl* step2{};
    FakeControl* step3{};
    FakeControl* seconds{};
    FakeControl* step4{};
    FakeControl* countdown{};
    FakeControl* restart{};
    FakeControl* header{};
    FakeControl* announcement{};
    CKelvaneDlg dialog{services};
};

}  // namespace kelvane::testing
