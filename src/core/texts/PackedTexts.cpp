/*
 * Cuts a block into texts in one forward pass, copying no characters.
 */
#include "core/texts/PackedTexts.h"

#include "core/texts/CompiledCatalogue.h"

namespace kelvane {

std::vector<std::string_view> SplitPackedTexts(std::string_view unpacked) {
    std::vector<std::string_view> texts;
    for (std::size_t at = 0;;) {
        const std::size_t end = unpacked.find(kPackedTextEnd, at);
        if (end == std::string_view::npos) break;
        // Views into the caller's block, which must outlive them; adjacent marks give an empty
        // text.
        texts.push_back(unpacked.substr(at, end - at));
        at = end + 1;
    }
    return texts;
}

}  // namespace kelvane
