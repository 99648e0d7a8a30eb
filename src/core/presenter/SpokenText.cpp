/*
 * Puts one space between two texts, but only when neither is empty.
 */
#include "core/presenter/SpokenText.h"

namespace kelvane {

std::wstring SpokenText(const std::wstring& line, const std::wstring& text) {
    if (line.empty()) return text;
    if (text.empty()) return line;
    return line + L' ' + text;
}

}  // namespace kelvane
