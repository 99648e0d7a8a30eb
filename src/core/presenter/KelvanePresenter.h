#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/drives/DriveSource.h"
#include "core/ports/CalendarConverter.h"
#include "core/ports/FileOutput.h"
#include "core/ports/LocalClock.h"
#include "core/presenter/MainView.h"
#include "core/workflow/StateRules.h"
#include "core/workflow/StepLook.h"
#include "core/workflow/WorkflowState.h"

namespace kelvane {

// The system services the workflow works with; they outlive the presenter.
struct WorkflowServices {
    LocalClock& clock;
    CalendarConverter& calendar;
    DriveSource& drives;
    FileOutput& files;
};

// The guided workflow of the main window, written once for every program: it holds the
// workflow's working state and runs its whole sequence (drive scan, state, look, the file, the
// countdown and its closing message), and tells a view what to show. Each window turns its
// toolkit's events into calls of the handlers below, named for what the user or the system did.
class CKelvanePresenter {
public:
    CKelvanePresenter(MainView& view, const WorkflowServices& services);
    CKelvanePresenter(const CKelvanePresenter&) = delete;
    CKelvanePresenter& operator=(const CKelvanePresenter&) = delete;

    // The window is being made: its seconds line shows 60, as its first frame shows it.
    void Open();
    // The window's first frame is on screen: the first scan of the drives runs.
    void Shown();

    // The drives may have changed: a device arrived or was removed, a card was mounted or unmounted.
    void DrivesChanged();
    // A click on the drive list or a change of its selection.
    void ListClicked();
    // "Write data to camera", or Enter: counts only while the button can be pressed.
    void Write();
    // A tick of the countdown's timer.
    void Tick();
    void Restart();

private:
    // The steps those handlers are made of.
    void RefreshDriveList();
    void EvaluateState();
    void ApplyStatePresentation();
    void WriteTimeSetFile();
    void StartCountdown(std::int32_t countdown);
    void UpdateSecondsLabel(std::int32_t seconds);
    void SoundSecond(std::int32_t seconds);
    DriveListSnapshot ListSnapshot() const;
    std::optional<std::int64_t> MillisecondsLeft() const;
    void StartTimer(std::uint32_t delayMs);
    void StopTimer();
    void AfterFailedWrite();

    MainView& m_view;
    WorkflowServices m_services;
    WorkflowState m_nState = WorkflowState::Reset;
    WorkflowState m_nAnnounced = WorkflowState::Reset;  // the state whose step was last told
    std::wstring m_strDriveKey;  // the remembered drive: a letter on Windows, a mount point on Linux
    bool m_bCameraListed = false;
    std::int32_t m_nRemaining = 0;
    bool m_bTimerRunning = false;
    // When the box shows 0, on the steady clock; none when no countdown was started.
    std::optional<std::int64_t> m_nDeadline;
    std::vector<DriveRow> m_rows;  // in list order, the hint row included
    StepLook m_look;               // as last shown
};

}  // namespace kelvane
