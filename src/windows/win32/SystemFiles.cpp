#include "windows/win32/SystemFiles.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "windows/win32/UniqueHandle.h"

namespace kelvane::win32 {

namespace {
class SystemFile final : public OutputFile {
public:
    explicit SystemFile(UniqueFile file) : m_file(std::move(file)) {}

    // A short write counts as a full disk.
    bool Write(std::string_view bytes) override {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(bytes.size());
        return ::WriteFile(m_file.Get(), bytes.data(), size, &written, nullptr) && written == size;
    }
    bool Flush() override { return ::FlushFileBuffers(m_file.Get()) != FALSE; }
    bool Close() override { return m_file.Close(); }

private:
    UniqueFile m_file;
};

// The full path the system gives an open file, without the "\\?\" prefix; empty when it cannot
// tell.
std::wstring OpenedPath(HANDLE file) {
    constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), kForm);
    if (length >= path.size()) {
        path.resize(length);
        length = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), kForm);
    }
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
    if (path.compare(0, kLongPathPrefix.size(), kLongPathPrefix) == 0) path.erase(0, kLongPathPrefix.size());
    return path;
}

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return {};
    full.resize(length);
    return full;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// The name the system gives the folder of `path` now, with the file's own name after it; empty
// when it cannot tell.
std::wstring NamedInItsFolder(const std::wstring& path) {
    const std::wstring full = FullPath(path);
    const std::size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos) return {};
    const std::wstring folderPath = full.substr(0, slash + 1);
    UniqueFile folder(::CreateFileW(folderPath.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return {};
    std::wstring named = OpenedPath(folder.Get());
    if (named.empty()) return {};
    if (named.back() != L'\\') named += L'\\';
    return named + full.substr(slash + 1);
}

// Whether the open file is a plain file of one name, and the very file asked for. Windows opens
// a link itself and marks it as a reparse point; Wine follows a Unix link whatever it is asked
// and marks nothing, but names the file it really opened. That name is compared with the one
// the system gives the folder asked for: Wine may name a card's folder by another drive that
// reaches it (Z:, by the Unix path) for up to a second after the card's letter came, and it
// names the file and the folder alike. Where the system cannot name the file, its marks decide.
bool IsPlainFileAt(HANDLE file, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION facts{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &facts) ||
        (facts.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
        facts.nNumberOfLinks != 1) {
        return false;
    }
    const std::wstring opened = OpenedPath(file);
    if (opened.empty() || SameText(opened, FullPath(path))) return true;
    // The names may have been read on either side of the moment Wine learnt of the letter.
    for (int reading = 0; reading < 2; ++reading) {
        if (SameText(OpenedPath(file), NamedInItsFolder(path))) return true;
    }
    return false;
}
}  // namespace

// A card prepared by someone else may hold anything at the file's name. Only a plain file of
// the card's own is emptied: a link is not followed (it could lead to any file of the user's),
// a folder, a pipe or a device is refused, and so is a file with other names, since emptying
// it would change them too. An existing file is checked once open and only then emptied, so
// nothing can be swapped in between; opening it rather than replacing it also keeps its hidden
// or system marks, which Windows would refuse to replace.
std::unique_ptr<OutputFile> SystemFiles::CreateForWriting(const std::wstring& path) {
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    // Only a new name is created: never the target of a link that leads nowhere.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kFlags, nullptr));
    if (!file && ::GetLastError() == ERROR_FILE_EXISTS) {
        file = UniqueFile(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, kFlags, nullptr));
        // Freshly opened, the file's position is its start: this empties it.
        if (file && (!IsPlainFileAt(file.Get(), path) || !::SetEndOfFile(file.Get()))) return nullptr;
    }
    if (!file) return nullptr;
    return std::make_unique<SystemFile>(std::move(file));
}

std::string SystemFiles::ToThreadCodePage(const std::wstring& text) const {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, bytes.data(), size, nullptr, nullptr) != size) {
        return {};
    }
    return bytes;
}

}  // namespace kelvane::win32
