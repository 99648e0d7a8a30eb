/*
 * Filters the drive letters by existence, type and description, cheapest test first, so only
 * removable drives are described.
 */
#include "windows/drives/LetterScan.h"

#include "core/drives/DriveDescription.h"

namespace kelvane {

std::vector<std::wstring> ScanDriveRows(DriveQueries& drives) {
    static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int kFirstQueried = 2;  // floppy letters A: and B: are never the camera

    std::vector<std::wstring> rows;
    const std::uint32_t mask = drives.LogicalDrives();
    for (int index = kFirstQueried; index < 26; ++index) {
        // Mask 0x14 has bits 2 and 4 set: C: and E: go on. A failed query gives 0, hence no rows.
        if ((mask & (std::uint32_t{1} << index)) == 0) continue;

        const std::wstring letter{kAlphabet[index], L':'};
        // The queries take the root, "E:\"; the row text takes the bare "E:".
        const std::wstring root = letter + L'\\';
        if (drives.DriveType(root) != DriveQueries::kRemovable) continue;

        int tooLarge = 0;
        const std::wstring description = DescribeDrive(drives, root, tooLarge);
        if (description.empty() || tooLarge) continue;

        rows.push_back(DriveRowText(letter, description));
    }
    return rows;
}

}  // namespace kelvane
