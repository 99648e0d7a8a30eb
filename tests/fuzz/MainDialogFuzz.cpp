// The main dialog over the test fakes, driven by any sequence of user and system events: cards
// coming and going, device-change broadcasts in storms, clicks, timer ticks, a clock that jumps,
// failing cards and calendars, and broadcasts that arrive while a message box is open.
// Input: events one after the other, each an opcode byte (modulo 10) and its operands:
//   0 card in:     letter (byte, modulo 26), kind (byte: bits 0-1 type, 0 or 1 removable, 2 fixed,
//                  3 no root; 4 no label; 8 no space; 16 too large), label length (byte, modulo 4)
//                  and its 16-bit code units
//   1 card out:    letter (byte, modulo 26)
//   2 broadcast:   kind (byte, modulo 3: arrival, removal, another event)
//   3 row click:   row (byte: 0 clears the selection, n selects row n - 1 modulo the rows)
//   4 Write click
//   5 timer tick:  lateness in ms (16 bits, signed; at most 16 ms early)
//   6 Restart click
//   7 clock step:  ms (32 bits, signed), of the wall clock alone, as a time server does
//   8 failures:    flags (byte: 1 flush, 2 close, 4 card full after 5 bytes, 8 calendar to ticks,
//                  16 calendar to record, 32 every TIMESET.TXT refused)
//   9 inside the next message box: a card in or out (letter byte, modulo 26), then a broadcast
//     (kind byte, as 2)
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/clockfile/ClockTarget.h"
#include "core/clockfile/TimeSetFile.h"
#include "windows/dialog/KelvaneDlg.h"
#include "res/resource.h"
#include "tests/fakes/FakeDialogWindow.h"
#include "tests/fakes/FakeSystem.h"
#include "tests/fuzz/FuzzSupport.h"
#include "core/texts/Messages.h"
#include "core/workflow/CountdownRules.h"

using namespace kelvane;
using namespace kelvane::fuzz;
using namespace kelvane::testing;

namespace {

constexpr int kMostEvents = 2000;
const std::wstring kHintRowText = L"Please connect your camera to the USB port and turn it on";

enum class Event { None, WriteClick, Tick, Other };

// The main dialog laid out like its template, opened over fakes.
struct Session {
    Session() {
        const FontHandle templateFont = system.fonts.AddTemplateFont(
            LogicalFont{.height = -15, .weight = 400, .charSet = 238, .faceName = L"Microsoft Sans Serif"});
        list = &window.AddList(IDC_LIST_DRIVES, {110, 120, 626, 245});
        write = &window.Add(IDOK, {420, 365, 545, 388}, L"Write data to camera");
        step1 = &window.Add(IDC_STATIC_STEP1, {110, 250, 626, 263});
        step2 = &window.Add(IDC_STATIC_STEP2, {110, 270, 626, 283});
        step3 = &window.Add(IDC_STATIC_STEP3, {110, 300, 626, 313});
        window.Add(IDC_STATIC_SECONDS, {122, 316, 499, 329});
        step4 = &window.Add(IDC_STATIC_STEP4, {110, 334, 566, 348});
        countdown = &window.Add(IDC_EDIT_COUNTDOWN, {572, 330, 626, 364});
        restart = &window.Add(IDC_BUTTON_RESTART, {110, 365, 185, 388}, L"Restart");
        window.Add(IDC_STATIC_HEADER, {100, 52, 616, 65}, L"Kelvane, $");
        window.Add(kAnnouncementLineId, {100, 50, 100, 50});
        for (auto& [id, control] : window.controls) control->font = templateFont;
    }

    FakeSystem system;
    DialogServices services = system.Services();
    FakeDialogWindow window{Rect{100, 50, 0, 0}};
    FakeList* list{};
    FakeControl* write{};
    FakeControl* step1{};
    FakeControl* step2{};
    FakeControl* step3{};
    FakeControl* step4{};
    FakeControl* countdown{};
    FakeControl* restart{};
    CKelvaneDlg dialog{services};
    std::optional<std::wstring> camera;  // the letter of the card last written to
};

// The step the dialog shows, read from its bold lines as a user reads them: the list alone while
// no camera is listed, the list and step 1 once one is.
WorkflowState ShownStep(const Session& s) {
    const FontHandle bold = s.dialog.m_fontBold.Get();
    if (s.step4->font == bold) return WorkflowState::Disconnected;
    if (s.step3->font == bold) return WorkflowState::Countdown;
    if (s.step2->font == bold) return WorkflowState::DriveSelected;
    if (s.step1->font == bold) return WorkflowState::SelectDrive;
    if (s.list->font == bold) return WorkflowState::NoCamera;
    return WorkflowState::Reset;
}

// The number in the countdown box, when it holds one.
std::optional<std::int32_t> BoxNumber(const Session& s) {
    const std::wstring& text = s.countdown->text;
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::stol(text));
}

wchar_t TakeLetter(FuzzedDataProvider& input) { return static_cast<wchar_t>(L'A' + Take<std::uint8_t>(input) % 26); }

