#pragma once

#include <string>
#include <vector>

#include "windows/drives/DriveQueries.h"

namespace kelvane {

// The rows for the drive list, in letter order: every removable drive from C: to Z: whose size
// can be read and is at most 32 x 2^30 bytes, as "E: " followed by its description.
// A: and B: are never queried.
std::vector<std::wstring> ScanDriveRows(DriveQueries& drives);

}  // namespace kelvane
