/*
 * Finds a data folder through the link Linux keeps to the running executable.
 */
#include "linux/system/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace kelvane::posix {

std::string DataFolder(const std::string& fromProgramFolder, const std::string& installed) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return installed;
    // Worked out on the text alone: from /usr/bin, "../share/kelvane/sounds" gives
    // /usr/share/kelvane/sounds, whether it exists or not.
    return (program.parent_path() / fromProgramFolder).lexically_normal().string();
}

}  // namespace kelvane::posix
