// The Windows layer calls each of these system functions in one place only: every message box
// goes through the one message-box service, and every font, device context and selection is
// made and given back by its owner, never by hand at a call site.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// Files under src/windows that call `function`, relative to that folder.
std::set<std::string> FilesCalling(const std::string& function) {
    const fs::path root = fs::path(KELVANE_SOURCE_DIR) / "src" / "windows";
    const std::regex call("\\b" + function + "\\s*\\(");
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (std::regex_search(text.str(), call)) files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

TEST(SystemCallSites, EachCallLivesInItsOneOwner) {
    const struct {
        const char* function;
        std::set<std::string> files;
    } cases[] = {
        {"MessageBoxW", {"win32/SystemMessageBox.cpp"}},
        {"CreateFontIndirectW", {"win32/SystemFonts.cpp"}},
        {"DeleteObject", {"win32/SystemFonts.cpp"}},
        {"CreateCompatibleDC", {"win32/UniqueHandle.h"}},
        {"DeleteDC", {"win32/UniqueHandle.h"}},
        {"SelectObject", {"win32/UniqueHandle.h"}},
        {"EndPaint", {"win32/PaintContext.h"}},
    };
    for (const auto& [function, files] : cases) EXPECT_EQ(FilesCalling(function), files) << function;
}

}  // namespace
}  // namespace kelvane
