#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ports/VolumeQueries.h"

namespace kelvane {

// Total bytes above which a disk cannot be the camera's card (32 x 2^30).
inline constexpr std::uint64_t kLargestCardBytes = 34'359'738'368ULL;

// "(label)  Size of disk = ..., Free space available = ..." for a root such as E:\.
// Empty when the space query fails; `bTooLarge` is written only when it succeeds.
std::wstring DescribeDrive(VolumeQueries& drives, std::wstring rootPath, int& bTooLarge);

// A row of the drive list: the drive, such as "E:" or a mount point, a space and its description.
std::wstring DriveRowText(std::wstring_view drive, std::wstring_view description);

}  // namespace kelvane
