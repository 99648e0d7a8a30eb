/*
 * Turns a text's id into the words shown. English looks the id up in a table, and that English
 * text is then the key for Translate or TranslatePlural. The enum and the table expand the same
 * list in the same order, so an id's number is its index. Values are filled in after translation,
 * so a translation may reorder the names.
 */
#include "core/texts/Catalogue.h"

#include "core/texts/Translation.h"

#include <algorithm>
#include <iterator>

namespace kelvane {

namespace {
// L"" joins each English text's pieces into one wide literal.
constexpr std::wstring_view kEnglish[] = {
#define KELVANE_TEXT(id, english, note) L"" english,
#define KELVANE_COUNTED_TEXT KELVANE_TEXT
#include "core/texts/Catalogue.def"
#undef KELVANE_COUNTED_TEXT
#undef KELVANE_TEXT
};

std::wstring_view English(TextId id) {
    const auto index = static_cast<std::size_t>(id);
    return index < std::size(kEnglish) ? kEnglish[index] : std::wstring_view{};
}
}  // namespace

std::wstring TextOf(TextId id) { return Translate(English(id)); }

std::wstring CountedTextOf(TextId id, std::uint64_t count) { return TranslatePlural(English(id), count); }

std::wstring TextOf(TextId id, std::initializer_list<TextValue> values) {
    const std::wstring translated = Translate(English(id));
    const std::wstring_view text = translated;
    std::wstring filled;
    filled.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(L'{', at);
        const std::size_t close = open == std::wstring_view::npos ? open : text.find(L'}', open);
        // Without a closed pair of braces the loop ends, and the rest from `at` is appended
        // unchanged below.
        if (close == std::wstring_view::npos) break;
        filled.append(text, at, open - at);
        const std::wstring_view name = text.substr(open + 1, close - open - 1);
        const TextValue* match = nullptr;
        for (const TextValue& value : values) {
            // No break here: of two values with the same name, the last wins.
            if (value.name == name) match = &value;
        }
        if (match) {
            filled.append(match->value);
        } else {
            filled.append(text, open, close - open + 1);  // not ours to fill: left as it stands
        }
        // Inserted values are not scanned again, so braces inside one stay as they are.
        at = close + 1;
    }
    filled.append(text.substr(std::min(at, text.size())));
    return filled;
}

}  // namespace kelvane
