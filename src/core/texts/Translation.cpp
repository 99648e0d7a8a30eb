/*
 * Looks texts up through one shared, unowned pointer, falling back to the English passed in.
 */
#include "core/texts/Translation.h"

namespace kelvane {

namespace {
const Translation* g_translation = nullptr;

std::wstring OrEnglish(std::optional<std::wstring> text, std::wstring_view english) {
    // An empty translation counts as missing, just like no translation.
    if (text && !text->empty()) return std::move(*text);
    return std::wstring(english);
}
}  // namespace

void UseTranslation(const Translation* translation) { g_translation = translation; }

const Translation* ChosenTranslation() { return g_translation; }

std::wstring Translate(std::wstring_view english) {
    return OrEnglish(g_translation ? g_translation->Find(english) : std::nullopt, english);
}

std::wstring TranslatePlural(std::wstring_view english, std::uint64_t count) {
    // Without a translation `count` has no effect: 1 and 5 both give `english` unchanged.
    return OrEnglish(g_translation ? g_translation->FindPlural(english, count) : std::nullopt, english);
}

}  // namespace kelvane
