/*
 * Finds one language's translation of an English text. Lookup searches the sorted msgids for the
 * UTF-8 key and takes the text at the same index, which Find and FindPlural turn into wide text.
 * The object holds only views and a reference, so the msgids and the language must outlive it.
 */
#include "core/texts/EmbeddedTranslation.h"

#include <algorithm>

#include "core/shared/Utf8.h"
#include "core/texts/WritingDirection.h"

namespace kelvane {

EmbeddedTranslation::EmbeddedTranslation(std::span<const CompiledMsgid> msgids, const CompiledLanguage& language)
    : m_msgids(msgids), m_language(language) {}

bool EmbeddedTranslation::RightToLeft() const { return IsRightToLeftLanguage(m_language.code); }

std::string_view EmbeddedTranslation::Lookup(std::wstring_view english, bool plural) const {
    const std::string key = ToUtf8(english);
    const auto found = std::lower_bound(m_msgids.begin(), m_msgids.end(), key,
                                        [](const CompiledMsgid& m, const std::string& k) { return m.english < k; });
    // lower_bound gives the first entry not less than the key, which may be a different text,
    // hence the comparison.
    if (found == m_msgids.end() || found->english != key || found->plural != plural) return {};
    const auto index = static_cast<std::size_t>(found - m_msgids.begin());
    // A language still packed has no texts yet, so the index is checked and the text counts as
    // missing.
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
    // For form 2 of "a\0b\0c", two rounds drop "a" and "b", and the cut after the loop leaves "c".
    for (unsigned long skip = PluralFormOf(m_language, count); skip > 0; --skip) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos) return std::nullopt;  // the rule names a form the file lacks
        forms.remove_prefix(end + 1);
    }
    forms = forms.substr(0, forms.find('\0'));
    if (forms.empty()) return std::nullopt;
    return FromUtf8(forms);
}

unsigned long PluralFormOf(const CompiledLanguage& language, std::uint64_t count) {
    // gettext's n is an unsigned long, whatever its width on the system.
    const unsigned long form = language.pluralForm ? language.pluralForm(static_cast<unsigned long>(count)) : 0;
    // A language without a rule uses form 0 for every count.
    return form < language.pluralCount ? form : 0;
}

// The code must match exactly: "pt-BR" does not find "pt_BR". The pointer leads into the
// catalogue's own array.
const CompiledLanguage* FindCompiledLanguage(const CompiledCatalogue& catalogue, std::string_view code) {
    for (const CompiledLanguage& language : catalogue.languages) {
        if (language.code == code) return &language;
    }
    return nullptr;
}

}  // namespace kelvane
