/*
 * Turns the scanned row texts into keyed rows, and a row's key back into the path of its file.
 */
#include "windows/drives/LetterDrives.h"

#include "windows/drives/LetterRows.h"
#include "windows/drives/LetterScan.h"

namespace kelvane {

std::vector<DriveRow> LetterDrives::ScanRows() {
    std::vector<DriveRow> rows;
    for (std::wstring& text : ScanDriveRows(m_queries)) {
        // Copied out first, since the text is moved into the row next.
        std::wstring letter = DriveLetterOfRow(text);
        rows.push_back({std::move(letter), std::move(text)});
    }
    return rows;
}

std::wstring LetterDrives::TimeSetPath(const std::wstring& key) const { return TimeSetPathOnLetter(key); }

}  // namespace kelvane
