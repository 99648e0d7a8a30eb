#pragma once

#include <string>
#include <vector>

#include "platform/DriveQueries.h"

namespace kelvane {

// What the volume monitor tells of one mounted file system, before anything on it is read.
struct MountFacts {
    std::wstring mountPoint;  // the local folder of its root; empty when it has none
    bool hasDrive = false;    // the monitor knows the drive it is on
    bool driveRemovable = false;
    bool mediaRemovable = false;
};

// The mounts a volume monitor shows, and what their folders answer.
class MountSource : public VolumeQueries {
public:
    // The mounts shown now; the labels answered afterwards are those of this reading.
    virtual std::vector<MountFacts> Mounts() = 0;
};

}  // namespace kelvane
