#pragma once

#include <string_view>
#include <vector>

namespace kelvane {

// The texts of a language's unpacked block (CompiledCatalogue.h), in order: the pieces each
// ended by kPackedTextEnd. A block that does not end with one gives its texts up to the last.
std::vector<std::string_view> SplitPackedTexts(std::string_view unpacked);

}  // namespace kelvane
