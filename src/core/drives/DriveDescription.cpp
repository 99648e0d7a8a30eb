#include "core/drives/DriveDescription.h"

#include "core/drives/ByteSize.h"

namespace kelvane {

std::wstring DescribeDrive(VolumeQueries& drives, std::wstring rootPath, int& bTooLarge) {
    std::wstring labelPart;
    if (const auto label = drives.VolumeLabel(rootPath); label && !label->empty()) {
        labelPart = L"(" + *label + L")";
    }

    const auto space = drives.DiskSpace(rootPath);
    if (!space) return {};

    const std::wstring sizeText = FormatByteSize(space->totalBytes);
    bTooLarge = space->totalBytes > kLargestCardBytes ? 1 : 0;
    const std::wstring freeText = FormatByteSize(space->totalFreeBytes);
    return labelPart + L"  Size of disk = " + sizeText + L", Free space available = " + freeText;
}

}  // namespace kelvane
