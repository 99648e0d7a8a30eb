// Any working state against any drive list, one event after another. Input: for each event, a
// byte of flags (1: the event follows on from the last decision's state rather than a state of
// its own; 2: the camera's rows are listed; 4: the countdown timer runs), a byte whose value
// modulo 6 is the state from Reset on, a byte choosing the remembered drive, a byte whose value
// modulo 6 is the row count, a byte per row choosing its drive, then the selected count and the
// first selected row (signed bytes).
#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "core/workflow/StateRules.h"

using namespace kelvane;
using namespace kelvane::fuzz;

namespace {

// Few letters, so that the remembered drive is often listed; "P" is the hint row's first
// character and "" an empty row.
const std::wstring kDrives[] = {L"", L"E", L"F", L"G", L"P"};
constexpr int kMostEvents = 64;

const std::wstring& TakeDrive(FuzzedDataProvider& input) { return kDrives[Take<std::uint8_t>(input) % 5U]; }

bool Listed(const DriveListSnapshot& list, const std::wstring& drive) {
    return std::find(list.drives.begin(), list.drives.end(), drive) != list.drives.end();
}

void CheckDecision(const WorkflowContext& now, const DriveListSnapshot& list, const StateDecision& decision) {
    const WorkflowContext& next = decision.next;
    const std::size_t rows = list.drives.size();
    FUZZ_CHECK(next.state >= WorkflowState::Reset && next.state <= WorkflowState::Disconnected);

    // The remembered drive is the one before, none, or a drive of the list.
    FUZZ_CHECK(next.driveKey.empty() || next.driveKey == now.driveKey || Listed(list, next.driveKey));

    // The timer stops only when it runs, and only a countdown's timer.
    FUZZ_CHECK(!decision.stopTimer || (now.timerRunning && now.state > WorkflowState::DriveSelected));
    FUZZ_CHECK(next.timerRunning == (now.timerRunning && !decision.stopTimer));

    // Only the click starts a countdown, and only a countdown's end disconnects.
    if (next.state == WorkflowState::Countdown) FUZZ_CHECK(now.state == WorkflowState::Countdown);
    if (next.state == WorkflowState::Disconnected) FUZZ_CHECK(now.state >= WorkflowState::Countdown);

    // The camera's drive gone during the countdown: disconnected, with nothing else changed.
    if (now.state == WorkflowState::Countdown && !Listed(list, now.driveKey)) {
        FUZZ_CHECK(next.state == WorkflowState::Disconnected && next.driveKey.empty());
        FUZZ_CHECK(next.cameraListed == now.cameraListed && !decision.addHintRow && !decision.stopTimer);
        return;
    }

    // Once the camera is off the list decides nothing: the count goes on as it was.
    if (now.state == WorkflowState::Disconnected) {
        FUZZ_CHECK(next.state == now.state && next.driveKey == now.driveKey);
        FUZZ_CHECK(next.cameraListed == now.cameraListed && next.timerRunning == now.timerRunning);
        FUZZ_CHECK(!decision.addHintRow && !decision.stopTimer);
        return;
    }

    // Otherwise the hint row goes only into an empty list, and always does.
    FUZZ_CHECK(decision.addHintRow == (rows == 0));
    // Only a scan lists the camera's rows.
    FUZZ_CHECK(!next.cameraListed || (now.cameraListed && rows > 0));
    if (rows == 0 || (rows == 1 && !now.cameraListed)) {
        FUZZ_CHECK(next.state == WorkflowState::NoCamera && next.driveKey.empty());
    }

    // A drive is selected only by a single selection of a row that names one.
    if (next.state == WorkflowState::DriveSelected) {
        FUZZ_CHECK(list.selectedCount == 1 && list.firstSelected >= 0);
        const auto first = static_cast<std::size_t>(list.firstSelected);
        FUZZ_CHECK(first < rows && !list.drives[first].empty() && next.driveKey == list.drives[first]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    WorkflowContext last;
    for (int event = 0; event < kMostEvents && input.remaining_bytes() > 0; ++event) {
        const auto flags = Take<std::uint8_t>(input);
        WorkflowContext now;
        now.state = static_cast<WorkflowState>(Take<std::uint8_t>(input) % 6 - 1);
        now.driveKey = TakeDrive(input);
        now.cameraListed = (flags & 2) != 0;
        now.timerRunning = (flags & 4) != 0;
        if (event > 0 && (flags & 1)) now = last;

        DriveListSnapshot list;
        const int rows = Take<std::uint8_t>(input) % 6;
        for (int row = 0; row < rows; ++row) list.drives.push_back(TakeDrive(input));
        list.selectedCount = Take<std::int8_t>(input);
        list.firstSelected = Take<std::int8_t>(input);

        const StateDecision decision = DecideState(now, list);
        CheckDecision(now, list, decision);
        last = decision.next;
    }
    return 0;
}
