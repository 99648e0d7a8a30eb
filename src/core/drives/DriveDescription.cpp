/*
 * Turns a volume's label and space into the text of a list row. The label is optional, but without
 * the space figures there is no description at all.
 */
#include "core/drives/DriveDescription.h"

#include "core/drives/ByteSize.h"
#include "core/texts/Catalogue.h"
#include "core/texts/WritingDirection.h"

namespace kelvane {

std::wstring DescribeDrive(VolumeQueries& drives, std::wstring rootPath, int& bTooLarge) {
    std::wstring labelPart;
    if (const auto label = drives.VolumeLabel(rootPath); label && !label->empty()) {
        labelPart = TextOf(TextId::DriveLabel, {{L"label", *label}});
    }

    const auto space = drives.DiskSpace(rootPath);
    if (!space) return {};

    const std::wstring sizeText = LeftToRightRun(FormatByteSize(space->totalBytes));
    // Strictly greater: a disk of exactly 34,359,738,368 bytes still gives 0, one byte more gives
    // 1.
    bTooLarge = space->totalBytes > kLargestCardBytes ? 1 : 0;
    const std::wstring freeText = LeftToRightRun(FormatByteSize(space->totalFreeBytes));
    return labelPart + L"  " + TextOf(TextId::DriveSpace, {{L"size", sizeText}, {L"free", freeText}});
}

std::wstring DriveRowText(std::wstring_view drive, std::wstring_view description) {
    return LeftToRightStart(drive).append(1, L' ').append(description);
}

}  // namespace kelvane