void CardIn(Session& s, wchar_t letter, std::uint8_t kind, std::wstring label) {
    static constexpr unsigned kTypes[] = {DriveQueries::kRemovable, DriveQueries::kRemovable, 3, 1};
    FakeDrives::Drive drive;
    drive.type = kTypes[kind & 3];
    drive.label = (kind & 4) ? std::nullopt : std::optional(std::move(label));
    const std::uint64_t total = (kind & 16) ? (64ULL << 30) : (64ULL << 20);
    drive.space = (kind & 8) ? std::nullopt : std::optional(DriveQueries::Space{total / 2, total, total / 2});
    s.system.drives.drives[letter] = drive;
}

void Broadcast(Session& s, std::uint8_t kind) {
    static constexpr std::uint32_t kEvents[] = {kDeviceArrival, kDeviceRemoveComplete, 0x0007};
    FUZZ_CHECK(s.dialog.OnDeviceChange(kEvents[kind % 3], 0) == 0);
}

// Whatever the events, the list, the step shown and the other controls agree.
void CheckConsistent(Session& s) {
    const std::vector<std::wstring>& rows = s.list->rows;
    const WorkflowState state = ShownStep(s);
    FUZZ_CHECK(state != WorkflowState::Reset);  // every handler decides the state anew

    // The hint row stands alone; an empty list is left only by the camera going off.
    const bool hintAlone = rows.size() == 1 && rows[0] == kHintRowText;
    FUZZ_CHECK(std::count(rows.begin(), rows.end(), kHintRowText) == (hintAlone ? 1 : 0));
    if (rows.empty()) FUZZ_CHECK(state == WorkflowState::Disconnected);
    if (hintAlone) FUZZ_CHECK(state == WorkflowState::NoCamera);
    if (!rows.empty() && !hintAlone) FUZZ_CHECK(state != WorkflowState::NoCamera);

    // Only a drive chosen by a selected row can be written to.
    FUZZ_CHECK(s.write->enabled == (state == WorkflowState::DriveSelected));
    FUZZ_CHECK(s.restart->enabled == (state >= WorkflowState::DriveSelected));
    FUZZ_CHECK(s.countdown->visible == (state >= WorkflowState::Countdown));
    if (state == WorkflowState::DriveSelected) {
        FUZZ_CHECK(s.list->selected && *s.list->selected >= 0 && *s.list->selected < static_cast<int>(rows.size()));
        FUZZ_CHECK(rows[static_cast<std::size_t>(*s.list->selected)] != kHintRowText);
    }
    // A countdown runs only while the card written to is listed.
    if (state == WorkflowState::Countdown) {
        FUZZ_CHECK(s.camera.has_value());
        FUZZ_CHECK(std::any_of(rows.begin(), rows.end(),
                               [&](const std::wstring& row) { return row.substr(0, 1) == *s.camera; }));
        FUZZ_CHECK(s.window.TimerRunning(kCountdownTimerId));
    }
    if (s.window.TimerRunning(kCountdownTimerId)) FUZZ_CHECK(BoxNumber(s).has_value());
}

// Messages come only from the writer at a click and from the countdown's end at a tick; after a
// writer's message no countdown runs.
void CheckMessages(const std::vector<std::wstring>& shown, std::size_t before, Event event) {
    static const std::set<std::wstring> kWriter = [] {
        std::set<std::wstring> texts;
        for (const auto outcome : {TimeSetOutcome::NoDiskSelected, TimeSetOutcome::CannotCreate, TimeSetOutcome::CannotWrite}) {
            texts.insert(TimeSetMessage(outcome, ClockTarget{}));
        }
        texts.insert(ClockFailureMessage(ClockStatus::ToFileTimeFailed));
        texts.insert(ClockFailureMessage(ClockStatus::ToSystemTimeFailed));
        return texts;
    }();
    static const std::set<std::wstring> kClosing = {ClosingMessage(CountdownEnd::CameraSet),
                                                    ClosingMessage(CountdownEnd::TooSlow)};
    FUZZ_CHECK(shown.size() - before <= 1);
    for (std::size_t i = before; i < shown.size(); ++i) {
        FUZZ_CHECK(event == Event::WriteClick || event == Event::Tick);
        FUZZ_CHECK((event == Event::WriteClick ? kWriter : kClosing).count(shown[i]) == 1);
    }
}

