#pragma once

#include <string>

namespace kelvane {

// What a screen reader says for an announcement: the step line's text as the window shows it,
// then the presenter's text after it, each alone when the other is empty.
std::wstring SpokenText(const std::wstring& line, const std::wstring& text);

}  // namespace kelvane
