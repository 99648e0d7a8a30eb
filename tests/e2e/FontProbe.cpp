// Loaded into the program under test by the driver (CreateRemoteThread + LoadLibraryW).
// Wine cannot carry WM_GETFONT's handle between processes, so this DLL asks from within
// and answers over a named pipe; it also counts the process's GDI and USER objects, which
// only the process itself can ask for.
#include "FontProbeProtocol.h"
#include "GuiObjects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <commctrl.h>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Base 16 parsing stops at the first character that is not a hex digit, so "1A2B" gives handle
// 0x1A2B, and text without digits gives a null window.
HWND ParseWindow(const char* text)
{
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text, nullptr, 16)));
}

// Replies "none" whenever any step fails: the message times out, the control reports no font of
// its own, or the handle cannot be read as a LOGFONTW.
void DescribeFont(HWND window, char* reply, size_t size)
{
    DWORD_PTR font = 0;
    // The timeout keeps a hung window from blocking the only thread that serves the pipe. A zero
    // result means failure or timeout, while a zero font means the control was never given one.
    if (!SendMessageTimeoutW(window, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 3000, &font) || !font) {
        std::snprintf(reply, size, "none");
        return;
    }
    LOGFONTW description{};
    if (!GetObjectW(reinterpret_cast<HFONT>(font), sizeof description, &description)) {
        std::snprintf(reply, size, "none");
        return;
    }
    // One UTF-16 unit becomes at most three UTF-8 bytes, so a full face name with its terminator
    // still fits.
    char face[LF_FACESIZE * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, description.lfFaceName, -1, face, sizeof face, nullptr, nullptr);
    // The height keeps its sign, and a negative one is a character height: "400 -12 Tahoma" is
    // normal weight, 12 units high.
    std::snprintf(reply, size, "%ld %ld %s", static_cast<long>(description.lfWeight),
                  static_cast<long>(description.lfHeight), face);
}

// The face and character set the system draws a window's font with: "<charset> <face>".
void DescribeRealisedFont(HWND window, char* reply, size_t size)
{
    HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    const int charset = GetTextCharset(dc);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    char utf8[LF_FACESIZE * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, face, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::snprintf(reply, size, "%d %s", charset, utf8);
}

void DescribeIcon(HWND window, char* reply, size_t size)
{
    DWORD_PTR icon = 0;
    // The result can be ignored because icon stays 0 when the call fails, which ends up as "none".
    SendMessageTimeoutW(window, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 3000, &icon);
    const struct {
        LPCWSTR id;
        const char* name;
    } known[] = {{IDI_EXCLAMATION, "exclamation"}, {IDI_HAND, "hand"}, {IDI_QUESTION, "question"},
                 {IDI_ASTERISK, "asterisk"}};
    // Standard icons are shared, so loading one again yields the same handle and a plain
    // comparison identifies it. A non-null handle that matches no candidate stays "other".
    const char* name = icon ? "other" : "none";
    for (const auto& candidate : known)
        if (icon && reinterpret_cast<HICON>(icon) == LoadIconW(nullptr, candidate.id))
            name = candidate.name;
    std::snprintf(reply, size, "%s", name);
}

void DescribeSystemMenu(HWND window, char* reply, size_t size)
{
    // FALSE fetches the window's current menu, with its changes; TRUE would reset it to the
    // default one.
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) {
        std::snprintf(reply, size, "none");
        return;
    }
    size_t used = 0;
    reply[0] = '\0';
    const int count = GetMenuItemCount(menu);
    // snprintf returns the length it wanted to write, so used can pass size after a cut line. This
    // condition then ends the loop before size - used could wrap around.
    for (int index = 0; index < count && used + 1 < size; ++index) {
        MENUITEMINFOW item{};
        wchar_t text[256] = {};
        // The structure is rebuilt for each item because GetMenuItemInfoW overwrites cch with the
        // length of the text it copied.
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item))
            continue;
        char line[600];
        if (item.fType & MFT_SEPARATOR) {
            std::snprintf(line, sizeof line, "-\n");
        } else {
            char utf8[512] = {};
            WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
            std::snprintf(line, sizeof line, "%u %s\n", item.wID, utf8);
        }
        used += static_cast<size_t>(std::snprintf(reply + used, size - used, "%s", line));
    }
}

void DescribeGuiObjects(char* reply, size_t size)
{
    const e2e::GuiObjects objects = e2e::CountGuiObjects();
    std::snprintf(reply, size, "%lu %lu %s", static_cast<unsigned long>(objects.gdi),
                  static_cast<unsigned long>(objects.user), objects.source);
}

