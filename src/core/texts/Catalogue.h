#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kelvane {

// The program's own texts (Catalogue.def), by id.
enum class TextId : std::uint8_t {
#define KELVANE_TEXT(id, english, note) id,
#define KELVANE_COUNTED_TEXT KELVANE_TEXT
#include "core/texts/Catalogue.def"
#undef KELVANE_COUNTED_TEXT
#undef KELVANE_TEXT
};

// A value for the `{name}` of a text.
struct TextValue {
    std::wstring_view name;
    std::wstring_view value;
};

// The text the user reads, in the chosen language (Translation.h).
std::wstring TextOf(TextId id);

// The text with each `{name}` replaced by its value.
std::wstring TextOf(TextId id, std::initializer_list<TextValue> values);

// The form of a counted text for `count`, in the chosen language; its `$` is left to fill.
std::wstring CountedTextOf(TextId id, std::uint64_t count);

}  // namespace kelvane
