/*
 * Reads icons, strings and the product version from the program's resources, and derives its title
 * from its path. Icons and strings come from the module instance given at construction, the
 * version from the file that ModulePath names.
 */
#include "windows/win32/SystemResources.h"

#include <vector>

#include "windows/win32/HandleCast.h"

namespace kelvane::win32 {

IconHandle SystemResources::IconResource(int id) { return FromHicon(::LoadIconW(m_instance, MAKEINTRESOURCEW(id))); }

std::wstring SystemResources::StringResource(int id) {
    const wchar_t* text = nullptr;
    // A zero buffer size returns a read-only pointer into the resource itself.
    const int length = ::LoadStringW(m_instance, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    // The text in the resource need not end in a NUL, so the returned length bounds the copy; a
    // missing string gives an empty one.
    return length > 0 && text ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring{};
}

std::optional<VersionParts> SystemResources::ReadProductVersion() {
    const std::wstring path = ModulePath();
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::nullopt;
    std::vector<BYTE> buffer(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, buffer.data())) return std::nullopt;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!::VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed ||
        fixedSize < sizeof *fixed) {
        return std::nullopt;
    }
    // Each 32-bit half packs two parts, the more significant in its high word: 0x00020005 gives 2
    // and 5.
    return VersionParts{HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                        HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)};
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit returns the full buffer size, so the buffer doubles, from 260
        // to 520, and the call repeats. A failure returns zero and ends as an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ApplicationTitle() {
    std::wstring name = ModulePath();
    const auto folderEnd = name.find_last_of(L"\\/");
    // The folder goes first, so that a dot in its name is not taken for the extension's.
    if (folderEnd != std::wstring::npos) name.erase(0, folderEnd + 1);
    const auto extension = name.find_last_of(L'.');
    if (extension != std::wstring::npos) name.erase(extension);
    return name;
}

}  // namespace kelvane::win32
