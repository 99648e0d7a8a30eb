#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/drives/DriveSource.h"
#include "linux/drives/MountFacts.h"

namespace kelvane {

// Whether a mount may be the camera's card: its drive is removable or has removable media and
// reads no optical discs, or, when the monitor knows no drives at all (no udisks), it is a
// user's mount in the system's media folders. Where the monitor knows drives, a mount on none is
// no card: it is a share, a system mount, or a card whose device has gone (a camera switched
// off) and that the system has not unmounted yet.
bool MayBeCard(const MountFacts& mount);

// Whether the program mounts a volume that nobody has mounted: a card the system means to be
// mounted for the user, on a desktop without an automounter.
bool ShouldMountForUser(const VolumeFacts& volume);

// The rows for the drive list, sorted by mount point: every mount that may be the camera's card
// whose size can be read and is at most 32 x 2^30 bytes, keyed by its mount point and shown as
// the mount point followed by its description. Only those mounts are queried.
std::vector<DriveRow> ScanMountRows(const std::vector<MountFacts>& mounts, VolumeQueries& queries);

// Where TIMESET.TXT goes on a mount: at the root of its file system.
std::wstring TimeSetPathOfMount(std::wstring_view mountPoint);

// Which mounts may be the card, as the monitor's signals come: a desktop's monitor tells of one
// change with several signals (the volume, its mount, its drive, and much later the unmount of
// a card whose device has gone). Only a signal after which other mounts may be the card is a
// change of the drives; each further rescan would take the user's selection away, or count the
// camera switched off a second time.
class CardWatch {
public:
    explicit CardWatch(const std::vector<MountFacts>& mounts) : m_cards(CardsAmong(mounts)) {}

    // Whether `mounts`, the monitor's reading after a signal, changes which may be the card.
    bool Changed(const std::vector<MountFacts>& mounts);

private:
    static std::vector<std::wstring> CardsAmong(const std::vector<MountFacts>& mounts);

    std::vector<std::wstring> m_cards;  // their mount points, sorted
};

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
