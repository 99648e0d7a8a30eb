#pragma once

#include <string>
#include <vector>

#include "core/workflow/WorkflowState.h"

namespace kelvane {

// What the state rules read of the drive list.
struct DriveListSnapshot {
    std::vector<std::wstring> drives;  // the drive each row names, in list order; empty for an empty row
    int selectedCount = 0;
    int firstSelected = -1;  // -1 when no row is selected
};

// The working state the rules read and decide.
struct WorkflowContext {
    WorkflowState state = WorkflowState::Reset;
    std::wstring driveKey;  // the remembered drive
    bool cameraListed = false;  // the list holds rows of the last drive scan
    bool timerRunning = false;
};

struct StateDecision {
    WorkflowContext next;     // timerRunning false when the countdown timer is to stop
    bool addHintRow = false;  // append the hint row to the list
    bool stopTimer = false;
};

// Whether a row of the list names the remembered drive, compared exactly.
bool IsDriveListed(const DriveListSnapshot& list, const std::wstring& driveKey);

// Whether the remembered drive survives in a state: only from the selection of a drive to the
// countdown's end.
bool KeepsDriveKey(WorkflowState state);

// The state after an event, from the list as it now stands. The rules are tried in order and
// the first that applies decides.
StateDecision DecideState(const WorkflowContext& now, const DriveListSnapshot& list);

}  // namespace kelvane
