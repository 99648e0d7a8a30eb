#pragma once

#include <string_view>

namespace kelvane::posix {

// Whether `folder` lies inside one of the folders where Linux systems mount removable media for
// their users: /media/<user>/<label> (udisks on Debian and Ubuntu, and a root's mounts by hand)
// or /run/media/<user>/<label> (udisks on Fedora and Arch).
bool InMediaFolder(std::wstring_view folder);

}  // namespace kelvane::posix