// Each text control of a window, measured with its own font as it draws: a static's wrapped
// lines at its width, a push button's or link's single line with the button's edges, against
// its client rectangle. One line per control: "<id> <clipped 0|1> <needed w> <needed h> <w> <h>".
void DescribeClipping(HWND window, char* reply, size_t size)
{
    size_t used = 0;
    reply[0] = '\0';
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        wchar_t kind[64] = {};
        GetClassNameW(child, kind, 64);
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        UINT format = 0;
        int edges = 0;
        bool wraps = false;
        if (lstrcmpiW(kind, L"Static") == 0) {
            const DWORD type = style & SS_TYPEMASK;
            if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
                format = DT_WORDBREAK | DT_EXPANDTABS;
                wraps = true;
            } else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
                format = DT_SINGLELINE | DT_EXPANDTABS;
            } else {
                continue;
            }
            if (style & SS_NOPREFIX)
                format |= DT_NOPREFIX;
        } else if (lstrcmpiW(kind, L"Button") == 0) {
            const DWORD type = style & BS_TYPEMASK;
            if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
                continue;
            format = DT_SINGLELINE;
            edges = 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
        } else if (lstrcmpiW(kind, L"MfcLink") == 0) {
            format = DT_SINGLELINE | DT_NOPREFIX;
        } else {
            continue;
        }
        wchar_t text[1024] = {};
        const int length = GetWindowTextW(child, text, 1024);
        if (length <= 0)
            continue;
        RECT client{};
        GetClientRect(child, &client);
        // A control of no size shows nothing by design (the line of announcements).
        if (client.right == 0 && client.bottom == 0)
            continue;
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT need{0, 0, wraps ? client.right : 0, 0};
        DrawTextW(dc, text, length, &need, format | DT_CALCRECT | DT_NOCLIP);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        const bool clipped = need.right + edges > client.right || (wraps && need.bottom > client.bottom);
        used += static_cast<size_t>(std::snprintf(reply + used, size - used, "%d %d %ld %ld %ld %ld\n",
                                                  static_cast<int>(static_cast<short>(GetDlgCtrlID(child))),
                                                  clipped ? 1 : 0, static_cast<long>(need.right + edges),
                                                  static_cast<long>(need.bottom), static_cast<long>(client.right),
                                                  static_cast<long>(client.bottom)));
        if (used >= size)
            break;
    }
}

// A character's pixels as the system draws it alone in a font, font linking included.
class GlyphDrawer {
public:
    GlyphDrawer()
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        SetBkMode(m_dc, OPAQUE);
        SetBkColor(m_dc, RGB(255, 255, 255));
        SetTextColor(m_dc, RGB(0, 0, 0));
    }
    ~GlyphDrawer()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    GlyphDrawer(const GlyphDrawer&) = delete;
    GlyphDrawer& operator=(const GlyphDrawer&) = delete;

    std::vector<DWORD> Draw(HFONT font, const wchar_t* character, int units)
    {
        const HGDIOBJ oldFont = SelectObject(m_dc, font);
        RECT all{0, 0, kWidth, kHeight};
        ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &all, L"", 0, nullptr);
        // Room on every side: marks reach before their origin and above the line.
        TextOutW(m_dc, kWidth / 3, kHeight / 4, character, units);
        GdiFlush();
        SelectObject(m_dc, oldFont);
        return std::vector<DWORD>(m_bits, m_bits + kWidth * kHeight);
    }

private:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

bool Blank(const std::vector<DWORD>& pixels)
{
    for (DWORD pixel : pixels)
        if ((pixel & 0xFFFFFF) != 0xFFFFFF)
            return false;
    return true;
}

// Characters that draw nothing of their own: blanks, controls, direction marks and joiners.
bool Invisible(wchar_t c)
{
    return c <= 0x20 || c == 0xA0 || c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF || iswspace(c);
}

std::vector<std::wstring> TextsOf(HWND control)
{
    std::vector<std::wstring> texts;
    wchar_t buffer[1024] = {};
    if (GetWindowTextW(control, buffer, 1024) > 0)
        texts.emplace_back(buffer);
    wchar_t kind[64] = {};
    GetClassNameW(control, kind, 64);
    if (lstrcmpiW(kind, WC_LISTVIEWW) == 0) {
        const int count = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            LVITEMW item{};
            item.pszText = buffer;
            item.cchTextMax = 1024;
            buffer[0] = L'\0';
            SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            texts.emplace_back(buffer);
        }
    }
    return texts;
}

