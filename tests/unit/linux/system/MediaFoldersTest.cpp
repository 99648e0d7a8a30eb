/*
 * Checks which mount folders count as lying inside /media or /run/media, with near misses such as
 * the bare folder and names that merely begin alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "linux/system/MediaFolders.h"

namespace kelvane::posix {
namespace {

TEST(MediaFolders, OnlyFoldersInsideTheSystemsMediaFolders) {
    const struct {
        const wchar_t* folder;
        bool inside;
    } cases[] = {
        {L"/media/root/CARD", true},
        {L"/media/anna/My Card", true},
        {L"/run/media/anna/CARD", true},
        {L"/media/", false},            // the media folder itself
        {L"/run/media/", false},
        {L"/mediacentre/CARD", false},  // only named like it
        {L"/run/mediacard", false},
        {L"/boot/efi", false},
        {L"/home/anna/card", false},
        {L"", false},
    };
    // A narrow stream cannot print wide text, so the length identifies the failing case; it
    // differs for every row, 7 for "/media/" for instance.
    for (const auto& c : cases) EXPECT_EQ(InMediaFolder(c.folder), c.inside) << std::wstring(c.folder).size();
}

}  // namespace
}  // namespace kelvane::posix
