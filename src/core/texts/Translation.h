#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The texts of one language, found by their English text: the msgid of the translators' .po
// files, for the dialog templates' texts as for the catalogue's.
class Translation {
public:
    virtual ~Translation() = default;

    // Nothing where the language has no text for it.
    virtual std::optional<std::wstring> Find(std::wstring_view english) const = 0;
    // The form for `count` of a text that has plural forms; nothing where the language has none.
    virtual std::optional<std::wstring> FindPlural(std::wstring_view english, std::uint64_t count) const = 0;
    // Whether the language's script runs from right to left.
    virtual bool RightToLeft() const { return false; }
};

// The language every text is shown in, chosen once at start; until then, and with nullptr,
// English. The translation must outlive its use.
void UseTranslation(const Translation* translation);

// The translation in use; nullptr for English.
const Translation* ChosenTranslation();

// `english` in the chosen language, or English itself where the language has no text for it:
// a text is never shown empty.
std::wstring Translate(std::wstring_view english);
std::wstring TranslatePlural(std::wstring_view english, std::uint64_t count);

}  // namespace kelvane
