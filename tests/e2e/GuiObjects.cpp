#include "GuiObjects.h"

#include <winternl.h>

#include <cstdint>

namespace e2e {
namespace {

// One entry of the per-process GDI handle table that the PEB points to (GdiSharedHandleTable);
// Wine keeps the layout that Windows has.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint8_t extType;  // bit 7: stock object
    std::uint8_t generation;
    std::uint8_t type;     // 0: free
    std::uint8_t flags;
    std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "GDI handle entry layout");

constexpr unsigned kGdiHandles = 0x10000;
constexpr std::size_t kPebGdiTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;

// A 32-bit process under Wine finds the table in its 64-bit PEB instead, which the TEB's
// GdiBatchCount field points to by way of the 64-bit TEB.
const GdiHandleEntry* WowGdiTable()
{
    if constexpr (sizeof(void*) == 8)
        return nullptr;
    constexpr std::size_t kTebGdiBatchCount = 0xF70, kTeb64Peb = 0x60, kPeb64GdiTable = 0xF8;
    struct {
        LONG exitStatus;
        PVOID tebBaseAddress;
        PVOID clientId[2];
        ULONG_PTR affinityMask;
        LONG priority;
        LONG basePriority;
    } thread{};  // THREAD_BASIC_INFORMATION
    constexpr auto kThreadBasicInformation = static_cast<THREADINFOCLASS>(0);
    if (NtQueryInformationThread(GetCurrentThread(), kThreadBasicInformation, &thread, sizeof thread, nullptr) != 0 ||
        !thread.tebBaseAddress)
        return nullptr;
    const auto* teb = static_cast<const char*>(thread.tebBaseAddress);
    const auto teb64 = *reinterpret_cast<const std::uint32_t*>(teb + kTebGdiBatchCount);
    if (!teb64)
        return nullptr;
    const auto peb64 = *reinterpret_cast<const std::uint64_t*>(static_cast<std::uintptr_t>(teb64) + kTeb64Peb);
    if (!peb64)
        return nullptr;
    const auto table = *reinterpret_cast<const std::uint64_t*>(static_cast<std::uintptr_t>(peb64) + kPeb64GdiTable);
    return reinterpret_cast<const GdiHandleEntry*>(static_cast<std::uintptr_t>(table));
}

DWORD CountGdiHandles()
{
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !basic.PebBaseAddress)
        return 0;
    auto* peb = reinterpret_cast<const char*>(basic.PebBaseAddress);
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kPebGdiTableOffset);
    if (!table)
        table = WowGdiTable();
    if (!table)
        return 0;
    DWORD count = 0;
    for (unsigned index = 0; index < kGdiHandles; ++index)
        if (table[index].type != 0 && (table[index].extType & 0x80) == 0)
            ++count;
    return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<DWORD*>(count);
    return TRUE;
}

bool Ours(HWND window)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == GetCurrentProcessId();
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM count)
{
    if (Ours(window)) {
        ++*reinterpret_cast<DWORD*>(count);
        EnumChildWindows(window, CountChild, count);
    }
    return TRUE;
}

// Windows (hidden and message-only ones included), menus, icons and cursors, accelerator
// tables: the USER objects a dialog program makes. Menus, icons and accelerators are found by
// their index in the process's USER handle table, which Wine accepts without the upper word.
DWORD CountUserHandles()
{
    DWORD count = 0;
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        if (Ours(window))
            ++count;
    constexpr UINT_PTR kFirstUserHandle = 0x0020;
    constexpr UINT_PTR kUserHandles = (0xFFEF - kFirstUserHandle) / 2;
    for (UINT_PTR index = 0; index < kUserHandles; ++index) {
        const HANDLE handle = reinterpret_cast<HANDLE>(kFirstUserHandle + 2 * index);
        ICONINFO icon{};
        if (IsMenu(static_cast<HMENU>(handle))) {
            ++count;
        } else if (GetIconInfo(static_cast<HICON>(handle), &icon)) {
            ++count;
            if (icon.hbmMask)
                DeleteObject(icon.hbmMask);
            if (icon.hbmColor)
                DeleteObject(icon.hbmColor);
        } else if (CopyAcceleratorTableW(static_cast<HACCEL>(handle), nullptr, 0) > 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace

GuiObjects CountGuiObjects()
{
    SetLastError(0);
    GuiObjects objects;
    objects.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const bool implemented = GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
    if (implemented) {
        objects.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
        objects.source = "GetGuiResources";
        return objects;
    }
    // The GDI count first: reading an icon makes two bitmaps for a moment.
    objects.gdi = CountGdiHandles();
    objects.user = CountUserHandles();
    objects.source = "handle tables";
    return objects;
}

}  // namespace e2e