// The characters of each child's texts (a list's rows too) that show as the missing glyph:
// each is drawn alone with the child's own font, as the system draws it with the faces it links
// to that font, and compared with the drawing of U+FFFF, which no font has, and with nothing
// at all. Asking the font's character map instead would miss the linked faces that do draw
// the character, and the faces Wine substitutes. One line per child with such characters:
// "<id> <code point> ...", in hexadecimal; "checked <count>" closes the reply.
void DescribeMissingGlyphs(HWND window, char* reply, size_t size)
{
    GlyphDrawer drawer;
    size_t used = 0;
    int checked = 0;
    reply[0] = '\0';
    std::vector<HWND> controls;
    if (GetWindow(window, GW_CHILD) == nullptr)
        controls.push_back(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[64] = {};
        GetClassNameW(child, kind, 64);
        // An icon's or a picture's window text names its resource.
        const DWORD type = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)) & SS_TYPEMASK;
        if (lstrcmpiW(kind, L"Static") == 0 && (type == SS_ICON || type == SS_BITMAP))
            continue;
        if (IsWindowVisible(child))
            controls.push_back(child);
    }
    for (HWND control : controls) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        const HFONT used_font = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        const wchar_t unassigned = 0xFFFF;
        const std::vector<DWORD> box = drawer.Draw(used_font, &unassigned, 1);
        std::wstring missing;
        for (const std::wstring& text : TextsOf(control)) {
            for (size_t at = 0; at < text.size(); ++at) {
                const int units = IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() ? 2 : 1;
                const wchar_t* character = text.c_str() + at;
                at += static_cast<size_t>(units - 1);
                if (units == 1 && Invisible(*character))
                    continue;
                ++checked;
                const std::vector<DWORD> drawn = drawer.Draw(used_font, character, units);
                WORD type = 0;
                GetStringTypeW(CT_CTYPE3, character, 1, &type);
                const bool mark = (type & C3_NONSPACING) != 0;
                if (drawn == box || (!mark && Blank(drawn)))
                    missing.append(character, static_cast<size_t>(units));
            }
        }
        if (missing.empty())
            continue;
        used += static_cast<size_t>(std::snprintf(reply + used, size - used, "%d",
                                                  static_cast<int>(static_cast<short>(GetDlgCtrlID(control)))));
        for (size_t at = 0; at < missing.size() && used < size; ++at)
            used += static_cast<size_t>(std::snprintf(reply + used, size - used, " %04x", missing[at]));
        if (used < size)
            used += static_cast<size_t>(std::snprintf(reply + used, size - used, "\n"));
        if (used >= size)
            return;
    }
    std::snprintf(reply + used, size - used, "checked %d", checked);
}

// Whether the window has its big and its small icon: "<0|1> <0|1>".
void DescribeWindowIcons(HWND window, char* reply, size_t size)
{
    // Only icons the window reports through WM_GETICON count; the window class is not asked for
    // its own.
    std::snprintf(reply, size, "%d %d", SendMessageW(window, WM_GETICON, ICON_BIG, 0) != 0 ? 1 : 0,
                  SendMessageW(window, WM_GETICON, ICON_SMALL, 0) != 0 ? 1 : 0);
}

// WinEvents, recorded by a hook in the program's own process: Wine delivers none to a hook of
// another process. The hook's thread receives them through its message loop, as a screen
// reader's would, and the time is when each arrived.
// The MinGW runtime of these tools has no std::mutex.
CRITICAL_SECTION eventsLock;
struct HoldEvents {
    HoldEvents() { EnterCriticalSection(&eventsLock); }
    ~HoldEvents() { LeaveCriticalSection(&eventsLock); }
};
std::string recordedEvents;
HANDLE hookReady = nullptr;

double UnixNow()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    return static_cast<double>(ticks.QuadPart - 116444736000000000ULL) / 1e7;
}

bool Recorded(DWORD event)
{
    switch (event) {
    case EVENT_SYSTEM_ALERT:
    case EVENT_SYSTEM_FOREGROUND:
    case EVENT_SYSTEM_DIALOGSTART:
    case EVENT_OBJECT_FOCUS:
    case EVENT_OBJECT_NAMECHANGE:
    case EVENT_OBJECT_DESCRIPTIONCHANGE:
    case 0x8019:  // EVENT_OBJECT_LIVEREGIONCHANGED
        return true;
    default:
        return false;
    }
}

