#pragma once

#include <utility>

namespace kelvane {

// A move-only owner of one system object, released by its traits' Close when it goes. The
// traits name the handle and its empty value; what the release needs besides the handle (the
// window a device context came from, the factory that made a font) lives in the traits object.
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle, Traits traits = {}) : m_handle(handle), m_traits(std::move(traits)) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()), m_traits(other.m_traits) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_traits = other.m_traits;
            m_handle = other.Release();
        }
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Traits::Invalid(); }
    Handle Release() { return std::exchange(m_handle, Traits::Invalid()); }
    void Reset() {
        if (m_handle != Traits::Invalid()) m_traits.Close(m_handle);
        m_handle = Traits::Invalid();
    }
    // Releases the object now; false when the system reports a failure.
    bool Close() {
        const Handle handle = Release();
        return handle == Traits::Invalid() || m_traits.Close(handle);
    }

private:
    Handle m_handle = Traits::Invalid();
    [[no_unique_address]] Traits m_traits;
};

}  // namespace kelvane
