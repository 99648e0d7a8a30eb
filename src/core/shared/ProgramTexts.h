#pragma once

namespace kelvane {

// The drive list's title, which the Windows program gives its column in code.
inline constexpr wchar_t kDriveListTitle[] = L"Available drives";

}  // namespace kelvane
