#include "windows/win32/UserLanguage.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/shared/Utf8.h"
#include "core/texts/CompiledCatalogue.h"
#include "core/texts/EmbeddedTranslation.h"
#include "core/texts/LanguageChoice.h"
#include "core/texts/PackedTexts.h"
#include "core/texts/WritingDirection.h"
#include "windows/win32/HandleCast.h"
#include "windows/win32/SystemFonts.h"
#include "windows/win32/UniqueHandle.h"

namespace kelvane::win32 {

namespace {
std::optional<EmbeddedTranslation> g_language;
// The chosen language's texts, unpacked from the program's packed catalogue.
std::string g_unpacked;
std::vector<std::string_view> g_texts;
CompiledLanguage g_unpackedLanguage;

constexpr USHORT kLznt1 = 2;  // COMPRESSION_FORMAT_LZNT1

extern "C" __declspec(dllimport) LONG NTAPI RtlDecompressBuffer(USHORT format, PUCHAR out, ULONG outSize,
                                                                 PUCHAR in, ULONG inSize, PULONG finalSize);

// The language with its texts at hand: a packed one is unpacked by the system; nullptr where
// its block does not unpack whole, so that the program shows English.
const CompiledLanguage* Unpacked(const CompiledLanguage& language) {
    if (language.packed.empty()) return &language;
    g_unpacked.assign(language.unpackedSize, '\0');
    ULONG size = 0;
    std::string packed(language.packed);
    const LONG status = RtlDecompressBuffer(kLznt1, reinterpret_cast<PUCHAR>(g_unpacked.data()), language.unpackedSize,
                                            reinterpret_cast<PUCHAR>(packed.data()), static_cast<ULONG>(packed.size()),
                                            &size);
    if (status < 0 || size != language.unpackedSize) return nullptr;
    g_texts = SplitPackedTexts(g_unpacked);
    g_unpackedLanguage = language;
    g_unpackedLanguage.texts = g_texts;
    return &g_unpackedLanguage;
}

std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> tags;
#ifdef KELVANE_LANGUAGE_OVERRIDE
    // Test builds: a language the system cannot be set to, such as the pseudo-language.
    if (const char* forced = std::getenv("KELVANE_LANGUAGE"); forced && *forced) tags.emplace_back(forced);
#endif
    ULONG count = 0;
    ULONG size = 0;
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return tags;
    std::wstring names(size, L'\0');
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return tags;
    // Names separated by NULs, the list ended by two.
    for (std::size_t at = 0; at < names.size() && names[at];) {
        const std::size_t end = names.find(L'\0', at);
        tags.push_back(ToUtf8(std::wstring_view(names).substr(at, end - at)));
        at = end + 1;
    }
    return tags;
}

// The faces with the language's glyphs, best first; every Windows has the last. The template's
// face has those of the Latin, Greek and Cyrillic scripts, but not in every weight Vietnamese's
// stacked accents.
std::vector<const wchar_t*> FacesFor(std::string_view code) {
    if (IsRightToLeftLanguage(code) || code == "vi") return {L"Segoe UI", L"Tahoma"};
    if (code == "ja") return {L"Yu Gothic UI", L"MS UI Gothic"};
    if (code == "zh_CN") return {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun"};
    if (code == "zh_TW") return {L"Microsoft JhengHei UI", L"Microsoft JhengHei", L"PMingLiU"};
    if (code == "ko") return {L"Malgun Gothic", L"Gulim"};
    // Windows 7 has Thai in Tahoma, Devanagari in Mangal.
    if (code == "th") return {L"Leelawadee UI", L"Tahoma"};
    if (code == "hi") return {L"Nirmala UI", L"Mangal"};
    return {};
}

// CreateFont quietly gives another face for one that is not installed; the face a device
// context then reports tells (a face the system substitutes by name counts as installed).
bool Installed(LOGFONTW font, const wchar_t* face) noexcept {
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    const UniqueFont created = ProcessFonts().Make(font);
    if (!created) return false;
    const UniqueMemoryDc dc = MeasuringDc();
    if (!dc) return false;
    wchar_t selected[LF_FACESIZE] = {};
    {
        const UniqueSelection selection = SelectInto(dc.Get(), ToHfont(created.Get()));
        ::GetTextFaceW(dc.Get(), LF_FACESIZE, selected);
    }
    return ::lstrcmpiW(selected, face) == 0;
}
}  // namespace

void UseUserLanguage() {
    const CompiledCatalogue catalogue = CompiledCatalogues();
    std::vector<std::string_view> codes;
    for (const CompiledLanguage& language : catalogue.languages) codes.push_back(language.code);
    const std::optional<std::string> chosen = ChooseLanguage(PreferredLanguages(), codes);
    const CompiledLanguage* found = chosen ? FindCompiledLanguage(catalogue, *chosen) : nullptr;
    const CompiledLanguage* language = found ? Unpacked(*found) : nullptr;
    if (!language) return;
    g_language.emplace(catalogue.msgids, *language);
    UseTranslation(&*g_language);
    // Every window made from now on is mirrored, message boxes too, as the system's own are in
    // that language; their controls follow their windows.
    if (TextsRunRightToLeft()) ::SetProcessDefaultLayout(LAYOUT_RTL);
}

UINT MessageBoxReading() { return TextsRunRightToLeft() ? MB_RTLREADING | MB_RIGHT : 0; }

std::string_view UserLanguageCode() { return g_language ? g_language->Code() : std::string_view{}; }

const std::wstring& LanguageFace() {
    static const std::wstring face = [] {
        const std::vector<const wchar_t*> faces = FacesFor(UserLanguageCode());
        if (faces.empty()) return std::wstring();
        // The font mapper weighs the character set above the face: any other would swap it.
        LOGFONTW font{};
        font.lfHeight = -15;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        for (const wchar_t* candidate : faces) {
            if (Installed(font, candidate)) return std::wstring(candidate);
        }
        return std::wstring(faces.back());
    }();
    return face;
}

UniqueFont CreateLanguageFont(FontHandle templateFont) {
    const std::wstring& face = LanguageFace();
    if (face.empty()) return {};
    LOGFONTW font{};
    if (templateFont == FontHandle::None || !::GetObjectW(ToHfont(templateFont), sizeof font, &font)) return {};
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return ProcessFonts().Make(font);
}

}  // namespace kelvane::win32
