/*
 * Declares the GDI font factory; each font from Create should be given back through Release once
 * no window uses it.
 */
#pragma once

#include "windows/framework/FontFactory.h"

namespace kelvane::win32 {

class SystemFonts final : public FontFactory {
public:
    std::optional<LogicalFont> Describe(FontHandle font) const override;
    FontHandle Create(const LogicalFont& description) override;
    void Release(FontHandle font) override;
};

}  // namespace kelvane::win32
