#pragma once

#include <string_view>

#include "core/texts/CompiledCatalogue.h"
#include "core/texts/Translation.h"

namespace kelvane {

// One language of the compiled catalogues. A text the language does not have, or has
// without all its forms, is not found, so that it shows in English.
class EmbeddedTranslation : public Translation {
public:
    EmbeddedTranslation(std::span<const CompiledMsgid> msgids, const CompiledLanguage& language);

    std::optional<std::wstring> Find(std::wstring_view english) const override;
    std::optional<std::wstring> FindPlural(std::wstring_view english, std::uint64_t count) const override;
    bool RightToLeft() const override;

    std::string_view Code() const { return m_language.code; }

private:
    // The translated UTF-8 text of a msgid of that kind; empty where there is none.
    std::string_view Lookup(std::wstring_view english, bool plural) const;

    std::span<const CompiledMsgid> m_msgids;
    const CompiledLanguage& m_language;
};

// The form of a plural text that the language shows for `count`, as gettext picks it: its rule's
// form, and the first form where the rule names one beyond the language's count.
unsigned long PluralFormOf(const CompiledLanguage& language, std::uint64_t count);

// The language of `catalogue` with the code, or nothing.
const CompiledLanguage* FindCompiledLanguage(const CompiledCatalogue& catalogue, std::string_view code);

}  // namespace kelvane
