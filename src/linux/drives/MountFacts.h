#pragma once

#include <string>
#include <vector>

#include "core/ports/VolumeQueries.h"

namespace kelvane {

// What the volume monitor tells of one mounted file system, before anything on it is read.
struct MountFacts {
    std::wstring mountPoint;  // the local folder of its root; empty when it has none
    bool hasDrive = false;    // the monitor knows the drive it is on
    bool driveRemovable = false;
    bool mediaRemovable = false;
    bool optical = false;      // the drive reads CDs, DVDs or Blu-ray discs
    // The monitor ties mounts to volumes and drives, as a desktop's (udisks) does, rather than
    // only listing the system's mounts.
    bool monitorKnowsDrives = false;
    // Its folder lies in one where the system mounts removable media for its users.
    bool inMediaFolder = false;

    friend bool operator==(const MountFacts&, const MountFacts&) = default;
};

// What the volume monitor tells of a volume: a file system that can be mounted.
struct VolumeFacts {
    bool mounted = false;
    bool canMount = false;
    bool shouldAutomount = false;  // the system means it to be mounted for the user
    bool onRemovableDrive = false;  // its drive is removable or has removable media
    bool optical = false;
};

// The mounts a volume monitor shows, and what their folders answer.
class MountSource : public VolumeQueries {
public:
    // The mounts shown now; the labels answered afterwards are those of this reading.
    virtual std::vector<MountFacts> Mounts() = 0;
};

}  // namespace kelvane
