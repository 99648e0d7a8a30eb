// e2e_driver: starts the program under test and drives its main dialog as a user would,
// reading what the user sees by control id. One long-running process: commands arrive one
// per line on standard input, and each gets one line of JSON on standard output.
//
//   start <windows path of the exe>    run it and wait for its dialog "Kelvane"
//   start_as <caption>|<path>          run another dialog program and wait for its dialog
//   alive                              has the process ended? (exit code when it has)
//   wait_exit <ms>                     wait for the process to end
//   terminate                          end the process at once
//   now                                the time, as seconds since 1970 (also: the driver is up),
//                                      and the local time's offset from UTC in seconds
//   dialog                             the main dialog: rectangle, caption, foreground
//   ctl <id> [<id> ...]                text, enabled, visible and screen rectangle of controls
//   list                               rows of list 1000: text, selected, screen rectangle
//   fonts <id> [<id> ...]              weight, height and face of controls (needs inject)
//   inject <windows path of the dll>   load the probe DLL into the program
//   click <id>                         a left click at the centre of a control
//   click_row <index>                  a left click on a row of list 1000
//   click_at <x> <y>                   a left click at a screen position
//   key <virtual key> [<modifier key>] a key pressed and released in the dialog (in its message
//                                      box while one is open), with the
//                                      modifier (16 Shift) held around it when given
//   focus                              the program's focused window: id, class, enabled, visible
//   acc <id> [<id> ...]                each control's accessible object as another program reads
//                                      it (AccessibleObjectFromWindow): name, role, value,
//                                      description, state, and its simple children
//   events_start                       the probe hooks the program's WinEvents (needs inject)
//   events                             the WinEvents recorded since the last call (needs inject)
//   wait_text <id> <ms> <text>         poll a control until its text equals <text>
//   watch_text <id> <from> <until> <text>
//                                      from <from> to <until> (seconds since 1970), poll a
//                                      control every millisecond until its text equals <text>
//   about_open [<command>]             post WM_SYSCOMMAND (0x0010 unless given), wait for the About box
//   syscommand <command>               post WM_SYSCOMMAND with that command to the dialog
//   about                              texts of the About box
//   about_caption <text>               the About box's caption in the program's language
//   clip <dialog|about>                each text control's needed and given room (needs inject)
//   about_close                        click the About box's OK
//   boxes                              message boxes of the program
//   box_ok <hwnd hex>                  click OK in a message box
//   define <letter> <unix dir>         a removable drive through the mount manager
//   remove <letter>                    remove a drive letter
//   arrival <letter>, removal <letter> WM_DEVICECHANGE for the letter to the dialog
//   devicechange <event>               WM_DEVICECHANGE of another event type, no data
//   column                             width and heading of the list's column 0
//   sysmenu                            the dialog's system menu (needs inject)
//   gui                                GDI and USER objects of the program (needs inject)
//   storm <count> <every> <letter> <unix dir>
//                                      <count> arrivals and removals for the letter, sent one
//                                      after the other; before every <every>th the letter's
//                                      card appears or disappears (it appears first)
//   registry <windows path>            every key and value under HKLM and HKU into a file,
//                                      one line each, data as a hash
//   attrs <windows path>               the file attributes of a path
//   sound                              play a short silence through the system's sound output
//                                      and wait for its end (whether it played)
//   quit
#include "FontProbeProtocol.h"
#include "RegistryDump.h"
#include "RemovableDrive.h"
#include "Utf8.h"

#include <commctrl.h>
#include <dbt.h>
#include <mmsystem.h>
#include <ole2.h>
#include <oleacc.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each answer is one JSON object whose members keep the order they were set in.
using Json = nlohmann::ordered_json;

constexpr int kListId = 1000;
constexpr wchar_t kDialogCaption[] = L"Kelvane";
constexpr wchar_t kAboutCaption[] = L"About Kelvane";
// The About box's caption in the program's language (about_caption).
std::wstring aboutCaption = kAboutCaption;

// State of the single program that the driver can run at a time. The process handle is owned here
// and closed before the next start or at exit. dialog is null until Start has found the window,
// and probeLoaded stays false until the probe has answered once, which is what the font, menu and
// similar commands test.
struct Program {
    HANDLE process = nullptr;
    DWORD id = 0;
    HWND dialog = nullptr;
    bool probeLoaded = false;
} program;

double UnixNow()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    // FILETIME counts units of 100 ns from 1601; the subtracted constant is 1970 in those units,
    // and 1e7 units make a second. So 116444736015000000 gives 1.5.
    return static_cast<double>(ticks.QuadPart - 116444736000000000ULL) / 1e7;
}

// Local time less UTC, as the program's clock reads it.
long long LocalOffsetSeconds()
{
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return 0;
    FILETIME utcTime{}, localTime{};
    SystemTimeToFileTime(&utc, &utcTime);
    SystemTimeToFileTime(&local, &localTime);
    ULARGE_INTEGER u, l;
    u.LowPart = utcTime.dwLowDateTime;
    u.HighPart = utcTime.dwHighDateTime;
    l.LowPart = localTime.dwLowDateTime;
    l.HighPart = localTime.dwHighDateTime;
    // The casts come before the subtraction so that a zone west of Greenwich gives a negative
    // number. At two hours east the difference is 72000000000 units, which gives 7200 seconds.
    return (static_cast<long long>(l.QuadPart) - static_cast<long long>(u.QuadPart)) / 10000000LL;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Reads the text by message because GetWindowText does not fetch the text of a control in another
// process. A hung program costs at most 3 seconds a message, and the caller cannot tell a timeout
// from an empty text.
std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 3000, &length))
        return std::wstring();
    // Room to spare: the text may grow between the two messages.
    std::vector<wchar_t> buffer(length + 1024, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                        SMTO_ABORTIFHUNG, 3000, &copied);
    return std::wstring(buffer.data());
}

