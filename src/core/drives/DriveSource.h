#pragma once

#include <string>
#include <vector>

namespace kelvane {

// One row of the drive list: the drive it names and the text the user reads. The key is a
// letter on Windows and a mount point on Linux; the hint row has none.
struct DriveRow {
    std::wstring key;
    std::wstring text;

    friend bool operator==(const DriveRow&, const DriveRow&) = default;
};

// Where the drives come from, and where TIMESET.TXT goes on one of them.
class DriveSource {
public:
    virtual ~DriveSource() = default;
    // The drives that may be the camera's card, in the order the list shows them.
    virtual std::vector<DriveRow> ScanRows() = 0;
    virtual std::wstring TimeSetPath(const std::wstring& key) const = 0;
};

}  // namespace kelvane
