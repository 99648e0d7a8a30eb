#pragma once

#include <string>

namespace kelvane {

// What the volume monitor tells of one mounted file system, before anything on it is read.
struct MountFacts {
    std::wstring mountPoint;  // the local folder of its root; empty when it has none
    bool hasDrive = false;    // the monitor knows the drive it is on
    bool driveRemovable = false;
    bool mediaRemovable = false;
};

}  // namespace kelvane
