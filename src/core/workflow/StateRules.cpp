#include "core/workflow/StateRules.h"

#include <algorithm>

namespace kelvane {

bool IsDriveListed(const DriveListSnapshot& list, const std::wstring& driveKey) {
    return std::find(list.drives.begin(), list.drives.end(), driveKey) != list.drives.end();
}

bool KeepsDriveKey(WorkflowState state) { return state >= WorkflowState::DriveSelected; }

StateDecision DecideState(const WorkflowContext& now, const DriveListSnapshot& list) {
    StateDecision decision{now};
    WorkflowContext& next = decision.next;
    const std::size_t rows = list.drives.size();

    // The remembered drive left the list during the countdown: the user switched the camera
    // off. The timer keeps running and no hint row is added.
    if (now.state == WorkflowState::Countdown && (rows == 0 || !IsDriveListed(list, now.driveKey))) {
        next.state = WorkflowState::Disconnected;
        next.driveKey.clear();
        return decision;
    }
    // The camera is off, and nothing the list does changes that: the count goes on beside step 4
    // until its end or Restart. A drive that comes is only listed, and no hint row hides the
    // box while the user waits for the 0.
    if (now.state == WorkflowState::Disconnected) return decision;
    if (rows == 0) {
        next.cameraListed = false;
        decision.addHintRow = true;
        next.state = WorkflowState::NoCamera;
        next.driveKey.clear();
        return decision;
    }
    if (rows == 1 && !now.cameraListed) {  // the hint row alone
        next.state = WorkflowState::NoCamera;
        next.driveKey.clear();
        return decision;
    }
    // Any other event during a countdown ends it.
    if (now.state > WorkflowState::DriveSelected) {
        if (now.timerRunning) {
            decision.stopTimer = true;
            next.timerRunning = false;
        }
        if (IsDriveListed(list, now.driveKey)) next.state = WorkflowState::SelectDrive;
        return decision;
    }
    if (list.selectedCount != 1) {
        if (now.state == WorkflowState::Reset || now.state == WorkflowState::DriveSelected ||
            (now.state == WorkflowState::NoCamera && now.cameraListed)) {
            next.state = WorkflowState::SelectDrive;
        }
        return decision;
    }
    if (list.firstSelected < 0 || static_cast<std::size_t>(list.firstSelected) >= rows ||
        list.drives[static_cast<std::size_t>(list.firstSelected)].empty()) {
        next.state = WorkflowState::SelectDrive;
        return decision;
    }
    next.state = WorkflowState::DriveSelected;
    next.driveKey = list.drives[static_cast<std::size_t>(list.firstSelected)];
    return decision;
}

}  // namespace kelvane
