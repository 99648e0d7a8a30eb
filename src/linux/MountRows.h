#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/DriveQueries.h"
#include "platform/linux/MountFacts.h"

namespace kelvane {

// One row of the drive list: the mount it names and the text it shows.
struct MountRow {
    std::wstring mountPoint;  // empty for the hint row
    std::wstring text;

    friend bool operator==(const MountRow&, const MountRow&) = default;
};

// Whether a mount may be the camera's card: its drive is removable or has removable media, or,
// when the monitor knows no drive (no udisks), it is a user's mount under /media or /run/media.
bool MayBeCard(const MountFacts& mount);

// The rows for the drive list, sorted by mount point: every mount that may be the camera's card
// whose size can be read and is at most 32 x 2^30 bytes, as the mount point followed by its
// description. Only those mounts are queried.
std::vector<MountRow> ScanMountRows(const std::vector<MountFacts>& mounts, DriveQueries& queries);

// Where TIMESET.TXT goes on a mount: at the root of its file system.
std::wstring TimeSetPathOfMount(std::wstring_view mountPoint);

}  // namespace kelvane