// The one file, on the selected row's card, only at a click on an enabled Write button.
void CheckFiles(Session& s, std::size_t createdBefore, Event event, bool writeEnabled,
                const std::optional<std::wstring>& selectedPath) {
    const auto& created = s.system.files.createdPaths;
    if (created.size() == createdBefore) return;
    FUZZ_CHECK(event == Event::WriteClick && writeEnabled && created.size() == createdBefore + 1);
    FUZZ_CHECK(selectedPath && created.back() == *selectedPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Session s;
    FUZZ_CHECK(s.dialog.InitDialog(s.window, s.window));
    s.dialog.WindowShown();
    CheckConsistent(s);

    std::optional<std::int32_t> lastNumber;  // the countdown's number while its timer runs
    for (int count = 0; count < kMostEvents && input.remaining_bytes() > 0; ++count) {
        const std::size_t messagesBefore = s.system.messages.shown.size();
        const std::size_t createdBefore = s.system.files.createdPaths.size();
        const bool writeEnabled = s.write->enabled;
        std::optional<std::wstring> selectedPath;
        if (s.list->selected) {
            // A row starts with its drive's letter and a colon: "E: (CARD)  Size of disk = ...".
            const std::wstring& row = s.list->rows[static_cast<std::size_t>(*s.list->selected)];
            selectedPath = row.substr(0, 2) + L"\\TIMESET.TXT";
        }
        Event event = Event::Other;
        bool listOrDevice = false;  // a broadcast or a click in the list
        const WorkflowState stateBefore = ShownStep(s);
        const bool timerBefore = s.window.TimerRunning(kCountdownTimerId);
        const std::wstring numberBefore = s.countdown->text;

        switch (Take<std::uint8_t>(input) % 10) {
            case 0: {
                const wchar_t letter = TakeLetter(input);
                const auto kind = Take<std::uint8_t>(input);
                CardIn(s, letter, kind, TakeCodeUnits(input, Take<std::uint8_t>(input) % 4));
                event = Event::None;
                break;
            }
            case 1:
                s.system.drives.drives.erase(TakeLetter(input));
                event = Event::None;
                break;
            case 2:
                Broadcast(s, Take<std::uint8_t>(input));
                listOrDevice = true;
                break;
            case 3: {
                const auto row = Take<std::uint8_t>(input);
                const int rows = s.list->GetItemCount();
                s.list->Select(row == 0 || rows == 0 ? std::nullopt : std::optional<int>((row - 1) % rows));
                FUZZ_CHECK(s.dialog.OnDriveListNotify() == 0);
                listOrDevice = true;
                break;
            }
            case 4:
                if (writeEnabled && selectedPath) s.camera = selectedPath->substr(0, 1);
                s.dialog.OnBnClickedOk();
                event = Event::WriteClick;
                if (writeEnabled) lastNumber.reset();  // a new countdown
                break;
            case 5: {
                const std::int64_t lateness = std::max<std::int16_t>(Take<std::int16_t>(input), -16);
                if (const auto period = s.window.TimerPeriod(kCountdownTimerId)) {
                    s.system.clock.Advance(std::max<std::int64_t>(*period + lateness, 0));
                }
                s.dialog.OnTimer(kCountdownTimerId);
                event = Event::Tick;
                break;
            }
            case 6:
                if (s.restart->enabled) s.dialog.OnBnClickedRestart();
                break;
            case 7:
                s.system.clock.StepWall(Take<std::int32_t>(input));
                event = Event::None;
                break;
            case 8: {
                const auto flags = Take<std::uint8_t>(input);
                s.system.files.failFlush = flags & 1;
                s.system.files.failClose = flags & 2;
                s.system.files.writableBytes = (flags & 4) ? std::optional<std::size_t>(5) : std::nullopt;
                s.system.calendar.failToTicks = flags & 8;
                s.system.calendar.failToRecord = flags & 16;
                s.system.files.refusedPaths.clear();
                if (flags & 32) {
                    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
                        s.system.files.refusedPaths.insert(std::wstring{letter, L':'} + L"\\TIMESET.TXT");
                    }
                }
                event = Event::None;
                break;
            }
            case 9: {
                const wchar_t letter = TakeLetter(input);
                const auto kind = Take<std::uint8_t>(input);
                s.system.messages.whileOpen = [&s, letter, kind] {
                    if (s.system.drives.drives.erase(letter) == 0) CardIn(s, letter, 0, L"CARD");
                    Broadcast(s, kind);
                };
                event = Event::None;
                break;
            }
        }

        CheckConsistent(s);
        // Once the camera is off, the list and the devices change nothing of the count.
        if (listOrDevice && stateBefore == WorkflowState::Disconnected) {
            FUZZ_CHECK(ShownStep(s) == WorkflowState::Disconnected);
            FUZZ_CHECK(s.window.TimerRunning(kCountdownTimerId) == timerBefore);
            FUZZ_CHECK(s.countdown->text == numberBefore && s.countdown->visible);
        }
        CheckMessages(s.system.messages.shown, messagesBefore, event);
        if (event == Event::WriteClick && s.system.messages.shown.size() > messagesBefore) {
            FUZZ_CHECK(!s.window.TimerRunning(kCountdownTimerId));
        }
        CheckFiles(s, createdBefore, event, writeEnabled, selectedPath);

        // The number never counts up while its timer runs, and 0 shows before the end.
        const bool closed = s.system.messages.shown.size() > messagesBefore && event == Event::Tick;
        if (closed) FUZZ_CHECK(lastNumber == 0);
        if (s.window.TimerRunning(kCountdownTimerId)) {
            const std::int32_t remaining = BoxNumber(s).value_or(-1);
            if (lastNumber && event == Event::Tick) FUZZ_CHECK(remaining <= *lastNumber);
            lastNumber = remaining;
        } else {
            lastNumber.reset();
        }
    }
    return 0;
}
