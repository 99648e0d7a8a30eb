/*
 * Gives a system object a single owner. A traits type supplies the handle type, the value that
 * means empty and the releasing call; the template does the rest. Moving goes through Release,
 * which leaves the source empty, so the object is closed by its last owner only.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace kelvane::win32 {

// A move-only owner of one system object, released by Traits::Close when it goes.
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : m_handle(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Traits::Invalid(); }
    Handle Release() { return std::exchange(m_handle, Traits::Invalid()); }
    // The old object is closed before the new handle is stored, so the handle passed in must not
    // be the one already held.
    void Reset(Handle handle = Traits::Invalid()) {
        if (m_handle != Traits::Invalid()) Traits::Close(m_handle);
        m_handle = handle;
    }
    // Releases the object now; false when the system reports a failure.
    bool Close() {
        // Emptied before the close, so the destructor does not close the handle again even when
        // this fails; an empty owner reports success.
        const Handle handle = Release();
        return handle == Traits::Invalid() || Traits::Close(handle);
    }

private:
    Handle m_handle = Traits::Invalid();
};

struct FileHandleTraits {
    using Handle = HANDLE;
    // CreateFileW reports failure with this value rather than null, so its result can be wrapped
    // directly and tested.
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle handle) { return ::CloseHandle(handle) != FALSE; }
};
using UniqueFile = UniqueHandle<FileHandleTraits>;

struct FontHandleTraits {
    using Handle = HFONT;
    static Handle Invalid() { return nullptr; }
    static bool Close(Handle handle) { return ::DeleteObject(handle) != FALSE; }
};
using UniqueFont = UniqueHandle<FontHandleTraits>;

}  // namespace kelvane::win32
