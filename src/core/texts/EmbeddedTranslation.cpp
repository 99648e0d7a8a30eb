#include "core/texts/EmbeddedTranslation.h"

#include <algorithm>

#include "core/texts/PluralRule.h"

namespace kelvane {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendWide(std::wstring& out, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}
}  // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
            static_cast<char32_t>(text[i + 1]) >= 0xDC00 && static_cast<char32_t>(text[i + 1]) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacement;  // half a pair
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            AppendWide(out, kReplacement);
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 2;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            AppendWide(out, kReplacement);
            ++i;
            continue;
        }
        AppendWide(out, c);
        i += length;
    }
    return out;
}

EmbeddedTranslation::EmbeddedTranslation(std::span<const CompiledMsgid> msgids, const CompiledLanguage& language)
    : m_msgids(msgids), m_language(language) {}

std::string_view EmbeddedTranslation::Lookup(std::wstring_view english, bool plural) const {
    const std::string key = ToUtf8(english);
    const auto found = std::lower_bound(m_msgids.begin(), m_msgids.end(), key,
                                        [](const CompiledMsgid& m, const std::string& k) { return m.english < k; });
    if (found == m_msgids.end() || found->english != key || found->plural != plural) return {};
    const auto index = static_cast<std::size_t>(found - m_msgids.begin());
    return index < m_language.texts.size() ? m_language.texts[index] : std::string_view{};
}

std::optional<std::wstring> EmbeddedTranslation::Find(std::wstring_view english) const {
    const std::string_view text = Lookup(english, false);
    if (text.empty()) return std::nullopt;
    return FromUtf8(text);
}

std::optional<std::wstring> EmbeddedTranslation::FindPlural(std::wstring_view english, std::uint64_t count) const {
    std::string_view forms = Lookup(english, true);
    if (forms.empty()) return std::nullopt;
    const std::optional<std::uint64_t> form = PluralForm(m_language.pluralRule, count);
    if (!form) return std::nullopt;
    for (std::uint64_t skip = *form; skip > 0; --skip) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos) return std::nullopt;  // the rule names a form the file lacks
        forms.remove_prefix(end + 1);
    }
    forms = forms.substr(0, forms.find('\0'));
    if (forms.empty()) return std::nullopt;
    return FromUtf8(forms);
}

const CompiledLanguage* FindCompiledLanguage(const CompiledCatalogue& catalogue, std::string_view code) {
    for (const CompiledLanguage& language : catalogue.languages) {
        if (language.code == code) return &language;
    }
    return nullptr;
}

}  // namespace kelvane
