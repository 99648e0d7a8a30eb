#pragma once

#include <gtest/gtest.h>

#include "core/presenter/KelvanePresenter.h"
#include "tests/fakes/FakeSystem.h"
#include "tests/fakes/FakeView.h"

namespace kelvane::testing {

// As the user reads it; the program's own constant is not used, so that a slip in one shows.
inline const std::wstring kHintRow = L"Please connect your camera to the USB port and turn it on";

// The workflow over fakes: drives by letter, a window that records what it shows.
class PresenterFixture : public ::testing::Test {
protected:
    // A removable card of 64 MiB, empty, at `letter`.
    void AddCard(wchar_t letter, std::wstring label = L"CARD") {
        FakeDrives::Drive card;
        card.label = std::move(label);
        system.drives.drives[letter] = card;
    }
    void RemoveDrive(wchar_t letter) { system.drives.drives.erase(letter); }

    void Open() {
        presenter.Open();
        presenter.Shown();
    }

    // A user's click on a row changes the selection, then the list tells the presenter.
    void ClickRow(std::optional<int> row) {
        view.selected = row;
        presenter.ListClicked();
    }

    // Opened with one card selected and written: the countdown runs.
    void StartCountdownOnCard(wchar_t letter = L'E') {
        AddCard(letter);
        Open();
        ClickRow(0);
        presenter.Write();
    }

    void DeviceChange() { presenter.DrivesChanged(); }

    // The pending tick comes when it is due, `lateMs` after that.
    void Tick(std::int64_t lateMs = 0) {
        ASSERT_TRUE(view.tick.has_value()) << "no countdown timer runs";
        system.clock.Advance(static_cast<std::int64_t>(*view.tick) + lateMs);
        presenter.Tick();
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }

    bool TimerRunning() const { return view.tick.has_value(); }

    FakeSystem system;
    FakeView view;
    CKelvanePresenter presenter{view, system.Workflow()};
};

}  // namespace kelvane::testing
