#pragma once

#include <string>

namespace kelvane::posix {

// A folder of the program's data at the same path relative to the folder of the running program
// (`fromProgramFolder`, such as "../share/kelvane/sounds"), so that a run from the build tree
// finds the build's files and an installed program those of its own prefix, wherever that is;
// `installed` where the program cannot tell its own path.
std::string DataFolder(const std::string& fromProgramFolder, const std::string& installed);

}  // namespace kelvane::posix
