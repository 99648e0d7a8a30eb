#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvane {

// The form that gettext's Plural-Forms expression (a C expression in n: ?:, ||, &&, the
// comparisons, + - * / %, !, parentheses and whole numbers) picks for `n`; nothing where the
// expression cannot be read or divides by zero.
std::optional<std::uint64_t> PluralForm(std::string_view rule, std::uint64_t n);

}  // namespace kelvane
