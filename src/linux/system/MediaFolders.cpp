/*
 * Judges a path by its text alone, without asking the file system.
 */
#include "linux/system/MediaFolders.h"

namespace kelvane::posix {

namespace {
bool IsInside(std::wstring_view folder, std::wstring_view parent) {
    // The strict size test leaves out the parent itself: "/media/" is not inside "/media/".
    return folder.size() > parent.size() && folder.starts_with(parent);
}
}  // namespace

bool InMediaFolder(std::wstring_view folder) {
    return IsInside(folder, L"/media/") || IsInside(folder, L"/run/media/");
}

}  // namespace kelvane::posix
