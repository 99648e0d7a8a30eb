/*
 * Turns font descriptions into GDI fonts and back, and deletes the fonts. It keeps no record of
 * them: a handle from Create must be given to Release, while the owner that Make returns carries
 * this factory for that.
 */
#include "windows/win32/SystemFonts.h"

#include <windows.h>

#include <algorithm>

#include "windows/win32/HandleCast.h"

namespace kelvane::win32 {

std::optional<LogicalFont> SystemFonts::Describe(FontHandle font) const {
    LOGFONTW lf{};
    // GetObjectW returns the bytes it stored, so anything short of a whole LOGFONTW yields no
    // description.
    if (font == FontHandle::None || ::GetObjectW(ToHfont(font), sizeof lf, &lf) != sizeof lf) return std::nullopt;
    return LogicalFont{lf.lfHeight,         lf.lfWidth,         lf.lfEscapement,     lf.lfOrientation,
                       lf.lfWeight,         lf.lfItalic,        lf.lfUnderline,      lf.lfStrikeOut,
                       lf.lfCharSet,        lf.lfOutPrecision,  lf.lfClipPrecision,  lf.lfQuality,
                       lf.lfPitchAndFamily, std::wstring(lf.lfFaceName)};
}

FontHandle SystemFonts::Create(const LogicalFont& d) {
    LOGFONTW lf{d.height,     d.width,        d.escapement,    d.orientation, d.weight,
                d.italic,     d.underline,    d.strikeOut,     d.charSet,     d.outPrecision,
                d.clipPrecision, d.quality,   d.pitchAndFamily, {}};
    // The array holds 32 characters: a 40-character name is cut to 31, and the zeroed remainder
    // ends it.
    const std::size_t length = std::min(d.faceName.size(), std::size(lf.lfFaceName) - 1);
    std::copy_n(d.faceName.begin(), length, lf.lfFaceName);
    return FromHfont(::CreateFontIndirectW(&lf));
}

UniqueFont SystemFonts::Make(const LOGFONTW& description) {
    return UniqueFont(FromHfont(::CreateFontIndirectW(&description)), FactoryFontTraits{this});
}

// The release of every UniqueFont the system made.
void SystemFonts::Release(FontHandle font) { ::DeleteObject(ToHfont(font)); }

}  // namespace kelvane::win32
