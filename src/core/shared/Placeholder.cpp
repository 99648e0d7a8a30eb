/*
 * Puts a value into a text once; further '$' signs, in the text or the value, stay as they are.
 */
#include "core/shared/Placeholder.h"

namespace kelvane {

std::wstring FillPlaceholder(std::wstring text, std::wstring_view value) {
    const auto placeholder = text.find(L'$');
    if (placeholder != std::wstring::npos) {
        text.replace(placeholder, 1, value);
    } else {
        text.append(1, L' ').append(value);
    }
    return text;
}

}  // namespace kelvane