// The text is the window's, read without a message: reading the element's accessible object
// from this thread would be a call into the dialog's apartment, which Wine 8 holds back while a
// message box is open (a screen reader's calls from its own process are answered at once). The
// driver reads the names through MSAA, the announcement line's among them.
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (!Recorded(event) || !window)
        return;
    const double arrived = UnixNow();
    wchar_t buffer[1024] = {};
    InternalGetWindowText(window, buffer, 1024);
    std::wstring text = buffer;
    for (wchar_t& c : text)
        if (c == L'\n' || c == L'\r')
            c = L' ';
    const bool isChild = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
    char head[128];
    std::snprintf(head, sizeof head, "%.3f %x %d %ld %ld ", arrived, static_cast<unsigned>(event),
                  isChild ? static_cast<int>(static_cast<short>(GetDlgCtrlID(window))) : 0, static_cast<long>(object),
                  static_cast<long>(child));
    char utf8[2048] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
    const HoldEvents hold;
    recordedEvents += head;
    recordedEvents += utf8;
    recordedEvents += '\n';
}

DWORD WINAPI HookEvents(void* result)
{
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnWinEvent, GetCurrentProcessId(), 0,
                                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNTHREAD);
    *static_cast<bool*>(result) = hook != nullptr;
    SetEvent(hookReady);
    if (!hook)
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

void StartEvents(char* reply, size_t size)
{
    static bool hooked = false;
    if (!hooked) {
        hookReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (HANDLE thread = CreateThread(nullptr, 0, HookEvents, &hooked, 0, nullptr)) {
            WaitForSingleObject(hookReady, 5000);
            CloseHandle(thread);
        }
    }
    std::snprintf(reply, size, hooked ? "ok" : "error: no hook");
}

// The oldest events first; what does not fit waits for the next request.
void TakeEvents(char* reply, size_t size)
{
    const HoldEvents hold;
    size_t take = 0;
    for (size_t end = recordedEvents.find('\n'); end != std::string::npos && end + 1 < size;
         end = recordedEvents.find('\n', end + 1))
        take = end + 1;
    std::memcpy(reply, recordedEvents.data(), take);
    reply[take] = '\0';
    recordedEvents.erase(0, take);
}

DWORD WINAPI Serve(void*)
{
    wchar_t name[128];
    e2e::ProbePipeName(GetCurrentProcessId(), name, 128);
    for (;;) {
        HANDLE pipe = CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                       PIPE_UNLIMITED_INSTANCES, e2e::kProbeMessageSize, e2e::kProbeMessageSize, 0,
                                       nullptr);
        if (pipe == INVALID_HANDLE_VALUE)
            return 1;
        if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
            char request[e2e::kProbeMessageSize] = {};
            DWORD got = 0;
            while (ReadFile(pipe, request, sizeof request - 1, &got, nullptr) && got > 0) {
                request[got] = '\0';
                static char reply[e2e::kProbeMessageSize];
                std::snprintf(reply, sizeof reply, "unknown request");
                if (std::strncmp(request, "FONT ", 5) == 0)
                    DescribeFont(ParseWindow(request + 5), reply, sizeof reply);
                else if (std::strncmp(request, "ICON ", 5) == 0)
                    DescribeIcon(ParseWindow(request + 5), reply, sizeof reply);
                else if (std::strncmp(request, "WICONS ", 7) == 0)
                    DescribeWindowIcons(ParseWindow(request + 7), reply, sizeof reply);
                else if (std::strncmp(request, "MENU ", 5) == 0)
                    DescribeSystemMenu(ParseWindow(request + 5), reply, sizeof reply);
                else if (std::strncmp(request, "CLIP ", 5) == 0)
                    DescribeClipping(ParseWindow(request + 5), reply, sizeof reply);
                else if (std::strncmp(request, "FACE ", 5) == 0)
                    DescribeRealisedFont(ParseWindow(request + 5), reply, sizeof reply);
                else if (std::strncmp(request, "GLYPHS ", 7) == 0)
                    DescribeMissingGlyphs(ParseWindow(request + 7), reply, sizeof reply);
                else if (std::strcmp(request, "GUI") == 0)
                    DescribeGuiObjects(reply, sizeof reply);
                else if (std::strcmp(request, "EVENTS START") == 0)
                    StartEvents(reply, sizeof reply);
                else if (std::strcmp(request, "EVENTS") == 0)
                    TakeEvents(reply, sizeof reply);
                DWORD written = 0;
                WriteFile(pipe, reply, static_cast<DWORD>(std::strlen(reply)), &written, nullptr);
            }
        }
        DisconnectNamedPipe(pipe);
        CloseHandle(pipe);
    }
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        InitializeCriticalSection(&eventsLock);
        // The server thread starts once the loader lock is released.
        if (HANDLE thread = CreateThread(nullptr, 0, Serve, nullptr, 0, nullptr))
            CloseHandle(thread);
    }
    return TRUE;
}
