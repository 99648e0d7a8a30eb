#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "windows/framework/Handles.h"

namespace kelvane {

// A font description with the fields of the system's logical font.
struct LogicalFont {
    std::int32_t height = 0;  // negative: character height in logical units
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::wstring faceName;

    friend bool operator==(const LogicalFont&, const LogicalFont&) = default;
};

// Makes and releases fonts. Never deleted through this interface: the system's is one object of
// the whole process, which a trivial destructor keeps off the exit's work.
class FontFactory {
public:
    virtual std::optional<LogicalFont> Describe(FontHandle font) const = 0;
    // FontHandle::None when the font cannot be created.
    virtual FontHandle Create(const LogicalFont& description) = 0;
    virtual void Release(FontHandle font) = 0;

protected:
    ~FontFactory() = default;
};

}  // namespace kelvane
