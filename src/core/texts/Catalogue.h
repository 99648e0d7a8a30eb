#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kelvane {

// The program's own texts (Catalogue.def), by id.
enum class TextId : std::uint8_t {
#define KELVANE_TEXT(id, english, note) id,
#include "core/texts/Catalogue.def"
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

}  // namespace kelvane
