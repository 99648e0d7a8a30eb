/*
 * Applies one test, MayBeCard, both to the rows of the drive list and to the set CardWatch
 * compares, so mounts that cannot be listed never count as a change.
 */
#include "linux/drives/MountDrives.h"

#include <algorithm>

#include "core/drives/DriveDescription.h"

namespace kelvane {

bool MayBeCard(const MountFacts& mount) {
    if (mount.mountPoint.empty() || mount.optical) return false;
    if (mount.hasDrive) return mount.driveRemovable || mount.mediaRemovable;
    if (mount.monitorKnowsDrives) return false;
    return mount.inMediaFolder;
}

// GioMounts asks this before its delay and again after it, so a volume mounted in the meantime is
// left alone.
bool ShouldMountForUser(const VolumeFacts& volume) {
    return !volume.mounted && volume.canMount && volume.shouldAutomount && volume.onRemovableDrive &&
           !volume.optical;
}

std::vector<DriveRow> ScanMountRows(const std::vector<MountFacts>& mounts, VolumeQueries& queries) {
    std::vector<DriveRow> rows;
    for (const MountFacts& mount : mounts) {
        if (!MayBeCard(mount)) continue;
        int tooLarge = 0;
        const std::wstring description = DescribeDrive(queries, mount.mountPoint, tooLarge);
        if (description.empty() || tooLarge) continue;
        rows.push_back({mount.mountPoint, DriveRowText(mount.mountPoint, description)});
    }
    std::sort(rows.begin(), rows.end(), [](const DriveRow& a, const DriveRow& b) { return a.key < b.key; });
    return rows;
}

std::vector<std::wstring> CardWatch::CardsAmong(const std::vector<MountFacts>& mounts) {
    std::vector<std::wstring> cards;
    for (const MountFacts& mount : mounts) {
        if (MayBeCard(mount)) cards.push_back(mount.mountPoint);
    }
    // Sorted because Changed compares element by element: the same mounts read in another order
    // must stay equal.
    std::sort(cards.begin(), cards.end());
    return cards;
}

bool CardWatch::Changed(const std::vector<MountFacts>& mounts) {
    std::vector<std::wstring> cards = CardsAmong(mounts);
    if (cards == m_cards) return false;
    // The new set becomes the baseline, so a repeated signal with the same cards answers false.
    m_cards = std::move(cards);
    return true;
}

std::wstring TimeSetPathOfMount(std::wstring_view mountPoint) {
    std::wstring path(mountPoint);
    // "/media/CARD" gains a slash, while "/" keeps its own and gives "/TIMESET.TXT".
    if (!path.ends_with(L'/')) path += L'/';
    return path + L"TIMESET.TXT";
}

}  // namespace kelvane
