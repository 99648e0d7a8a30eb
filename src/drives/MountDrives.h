#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drives/DriveSource.h"
#include "drives/MountFacts.h"

namespace kelvane {

// Whether a mount may be the camera's card: its drive is removable or has removable media, or,
// when the monitor knows no drive (no udisks), it is a user's mount under /media or /run/media.
bool MayBeCard(const MountFacts& mount);

// The rows for the drive list, sorted by mount point: every mount that may be the camera's card
// whose size can be read and is at most 32 x 2^30 bytes, keyed by its mount point and shown as
// the mount point followed by its description. Only those mounts are queried.
std::vector<DriveRow> ScanMountRows(const std::vector<MountFacts>& mounts, VolumeQueries& queries);

// Where TIMESET.TXT goes on a mount: at the root of its file system.
std::wstring TimeSetPathOfMount(std::wstring_view mountPoint);

// Linux's drives: mounted file systems, each keyed by its mount point.
class MountDrives final : public DriveSource {
public:
    explicit MountDrives(MountSource& mounts) : m_mounts(mounts) {}

    std::vector<DriveRow> ScanRows() override { return ScanMountRows(m_mounts.Mounts(), m_mounts); }
    std::wstring TimeSetPath(const std::wstring& key) const override { return TimeSetPathOfMount(key); }

private:
    MountSource& m_mounts;
};

}  // namespace kelvane
