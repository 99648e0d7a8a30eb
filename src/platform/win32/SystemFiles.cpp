#include "platform/win32/SystemFiles.h"

#include <windows.h>

#include "platform/win32/UniqueHandle.h"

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

// Windows refuses to replace a hidden or system file with a normal one (ERROR_ACCESS_DENIED)
// but replaces it when asked with the same marks, which the file then keeps. A read-only file
// or a folder stays refused: the user's read-only mark is not overridden.
UniqueFile ReplaceHiddenOrSystemFile(const std::wstring& path) {
    constexpr DWORD kKeptMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ||
        !(attributes & kKeptMarks)) {
        return UniqueFile();
    }
    return UniqueFile(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes & kKeptMarks, nullptr));
}
}  // namespace

// Created or emptied, for writing only, shared with nobody while it is open.
std::unique_ptr<OutputFile> SystemFiles::CreateForWriting(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file && ::GetLastError() == ERROR_ACCESS_DENIED) file = ReplaceHiddenOrSystemFile(path);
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
