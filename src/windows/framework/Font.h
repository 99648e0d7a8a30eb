/*
 * Ties a font handle to the factory that made it, so that the release goes back to that same
 * factory. The two members change together: the factory is set only while the handle is a real
 * font. The factory must outlive the font, since the destructor still calls it.
 */
#pragma once

#include <utility>

#include "windows/framework/FontFactory.h"

namespace kelvane {

// A font the dialog created and releases when it is destroyed. Empty until created;
// an empty font hands out FontHandle::None.
class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    // The members already hold their empty defaults here, so the assignment finds nothing to
    // release.
    CFont(CFont&& other) noexcept { *this = std::move(other); }
    CFont& operator=(CFont&& other) noexcept {
        if (this != &other) {
            DeleteObject();
            m_factory = std::exchange(other.m_factory, nullptr);
            m_handle = std::exchange(other.m_handle, FontHandle::None);
        }
        return *this;
    }
    ~CFont() { DeleteObject(); }

    bool CreateFontIndirect(FontFactory& factory, const LogicalFont& description) {
        // The old font goes first, so a failed creation leaves the object empty rather than with
        // its former font.
        DeleteObject();
        m_handle = factory.Create(description);
        if (m_handle != FontHandle::None) m_factory = &factory;
        return m_handle != FontHandle::None;
    }

    void DeleteObject() {
        if (m_handle != FontHandle::None) m_factory->Release(m_handle);
        m_handle = FontHandle::None;
        m_factory = nullptr;
    }

    FontHandle Get() const { return m_handle; }

private:
    FontFactory* m_factory = nullptr;
    FontHandle m_handle = FontHandle::None;
};

}  // namespace kelvane