bool Ended()
{
    // No process at all counts as ended. The zero timeout makes this a mere look at the handle, so
    // it can be used inside polling loops.
    return !program.process || WaitForSingleObject(program.process, 0) == WAIT_OBJECT_0;
}

struct WindowSearch {
    DWORD id;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectProgramWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->id && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

// Visible top-level windows of the program, topmost first.
std::vector<HWND> ProgramWindows()
{
    WindowSearch search{program.id, {}};
    EnumWindows(CollectProgramWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// #32770 is the system's window class for dialogs. Class and exact caption must both match, and
// the topmost match wins. The null result when there is none lets Start and about_open poll this
// function until the window appears.
HWND FindProgramDialog(const wchar_t* caption)
{
    for (HWND window : ProgramWindows())
        if (ClassOf(window) == L"#32770" && TextOf(window) == caption)
            return window;
    return nullptr;
}

// Message boxes have the same window class as other dialogs, so they are found by exclusion: a
// dialog that is neither the main one nor captioned like the About box counts as one. With a
// translated About box, about_caption must be given first or that box is listed here too.
std::vector<HWND> MessageBoxes()
{
    std::vector<HWND> boxes;
    for (HWND window : ProgramWindows())
        if (window != program.dialog && ClassOf(window) == L"#32770" && TextOf(window) != aboutCaption)
            boxes.push_back(window);
    return boxes;
}

template <typename Condition>
bool WaitFor(Condition condition, DWORD milliseconds, DWORD step = 20)
{
    // The condition is tested before the clock, so a wait of 0 ms still tests once. With 50 ms and
    // a step of 20, the tests fall at about 0, 20, 40 and 60 ms before it gives up. A slow
    // condition adds its own time to the wait.
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(step);
    }
}

// Memory in the program's process, for list-view messages that take a structure.
class RemoteBuffer {
public:
    // A pointer inside these messages is used by the program, not by the driver, so the memory has
    // to exist in the program's address space. A failed allocation leaves address_ null, which
    // Valid() reports. The object works on program.process throughout, so the program must not be
    // replaced while it exists.
    explicit RemoteBuffer(SIZE_T size)
        : size_(size),
          address_(VirtualAllocEx(program.process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
    {
    }
    ~RemoteBuffer()
    {
        if (address_)
            VirtualFreeEx(program.process, address_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Valid() const { return address_ != nullptr; }
    void* Address(SIZE_T offset = 0) const { return static_cast<char*>(address_) + offset; }
    bool Write(const void* data, SIZE_T size, SIZE_T offset = 0) const
    {
        // A range that leaves the block fails before the other process is touched: in a block of
        // 100 bytes, 60 bytes fit at offset 40 but not at 41.
        return offset + size <= size_ && WriteProcessMemory(program.process, Address(offset), data, size, nullptr);
    }
    bool Read(void* data, SIZE_T size, SIZE_T offset = 0) const
    {
        return offset + size <= size_ && ReadProcessMemory(program.process, Address(offset), data, size, nullptr);
    }

private:
    SIZE_T size_;
    void* address_;
};

// A hung or vanished window gives 0, the same as a genuine answer of 0, so a row count read this
// way is then 0 and ReadList returns no rows.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

struct ListRow {
    std::wstring text;
    bool selected = false;
    bool focused = false;
    RECT screen{};
};

// Fetches the rows one at a time through a single remote block, laid out as the item structure,
// then 1024 characters of text, then a rectangle. The driver must have the program's bitness,
// because the structure is laid out and its pointer stored as in the driver.
std::vector<ListRow> ReadList(HWND list)
{
    std::vector<ListRow> rows;
    const int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
    constexpr SIZE_T kTextChars = 1024;
    RemoteBuffer remote(sizeof(LVITEMW) + kTextChars * sizeof(wchar_t) + sizeof(RECT));
    if (!remote.Valid())
        return rows;
    const SIZE_T textOffset = sizeof(LVITEMW);
    const SIZE_T rectOffset = textOffset + kTextChars * sizeof(wchar_t);
    for (int index = 0; index < count; ++index) {
        ListRow row;
        LVITEMW item{};
        item.iSubItem = 0;
        item.cchTextMax = kTextChars;
        // The list view writes the text itself, so pszText has to be an address in its own
        // process, just behind the structure.
        item.pszText = static_cast<LPWSTR>(remote.Address(textOffset));
        remote.Write(&item, sizeof item);
        const int length = static_cast<int>(Send(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(remote.Address())));
        std::vector<wchar_t> text(kTextChars, L'\0');
        remote.Read(text.data(), kTextChars * sizeof(wchar_t), textOffset);
        // The block can still hold characters of an earlier, longer row, so the length from the
        // reply decides: after a row of six characters, a row of two takes just the first two.
        row.text.assign(text.data(), static_cast<size_t>(length > 0 ? length : 0));
        const auto state = static_cast<UINT>(Send(list, LVM_GETITEMSTATE, index, LVIS_SELECTED | LVIS_FOCUSED));
        row.selected = (state & LVIS_SELECTED) != 0;
        row.focused = (state & LVIS_FOCUSED) != 0;
        RECT bounds{};
        // On input, left says which rectangle is wanted; the answer overwrites it. If the request
        // fails, bounds stays all zero, since LVIR_BOUNDS is 0, and the row becomes an empty
        // rectangle at the list's corner.
        bounds.left = LVIR_BOUNDS;
        remote.Write(&bounds, sizeof bounds, rectOffset);
        if (Send(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote.Address(rectOffset))))
            remote.Read(&bounds, sizeof bounds, rectOffset);
        POINT corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
        // The list answers in its client coordinates; a null target window converts them to the
        // screen coordinates that ClickAt takes.
        MapWindowPoints(list, nullptr, corners, 2);
        row.screen = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        rows.push_back(row);
    }
    return rows;
}

Json Rect(const RECT& rect)
{
    return Json::array({rect.left, rect.top, rect.right, rect.bottom});
}

Json Control(HWND parent, int id)
{
    HWND control = GetDlgItem(parent, id);
    Json json = Json::object({{"id", id}, {"exists", control != nullptr}});
    if (control) {
        RECT rect{};
        GetWindowRect(control, &rect);
        json["class"] = e2e::Utf8(ClassOf(control));
        json["text"] = e2e::Utf8(TextOf(control));
        json["enabled"] = IsWindowEnabled(control) != FALSE;
        json["visible"] = IsWindowVisible(control) != FALSE;
        json["rect"] = Rect(rect);
        json["hwnd"] = static_cast<long long>(reinterpret_cast<UINT_PTR>(control));
    }
    return json;
}

std::string FromBstr(BSTR text, HRESULT result)
{
    std::string utf8 = SUCCEEDED(result) && text ? e2e::Utf8(std::wstring(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return utf8;
}

// One element of an accessible object: the object itself (CHILDID_SELF) or a simple child.
Json AccessibleElement(IAccessible* object, LONG child)
{
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    BSTR text = nullptr;
    Json json = Json::object();
    HRESULT result = object->get_accName(id, &text);
    json["name"] = FromBstr(text, result);
    text = nullptr;
    result = object->get_accValue(id, &text);
    json["value"] = FromBstr(text, result);
    text = nullptr;
    result = object->get_accDescription(id, &text);
    json["description"] = FromBstr(text, result);
    VARIANT role{};
    json["role"] = SUCCEEDED(object->get_accRole(id, &role)) && role.vt == VT_I4 ? role.lVal : -1;
    VARIANT state{};
    json["state"] = SUCCEEDED(object->get_accState(id, &state)) && state.vt == VT_I4 ? state.lVal : -1;
    return json;
}

Json Accessible(HWND parent, int id)
{
    HWND control = GetDlgItem(parent, id);
    Json json = Json::object({{"id", id}, {"exists", control != nullptr}});
    IAccessible* object = nullptr;
    if (!control || FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                      reinterpret_cast<void**>(&object))) || !object) {
        json["object"] = false;
        return json;
    }
    json["object"] = true;
    json.update(AccessibleElement(object, CHILDID_SELF));
    LONG count = 0;
    object->get_accChildCount(&count);
    json["children"] = Json::array();
    for (LONG child = 1; child <= count && child <= 64; ++child) {
        VARIANT at{};
        at.vt = VT_I4;
        at.lVal = child;
        IDispatch* element = nullptr;
        // Simple children only: a child window is an object of its own, read by its id.
        if (object->get_accChild(at, &element) == S_FALSE)
            json["children"].push_back(AccessibleElement(object, child));
        if (element)
            element->Release();
    }
    object->Release();
    return json;
}

bool BringToFront(HWND window)
{
    if (GetForegroundWindow() == window)
        return true;
    // Windows may refuse the request or carry it out a little later, so the outcome is polled for
    // up to a second and not taken from the call.
    SetForegroundWindow(window);
    return WaitFor([window] { return GetForegroundWindow() == window; }, 1000);
}

// A real left click: the cursor goes to the point, then the button goes down and up.
// Every event carries the position, so that no pointer motion from elsewhere can move
// the press away from the point.
bool ClickAt(int x, int y)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0)
        return false;
    // The smallest normalised coordinate that maps back to the pixel.
    const LONG dx = static_cast<LONG>((static_cast<long long>(x) * 65536 + width - 1) / width);
    // Rounding up matters: for y 100 on a height of 1080 this gives 6069, which maps back to 100,
    // while 6068 would map to 99. The product is formed in 64 bits because a coordinate times
    // 65536 no longer fits a signed 32-bit number from 32768 on.
    const LONG dy = static_cast<LONG>((static_cast<long long>(y) * 65536 + height - 1) / height);
    INPUT inputs[3] = {};
    const DWORD buttons[3] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dx = dx;
        inputs[i].mi.dy = dy;
        inputs[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[i];
    }
    // The move is sent alone, and the button follows once the cursor has been seen at the point.
    // If it does not get there within a second, no press is sent, so nothing else is clicked by
    // mistake.
    if (SendInput(1, &inputs[0], sizeof(INPUT)) != 1)
        return false;
    POINT at{};
    if (!WaitFor([&] { return GetCursorPos(&at) && at.x == x && at.y == y; }, 1000))
        return false;
    // Press and release go in one call, which keeps other input from slipping in between them.
    return SendInput(2, &inputs[1], sizeof(INPUT)) == 2;
}

bool ClickControl(HWND control)
{
    RECT rect{};
    if (!control || !GetWindowRect(control, &rect))
        return false;
    // The click lands on whatever window is on top at that point, so the window that holds the
    // control is raised first.
    BringToFront(GetAncestor(control, GA_ROOT));
    return ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

std::string HexWindow(HWND window)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

// Where input would go: for reports of clicks that did not have their effect.
void WriteInputState(Json& json, HWND target)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    RECT rect{};
    GetWindowRect(target, &rect);
    json["clicked"] = true;
    json["cursor"] = Json::array({cursor.x, cursor.y});
    json["target_rect"] = Rect(rect);
    json["under_cursor"] = HexWindow(under) + " " + e2e::Utf8(ClassOf(under)) + " \"" + e2e::Utf8(TextOf(under)) + "\"";
    HWND foreground = GetForegroundWindow();
    json["foreground"] = HexWindow(foreground) + " \"" + e2e::Utf8(TextOf(foreground)) + "\"";
    json["target_enabled"] = IsWindowEnabled(target) != FALSE;
}

// Sends one request to the probe's pipe, whose name is built from the process id, and reads one
// reply. Right after loading, the pipe may not exist yet, hence up to 50 tries with pauses, about
// 2.5 seconds in sum when each try fails at once. On failure reply is left untouched, so a caller
// can preset it with a value such as "unknown".
bool QueryProbe(const std::string& request, std::string& reply)
{
    wchar_t name[128];
    e2e::ProbePipeName(program.id, name, 128);
    char buffer[e2e::kProbeMessageSize] = {};
    DWORD got = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        // CallNamedPipeW opens, writes, reads and closes in one step. got gives the reply's
        // length, so the reply needs no terminating null.
        if (CallNamedPipeW(name, const_cast<char*>(request.data()), static_cast<DWORD>(request.size()), buffer,
                           sizeof buffer - 1, &got, 2000)) {
            reply.assign(buffer, got);
            return true;
        }
        Sleep(50);
    }
    return false;
}

Json Box(HWND box)
{
    HWND textControl = GetDlgItem(box, 0xFFFF);
    HWND iconControl = GetDlgItem(box, 0x0440);
    Json json;
    json["hwnd"] = HexWindow(box);
    json["caption"] = e2e::Utf8(TextOf(box));
    json["text"] = e2e::Utf8(textControl ? TextOf(textControl) : std::wstring());
    json["has_text"] = textControl != nullptr;
    json["has_icon"] = iconControl != nullptr && IsWindowVisible(iconControl);
    std::string icon = "unknown";
    if (iconControl && program.probeLoaded)
        QueryProbe("ICON " + HexWindow(iconControl), icon);
    json["icon"] = icon;
    std::string font = "unknown";
    if (textControl && program.probeLoaded)
        QueryProbe("FONT " + HexWindow(textControl), font);
    json["font"] = font;
    std::string face = "unknown";
    if (textControl && program.probeLoaded)
        QueryProbe("FACE " + HexWindow(textControl), face);
    json["face"] = face;
    json["owner_is_dialog"] = GetWindow(box, GW_OWNER) == program.dialog;
    json["exstyle"] = static_cast<long long>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    json["text_style"] = static_cast<long long>(textControl ? GetWindowLongPtrW(textControl, GWL_STYLE) : 0);
    json["text_exstyle"] = static_cast<long long>(textControl ? GetWindowLongPtrW(textControl, GWL_EXSTYLE) : 0);
    json["buttons"] = Json::array();
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == L"Button" && IsWindowVisible(child))
            json["buttons"].push_back(Json::object({{"id", GetDlgCtrlID(child)}, {"text", e2e::Utf8(TextOf(child))}}));
    return json;
}

std::vector<int> ParseIds(std::istringstream& args)
{
    std::vector<int> ids;
    std::string token;
    // Base 0 lets the prefix decide: 1000 is decimal, 0x10 is 16 and 010 is 8. A token that is no
    // number becomes 0.
    while (args >> token)
        ids.push_back(static_cast<int>(std::strtol(token.c_str(), nullptr, 0)));
    return ids;
}

// Takes the remainder of the line as one argument, so paths and texts with spaces need no quotes.
// Leading blanks go, as does the carriage return of a Windows line ending; trailing spaces stay.
// Call it last, after the fixed arguments have been read.
std::string RestOf(std::istringstream& args)
{
    std::string rest;
    std::getline(args >> std::ws, rest);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n'))
        rest.pop_back();
    return rest;
}

wchar_t LetterFrom(std::istringstream& args)
{
    std::string letter;
    args >> letter;
    // Clearing bit 0x20 turns a lower-case letter into its capital: e is 0x65 and becomes 0x45, E.
    // A missing or longer word gives the null character.
    return letter.size() == 1 ? static_cast<wchar_t>(letter[0] & ~0x20) : L'\0';
}

void Fail(Json& json, const std::string& why)
{
    json["ok"] = false;
    json["error"] = why;
}

void Start(Json& json, const std::string& path, const std::wstring& caption = kDialogCaption)
{
    if (program.process && !Ended()) {
        Fail(json, "a program is already running");
        return;
    }
    if (program.process)
        CloseHandle(program.process);
    program = Program{};
    std::wstring commandLine = L"\"" + e2e::Wide(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const double started = UnixNow();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        Fail(json, "CreateProcess failed, error " + std::to_string(GetLastError()));
        return;
    }
    CloseHandle(info.hThread);
    program.process = info.hProcess;
    program.id = info.dwProcessId;
    WaitForInputIdle(program.process, 10000);
    WaitFor([&caption] { return Ended() || (program.dialog = FindProgramDialog(caption.c_str())) != nullptr; },
            20000);
    if (!program.dialog) {
        Fail(json, Ended() ? "the program ended without showing its dialog"
                           : "no dialog \"" + e2e::Utf8(caption) + "\" appeared");
        return;
    }
    json["ok"] = true;
    json["pid"] = program.id;
    json["hwnd"] = HexWindow(program.dialog);
    json["seconds_to_dialog"] = UnixNow() - started;
}

bool RequireDialog(Json& json)
{
    if (program.dialog && IsWindow(program.dialog))
        return true;
    Fail(json, "no dialog");
    return false;
}

// Device changes one after the other, as a hub full of card readers or a flaky cable makes
// them, while the letter's card comes and goes; then whether the dialog still answers.
void Storm(Json& json, int count, int every, wchar_t letter, const std::string& directory)
{
    bool present = false;
    int failed = 0, toggles = 0;
    DWORD firstError = 0;
    double slowest = 0;
    const double started = UnixNow();
    for (int index = 0; index < count; ++index) {
        WPARAM event = index % 2 == 0 ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
        DWORD error = 0;
        if (every > 0 && index % every == 0) {
            present = !present;
            ++toggles;
            error = present ? e2e::DefineRemovableDrive(letter, directory) : e2e::RemoveDrive(letter);
            event = present ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
        }
        const double sent = UnixNow();
        if (!error)
            error = e2e::SendVolumeChange(program.dialog, event, letter);
        slowest = std::max(slowest, UnixNow() - sent);
        if (error) {
            ++failed;
            if (!firstError)
                firstError = error;
        }
    }
    const double ended = UnixNow();
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutW(program.dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != FALSE;
    json["ok"] = true;
    json["messages"] = count;
    json["toggles"] = toggles;
    json["failed"] = failed;
    json["first_error"] = firstError;
    json["card_present"] = present;
    json["seconds"] = ended - started;
    json["slowest_ms"] = slowest * 1000;
    json["answered"] = answered;
    json["answer_ms"] = (UnixNow() - ended) * 1000;
}

// Polls a control's text every millisecond within a window of time and says when it first
// read <wanted>: the figure of when the user saw it, to a millisecond or two.
void WatchText(Json& json, HWND control, double from, double until, const std::wstring& wanted)
{
    for (double now = UnixNow(); now < from; now = UnixNow())
        Sleep(static_cast<DWORD>(std::min(50.0, (from - now) * 1000) + 1));
    long polls = 0;
    double previous = 0, longestGap = 0, seenAt = 0;
    for (;;) {
        const bool match = TextOf(control) == wanted;
        const double read = UnixNow();
        ++polls;
        if (previous)
            longestGap = std::max(longestGap, read - previous);
        if (match) {
            seenAt = read;
            break;
        }
        previous = read;
        if (read >= until)
            break;
        Sleep(1);
    }
    json["ok"] = true;
    json["seen"] = seenAt != 0;
    json["polls"] = polls;
    json["longest_gap_ms"] = longestGap * 1000;
    if (seenAt != 0) {
        json["time"] = seenAt;
        json["first_poll"] = polls == 1;
        json["previous_poll"] = previous;
    } else {
        json["text"] = e2e::Utf8(TextOf(control));
    }
}

void Inject(Json& json, const std::string& path)
{
    const std::wstring widePath = e2e::Wide(path);
    const SIZE_T bytes = (widePath.size() + 1) * sizeof(wchar_t);
    RemoteBuffer remote(bytes);
    if (!remote.Valid() || !remote.Write(widePath.c_str(), bytes)) {
        Fail(json, "cannot write into the program's memory");
        return;
    }
    auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE thread = CreateRemoteThread(program.process, nullptr, 0, loadLibrary, remote.Address(), 0, nullptr);
    if (!thread) {
        Fail(json, "CreateRemoteThread failed, error " + std::to_string(GetLastError()));
        return;
    }
    WaitForSingleObject(thread, 10000);
    DWORD loaded = 0;
    GetExitCodeThread(thread, &loaded);
    CloseHandle(thread);
    if (!loaded) {
        Fail(json, "LoadLibraryW failed in the program");
        return;
    }
    std::string reply;
    program.probeLoaded = QueryProbe("FONT " + HexWindow(program.dialog), reply);
    if (!program.probeLoaded) {
        Fail(json, "the probe does not answer");
        return;
    }
    json["ok"] = true;
}

// 50 ms of silence as a WAVE file in memory (8-bit mono at 8000 Hz: silence is 128).
bool PlaySilence()
{
    const uint32_t samples = 400;
    std::string wave = "RIFF";
    const auto put32 = [&wave](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            wave += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&wave](uint16_t value) {
        wave += static_cast<char>(value & 0xFF);
        wave += static_cast<char>(value >> 8);
    };
    put32(36 + samples);
    wave += "WAVEfmt ";
    put32(16);
    put16(1);     // PCM
    put16(1);     // one channel
    put32(8000);  // samples per second
    put32(8000);  // bytes per second
    put16(1);     // bytes per sample
    put16(8);     // bits per sample
    wave += "data";
    put32(samples);
    wave.append(samples, static_cast<char>(128));
    return PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT) != FALSE;
}

void Handle(const std::string& line, Json& json, bool& quit)
{
    std::istringstream args(line);
    std::string command;
    args >> command;

    if (command == "quit") {
        quit = true;
        json["ok"] = true;
    } else if (command == "start") {
        Start(json, RestOf(args));
    } else if (command == "start_as") {
        const std::string rest = RestOf(args);
        const size_t bar = rest.find('|');
        if (bar == std::string::npos) {
            Fail(json, "start_as needs <caption>|<path>");
            return;
        }
        Start(json, rest.substr(bar + 1), e2e::Wide(rest.substr(0, bar)));
    } else if (command == "alive") {
        DWORD code = 0;
        const bool ended = Ended();
        if (program.process)
            GetExitCodeProcess(program.process, &code);
        json["ok"] = true;
        json["alive"] = !ended;
        if (ended)
            json["exit_code"] = code;
    } else if (command == "wait_exit") {
        std::string ms;
        args >> ms;
        const bool ended = WaitFor([] { return Ended(); }, static_cast<DWORD>(std::strtoul(ms.c_str(), nullptr, 10)));
        json["ok"] = true;
        json["alive"] = !ended;
    } else if (command == "terminate") {
        if (program.process && !Ended()) {
            TerminateProcess(program.process, 1);
            WaitForSingleObject(program.process, 5000);
        }
        json["ok"] = Ended();
    } else if (command == "sound") {
        json["ok"] = true;
        json["played"] = PlaySilence();
    } else if (command == "now") {
        json["ok"] = true;
        json["time"] = UnixNow();
        json["local_offset"] = LocalOffsetSeconds();
    } else if (command == "dialog") {
        if (!RequireDialog(json))
            return;
        RECT rect{}, client{};
        GetWindowRect(program.dialog, &rect);
        GetClientRect(program.dialog, &client);
        POINT origin{0, 0};
        ClientToScreen(program.dialog, &origin);
        json["ok"] = true;
        json["caption"] = e2e::Utf8(TextOf(program.dialog));
        json["class"] = e2e::Utf8(ClassOf(program.dialog));
        json["rect"] = Rect(rect);
        json["client_origin"] = Json::array({origin.x, origin.y});
        json["exstyle"] = static_cast<long long>(GetWindowLongPtrW(program.dialog, GWL_EXSTYLE));
        json["enabled"] = IsWindowEnabled(program.dialog) != FALSE;
        std::string icons = "unknown";
        if (program.probeLoaded)
            QueryProbe("WICONS " + HexWindow(program.dialog), icons);
        json["icons"] = icons;
        json["foreground"] = GetForegroundWindow() == program.dialog;
        json["screen"] = Json::array({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        json["work_area"] = Rect(work);
    } else if (command == "ctl") {
        if (!RequireDialog(json))
            return;
        json["ok"] = true;
        json["controls"] = Json::array();
        for (int id : ParseIds(args))
            json["controls"].push_back(Control(program.dialog, id));
    } else if (command == "acc") {
        if (!RequireDialog(json))
            return;
        json["ok"] = true;
        json["controls"] = Json::array();
        for (int id : ParseIds(args))
            json["controls"].push_back(Accessible(program.dialog, id));
    } else if (command == "focus") {
        if (!RequireDialog(json))
            return;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        const DWORD thread = GetWindowThreadProcessId(program.dialog, nullptr);
        json["ok"] = GetGUIThreadInfo(thread, &info) != FALSE;
        HWND focus = info.hwndFocus;
        json["exists"] = focus != nullptr;
        json["id"] = focus ? static_cast<int>(static_cast<short>(GetDlgCtrlID(focus))) : 0;
        json["class"] = focus ? e2e::Utf8(ClassOf(focus)) : "";
        json["in_dialog"] = focus && GetParent(focus) == program.dialog;
        json["enabled"] = focus && IsWindowEnabled(focus);
        json["visible"] = focus && IsWindowVisible(focus);
        json["active_is_dialog"] = info.hwndActive == program.dialog;
    } else if (command == "events_start" || command == "events") {
        std::string reply;
        if (!QueryProbe(command == "events" ? "EVENTS" : "EVENTS START", reply)) {
            Fail(json, "the probe did not answer (inject it first)");
            return;
        }
        json["ok"] = reply.rfind("error", 0) != 0;
        json["events"] = Json::array();
        std::istringstream lines(reply);
        for (std::string entry; std::getline(lines, entry);) {
            // "<unix time> <event hex> <control id> <object id> <child id> <text>"
            std::istringstream fields(entry);
            double when = 0;
            std::string event;
            int control = 0;
            long object = 0;
            long child = 0;
            if (!(fields >> when >> event >> control >> object >> child))
                continue;
            std::string text;
            std::getline(fields, text);
            if (!text.empty() && text[0] == ' ')
                text.erase(0, 1);
            json["events"].push_back(Json::object({{"time", when}, {"event", std::stoi(event, nullptr, 16)},
                                                   {"id", control}, {"object", object}, {"child", child},
                                                   {"text", text}}));
        }
    } else if (command == "list") {
        if (!RequireDialog(json))
            return;
        HWND list = GetDlgItem(program.dialog, kListId);
        json["ok"] = true;
        json["selected_count"] = Send(list, LVM_GETSELECTEDCOUNT, 0, 0);
        json["first_selected"] = static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        json["rows"] = Json::array();
        for (const ListRow& row : ReadList(list))
            json["rows"].push_back(Json::object({{"text", e2e::Utf8(row.text)},
                                                 {"selected", row.selected},
                                                 {"focused", row.focused},
                                                 {"rect", Rect(row.screen)}}));
    } else if (command == "fonts") {
        if (!RequireDialog(json))
            return;
        if (!program.probeLoaded) {
            Fail(json, "the probe is not loaded");
            return;
        }
        json["ok"] = true;
        json["fonts"] = Json::array();
        for (int id : ParseIds(args)) {
            std::string reply = "none";
            QueryProbe("FONT " + HexWindow(GetDlgItem(program.dialog, id)), reply);
            long weight = 0, height = 0;
            char face[128] = {};
            Json font = Json::object({{"id", id}, {"weight", nullptr}, {"height", nullptr}, {"face", nullptr}});
            if (std::sscanf(reply.c_str(), "%ld %ld %127[^\n]", &weight, &height, face) >= 2) {
                font["weight"] = weight;
                font["height"] = height;
                font["face"] = std::string(face);
            }
            json["fonts"].push_back(font);
        }
    } else if (command == "inject") {
        if (RequireDialog(json))
            Inject(json, RestOf(args));
    } else if (command == "click") {
        if (!RequireDialog(json))
            return;
        const std::vector<int> ids = ParseIds(args);
        HWND control = ids.empty() ? nullptr : GetDlgItem(program.dialog, ids[0]);
        json["ok"] = ClickControl(control);
        json["time"] = UnixNow();
        if (control)
            WriteInputState(json, control);
    } else if (command == "click_row") {
        if (!RequireDialog(json))
            return;
        const std::vector<int> ids = ParseIds(args);
        const std::vector<ListRow> rows = ReadList(GetDlgItem(program.dialog, kListId));
        if (ids.empty() || ids[0] < 0 || static_cast<size_t>(ids[0]) >= rows.size()) {
            Fail(json, "no such row");
            return;
        }
        const RECT& row = rows[static_cast<size_t>(ids[0])].screen;
        BringToFront(program.dialog);
        // On the text near the left end, where a user points at a row.
        json["ok"] = ClickAt(row.left + 40, (row.top + row.bottom) / 2);
        json["time"] = UnixNow();
    } else if (command == "click_at") {
        const std::vector<int> at = ParseIds(args);
        if (at.size() != 2) {
            Fail(json, "click_at needs x and y");
            return;
        }
        if (program.dialog)
            BringToFront(program.dialog);
        json["ok"] = ClickAt(at[0], at[1]);
    } else if (command == "key") {
        if (!RequireDialog(json))
            return;
        const std::vector<int> keys = ParseIds(args);
        if (keys.size() != 1 && keys.size() != 2) {
            Fail(json, "key needs a virtual key code and at most one modifier");
            return;
        }
        // The keys go where the user's would: to an open message box, else to the dialog.
        const std::vector<HWND> boxes = MessageBoxes();
        const bool front = BringToFront(boxes.empty() ? program.dialog : boxes.front());
        INPUT inputs[4] = {};
        UINT count = 0;
        const auto press = [&](int key, bool up) {
            inputs[count].type = INPUT_KEYBOARD;
            inputs[count].ki.wVk = static_cast<WORD>(key);
            inputs[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            ++count;
        };
        if (keys.size() == 2)
            press(keys[1], false);
        press(keys[0], false);
        press(keys[0], true);
        if (keys.size() == 2)
            press(keys[1], true);
        json["ok"] = front && SendInput(count, inputs, sizeof(INPUT)) == count;
        json["time"] = UnixNow();
    } else if (command == "wait_text") {
        if (!RequireDialog(json))
            return;
        int id = 0;
        DWORD ms = 0;
        args >> id >> ms;
        const std::wstring wanted = e2e::Wide(RestOf(args));
        HWND control = GetDlgItem(program.dialog, id);
        double seenAt = 0;
        const bool seen = WaitFor(
            [&] {
                if (TextOf(control) != wanted)
                    return false;
                seenAt = UnixNow();
                return true;
            },
            ms, 5);
        json["ok"] = true;
        json["seen"] = seen;
        if (seen)
            json["time"] = seenAt;
        else
            json["text"] = e2e::Utf8(TextOf(control));
    } else if (command == "watch_text") {
        if (!RequireDialog(json))
            return;
        int id = 0;
        double from = 0, until = 0;
        args >> id >> from >> until;
        WatchText(json, GetDlgItem(program.dialog, id), from, until, e2e::Wide(RestOf(args)));
    } else if (command == "about_open") {
        if (!RequireDialog(json))
            return;
        const std::vector<int> given = ParseIds(args);
        PostMessageW(program.dialog, WM_SYSCOMMAND, given.empty() ? 0x0010 : static_cast<WPARAM>(given[0]), 0);
        HWND about = nullptr;
        WaitFor([&] { return (about = FindProgramDialog(aboutCaption.c_str())) != nullptr; }, 5000);
        json["ok"] = about != nullptr;
        if (about)
            json["hwnd"] = HexWindow(about);
    } else if (command == "about_caption") {
        aboutCaption = e2e::Wide(RestOf(args));
        json["ok"] = true;
    } else if (command == "clip") {
        if (!RequireDialog(json))
            return;
        const std::string which = RestOf(args);
        HWND window = which == "about" ? FindProgramDialog(aboutCaption.c_str()) : program.dialog;
        std::string reply;
        if (!window || !program.probeLoaded || !QueryProbe("CLIP " + HexWindow(window), reply)) {
            Fail(json, "no window to measure, or the probe does not answer");
            return;
        }
        json["ok"] = true;
        json["report"] = reply;
    } else if (command == "glyphs") {
        // "glyphs" for the dialog, "glyphs about", or "glyphs <hwnd>" of a message box.
        if (!RequireDialog(json))
            return;
        const std::string which = RestOf(args);
        HWND window = which.empty() ? program.dialog
                      : which == "about"
                          ? FindProgramDialog(aboutCaption.c_str())
                          : reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(which.c_str(), nullptr, 16)));
        std::string reply;
        if (!window || !program.probeLoaded || !QueryProbe("GLYPHS " + HexWindow(window), reply)) {
            Fail(json, "no window to look at, or the probe does not answer");
            return;
        }
        json["ok"] = true;
        json["report"] = reply;
    } else if (command == "syscommand") {
        if (!RequireDialog(json))
            return;
        const std::vector<int> given = ParseIds(args);
        json["ok"] = given.size() == 1 &&
                     PostMessageW(program.dialog, WM_SYSCOMMAND, static_cast<WPARAM>(given[0]), 0);
    } else if (command == "about") {
        HWND about = FindProgramDialog(aboutCaption.c_str());
        json["ok"] = true;
        json["open"] = about != nullptr;
        if (!about)
            return;
        RECT rect{};
        GetWindowRect(about, &rect);
        json["caption"] = e2e::Utf8(TextOf(about));
        json["rect"] = Rect(rect);
        json["owner_is_dialog"] = GetWindow(about, GW_OWNER) == program.dialog;
        json["dialog_enabled"] = IsWindowEnabled(program.dialog) != FALSE;
        json["exstyle"] = static_cast<long long>(GetWindowLongPtrW(about, GWL_EXSTYLE));
        json["controls"] = Json::array();
        for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT at{};
            GetWindowRect(child, &at);
            json["controls"].push_back(Json::object({{"id", static_cast<short>(GetDlgCtrlID(child))},
                                                     {"class", e2e::Utf8(ClassOf(child))},
                                                     {"text", e2e::Utf8(TextOf(child))},
                                                     {"visible", IsWindowVisible(child) != FALSE},
                                                     {"rect", Rect(at)}}));
        }
    } else if (command == "about_close") {
        HWND about = FindProgramDialog(aboutCaption.c_str());
        if (!about) {
            Fail(json, "no About box");
            return;
        }
        const bool clicked = ClickControl(GetDlgItem(about, IDOK));
        const bool closed = WaitFor([about] { return !IsWindow(about) || !IsWindowVisible(about); }, 5000);
        json["ok"] = clicked && closed;
    } else if (command == "boxes") {
        json["ok"] = true;
        json["boxes"] = Json::array();
        for (HWND box : MessageBoxes())
            json["boxes"].push_back(Box(box));
    } else if (command == "box_ok") {
        std::string hex;
        args >> hex;
        HWND box = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(hex.c_str(), nullptr, 16)));
        HWND button = GetDlgItem(box, IDOK);
        const auto isClosed = [box] { return !IsWindow(box) || !IsWindowVisible(box); };
        bool clicked = ClickControl(button);
        bool closed = WaitFor(isClosed, 2500);
        int clicks = 1;
        // On a busy machine a box that has only just appeared can miss the press, as a user's
        // first click sometimes does; then the user clicks again.
        if (!closed && IsWindow(box)) {
            clicked = ClickControl(button);
            ++clicks;
            closed = WaitFor(isClosed, 2500);
        }
        json["ok"] = clicked && closed;
        json["time"] = UnixNow();
        json["clicks"] = clicks;
        if (!closed)
            WriteInputState(json, button);
    } else if (command == "define") {
        const wchar_t letter = LetterFrom(args);
        const DWORD error = e2e::DefineRemovableDrive(letter, RestOf(args));
        json["ok"] = error == 0;
        json["error"] = error;
    } else if (command == "remove") {
        const DWORD error = e2e::RemoveDrive(LetterFrom(args));
        json["ok"] = error == 0;
        json["error"] = error;
    } else if (command == "arrival" || command == "removal") {
        if (!RequireDialog(json))
            return;
        const DWORD error = e2e::SendVolumeChange(
            program.dialog, command == "arrival" ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, LetterFrom(args));
        json["ok"] = error == 0;
        json["error"] = error;
        json["time"] = UnixNow();
    } else if (command == "devicechange") {
        if (!RequireDialog(json))
            return;
        std::string event;
        args >> event;
        DWORD_PTR result = 0;
        const BOOL sent = SendMessageTimeoutW(program.dialog, WM_DEVICECHANGE,
                                              static_cast<WPARAM>(std::strtoul(event.c_str(), nullptr, 0)), 0,
                                              SMTO_ABORTIFHUNG, 10000, &result);
        json["ok"] = sent != FALSE;
        json["result"] = static_cast<long long>(result);
    } else if (command == "column") {
        if (!RequireDialog(json))
            return;
        HWND list = GetDlgItem(program.dialog, kListId);
        RECT client{};
        GetClientRect(list, &client);
        constexpr SIZE_T kTextChars = 256;
        RemoteBuffer remote(sizeof(LVCOLUMNW) + kTextChars * sizeof(wchar_t));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = static_cast<LPWSTR>(remote.Address(sizeof(LVCOLUMNW)));
        column.cchTextMax = kTextChars;
        remote.Write(&column, sizeof column);
        const bool got = Send(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(remote.Address())) != 0;
        std::vector<wchar_t> text(kTextChars, L'\0');
        remote.Read(&column, sizeof column);
        remote.Read(text.data(), kTextChars * sizeof(wchar_t), sizeof(LVCOLUMNW));
        text.back() = L'\0';
        json["ok"] = got;
        json["width"] = Send(list, LVM_GETCOLUMNWIDTH, 0, 0);
        json["heading"] = e2e::Utf8(std::wstring(text.data()));
        json["format"] = column.fmt & LVCFMT_JUSTIFYMASK;
        json["client_width"] = client.right - client.left;
        json["scroll_bar_width"] = GetSystemMetrics(SM_CXVSCROLL);
        json["style"] = static_cast<long long>(GetWindowLongPtrW(list, GWL_STYLE));
    } else if (command == "sysmenu") {
        if (!RequireDialog(json))
            return;
        std::string reply;
        if (!program.probeLoaded || !QueryProbe("MENU " + HexWindow(program.dialog), reply)) {
            Fail(json, "the probe does not answer");
            return;
        }
        json["ok"] = true;
        json["items"] = Json::array();
        std::istringstream lines(reply);
        std::string line;
        while (std::getline(lines, line)) {
            if (line == "-") {
                json["items"].push_back(Json::object({{"separator", true}}));
            } else if (line != "none") {
                const size_t space = line.find(' ');
                json["items"].push_back(
                    Json::object({{"separator", false},
                                  {"id", std::strtol(line.substr(0, space).c_str(), nullptr, 10)},
                                  {"text", space == std::string::npos ? std::string() : line.substr(space + 1)}}));
            }
        }
    } else if (command == "gui") {
        if (!RequireDialog(json))
            return;
        std::string reply;
        unsigned long gdi = 0, user = 0;
        char source[64] = {};
        if (!program.probeLoaded || !QueryProbe("GUI", reply) ||
            std::sscanf(reply.c_str(), "%lu %lu %63[^\n]", &gdi, &user, source) != 3) {
            Fail(json, "the probe does not answer");
            return;
        }
        json["ok"] = true;
        json["gdi"] = gdi;
        json["user"] = user;
        json["source"] = std::string(source);
    } else if (command == "storm") {
        if (!RequireDialog(json))
            return;
        int count = 0, every = 0;
        args >> count >> every;
        const wchar_t letter = LetterFrom(args);
        Storm(json, count, every, letter, RestOf(args));
    } else if (command == "registry") {
        const e2e::RegistryDumpResult dump = e2e::DumpRegistry(e2e::Wide(RestOf(args)));
        json["ok"] = dump.error == 0;
        json["error"] = dump.error;
        json["keys"] = static_cast<long long>(dump.keys);
        json["values"] = static_cast<long long>(dump.values);
    } else if (command == "attrs") {
        const DWORD attributes = GetFileAttributesW(e2e::Wide(RestOf(args)).c_str());
        const DWORD error = GetLastError();
        json["ok"] = attributes != INVALID_FILE_ATTRIBUTES;
        json["attributes"] = attributes;
        if (attributes == INVALID_FILE_ATTRIBUTES)
            json["error"] = error;
    } else {
        Fail(json, "unknown command: " + command);
    }
}

}  // namespace

int main()
{
    // An apartment of its own, in which the program's accessible objects arrive as proxies.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string line;
    bool quit = false;
    while (!quit && std::getline(std::cin, line)) {
        if (line.empty() || line == "\r")
            continue;
        Json answer = Json::object();
        Handle(line, answer, quit);
        // A text that is no UTF-8 (a probe's reply cut short) is sent with U+FFFD in its place.
        std::fputs(answer.dump(-1, ' ', false, Json::error_handler_t::replace).c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (program.process)
        CloseHandle(program.process);
    return 0;
}
