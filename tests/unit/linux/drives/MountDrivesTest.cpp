/*
 * Checks which mounts and volumes are taken for the card, how they are listed, and where its file
 * goes, with no real device involved. A fake monitor is filled with mounts and passed to
 * ScanMountRows twice over: as the list of facts and as the object that answers label and size
 * queries. It logs those queries, so a test can also tell that a mount was left alone. The rules
 * for mounting a volume and for building the file's path need no monitor and are tested as plain
 * functions over tables of cases.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "linux/drives/MountDrives.h"

namespace kelvane {
namespace {

using Space = VolumeQueries::Space;

constexpr std::uint64_t kMiB = 1ULL << 20;
// 64 bits wide, so that products such as 32 * kGiB = 34,359,738,368 do not overflow.
constexpr std::uint64_t kGiB = 1ULL << 30;

// What a volume monitor would show: each mount's facts, and the label and space its folder
// answers; every folder the scan queries is recorded.
class FakeMonitor : public MountSource {
public:
    struct Mount {
        MountFacts facts;
        std::wstring label;
        std::optional<Space> space;
    };

    // The subscript copies the mount point as the key before the assignment moves the mount, so
    // the key is intact. A second mount at the same point replaces the first.
    void Add(Mount mount) { m_mounts[mount.facts.mountPoint] = std::move(mount); }

    // Hands out the facts alone; a label or a size has to be asked for by folder, which leaves a
    // trace in `queried`.
    std::vector<MountFacts> Mounts() override {
        std::vector<MountFacts> facts;
        for (const auto& [folder, mount] : m_mounts) facts.push_back(mount.facts);
        std::reverse(facts.begin(), facts.end());  // not in folder order, as a monitor may list them
        return facts;
    }

    // Logs the folder before looking it up, so that a query for an unknown folder is seen too. An
    // unnamed volume answers an empty string, an unknown folder nullopt.
    std::optional<std::wstring> VolumeLabel(const std::wstring& folder) override {
        queried.push_back(folder);
        const auto found = m_mounts.find(folder);
        return found == m_mounts.end() ? std::nullopt : std::optional(found->second.label);
    }
    // nullopt has two sources here: a folder that was not added, or a mount added without a space,
    // which plays a size that cannot be read.
    std::optional<Space> DiskSpace(const std::wstring& folder) override {
        queried.push_back(folder);
        const auto found = m_mounts.find(folder);
        return found == m_mounts.end() ? std::nullopt : found->second.space;
    }

    std::vector<std::wstring> queried;

private:
    std::map<std::wstring, Mount> m_mounts;
};

// The values are positional, so swapping the two removable flags would still compile. Facts not
// given here keep their defaults until a wrapper below sets them.
MountFacts OnDrive(std::wstring folder, bool driveRemovable, bool mediaRemovable) {
    return {std::move(folder), true, driveRemovable, mediaRemovable};
}
MountFacts WithoutDrive(std::wstring folder) { return {std::move(folder), false, false, false}; }
// In a folder where the system mounts removable media for its users (/media/<user>/...).
MountFacts InMediaFolder(MountFacts facts) {
    // Works on its own copy and returns it, which lets the wrappers nest, as in
    // OnDesktop(InMediaFolder(WithoutDrive(...))).
    facts.inMediaFolder = true;
    return facts;
}
// As the udisks monitor of a desktop shows it, which ties mounts to their volumes and drives.
MountFacts OnDesktop(MountFacts facts) {
    // This flag turns the verdict on a mount without a drive: in a media folder it is listed as
    // the card, but not once the monitor is known to tie mounts to drives.
    facts.monitorKnowsDrives = true;
    return facts;
}
MountFacts Optical(MountFacts facts) {
    facts.optical = true;
    return facts;
}
// Takes the total first, whereas Space holds it in the middle; the free size fills both places
// around it.
Space Disk(std::uint64_t total, std::uint64_t free) { return {free, total, free}; }

struct MountCase {
    const char* name;
    MountFacts facts;
    std::optional<Space> space;
    bool listed;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const MountCase& c, std::ostream* os) { *os << c.name; }
};

class MountFilter : public ::testing::TestWithParam<MountCase> {};

TEST_P(MountFilter, ListsOnlyMountsThatMayBeTheCard) {
    const MountCase& c = GetParam();
    FakeMonitor monitor;
    monitor.Add({c.facts, L"CARD", c.space});

    const std::vector<DriveRow> rows = ScanMountRows(monitor.Mounts(), monitor);

    if (c.listed) {
        // ASSERT, not EXPECT: it leaves the test before rows[0] is read from an empty list.
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].key, c.facts.mountPoint);
        EXPECT_TRUE(rows[0].text.starts_with(c.facts.mountPoint + L" (CARD)  Size of disk = ")) << rows[0].text;
    } else {
        // A mount can drop out by its facts or by its size. MayBeCard sees the facts alone, so a
        // disk refused for its size may have been queried, and the check below lets that pass.
        EXPECT_TRUE(rows.empty());
    }
    // A mount that cannot be the card is never read: it may be a share that hangs.
    if (!MayBeCard(c.facts)) EXPECT_TRUE(monitor.queried.empty());
}

// The size limit is inclusive: exactly 32 GiB is listed, 4096 bytes more is not. The names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    MountsAUserCanMeet, MountFilter,
    ::testing::Values(
        MountCase{"UsbCardReader", OnDrive(L"/media/anna/CARD", true, false), Disk(64 * kMiB, 60 * kMiB), true},
        MountCase{"CardInBuiltInReader", OnDrive(L"/run/media/anna/CARD", false, true), Disk(2 * kGiB, kGiB), true},
        MountCase{"CardWithoutDriveUnderMedia", InMediaFolder(WithoutDrive(L"/media/root/CARD")), Disk(64 * kMiB, 64 * kMiB), true},
        MountCase{"CardWithoutDriveUnderRunMedia", InMediaFolder(WithoutDrive(L"/run/media/anna/CARD")), Disk(8 * kGiB, kGiB), true},
        MountCase{"InternalDiskUnderMedia", OnDrive(L"/media/anna/DATA", false, false), Disk(4 * kGiB, kGiB), false},
        MountCase{"SystemMountWithoutDrive", WithoutDrive(L"/boot/efi"), Disk(512 * kMiB, 400 * kMiB), false},
        MountCase{"UserMountInHomeFolder", WithoutDrive(L"/home/anna/card"), Disk(64 * kMiB, 64 * kMiB), false},
        MountCase{"NetworkShareWithoutFolder", OnDrive(L"", true, true), Disk(64 * kMiB, kMiB), false},
        MountCase{"UsbDiskOf40GiB", OnDrive(L"/media/anna/BACKUP", true, false), Disk(40 * kGiB, kGiB), false},
        MountCase{"CardOfExactly32GiB", OnDrive(L"/media/anna/CARD", true, true), Disk(32 * kGiB, kGiB), true},
        MountCase{"CardJustOver32GiB", InMediaFolder(WithoutDrive(L"/media/anna/CARD")), Disk(32 * kGiB + 4096, kGiB), false},
        MountCase{"SizeCannotBeRead", OnDrive(L"/media/anna/CARD", true, false), std::nullopt, false},
        MountCase{"CardOnADesktop", OnDesktop(OnDrive(L"/media/anna/CARD", true, true)), Disk(64 * kMiB, kMiB), true},
        MountCase{"CardWhoseDeviceHasGone", OnDesktop(InMediaFolder(WithoutDrive(L"/media/anna/CARD"))), Disk(64 * kMiB, kMiB),
                  false},
        MountCase{"ShareOnADesktop", OnDesktop(InMediaFolder(WithoutDrive(L"/run/media/anna/smb-share"))), Disk(kGiB, kMiB), false},
        MountCase{"DvdInUsbDrive", Optical(OnDrive(L"/media/anna/HOLIDAY", true, true)), Disk(4 * kGiB, 0), false},
        MountCase{"CdInBuiltInDriveOnADesktop", OnDesktop(Optical(OnDrive(L"/media/anna/AUDIO", false, true))),
                  Disk(700 * kMiB, 0), false}),
    [](const ::testing::TestParamInfo<MountCase>& info) { return std::string(info.param.name); });

TEST(MountRows, RowIsTheMountPointThenTheDescription) {
    FakeMonitor monitor;
    monitor.Add({InMediaFolder(WithoutDrive(L"/media/root/My Card")), L"My Card", Disk(64 * kMiB, 60 * kMiB)});
    monitor.Add({InMediaFolder(WithoutDrive(L"/media/root/UNNAMED")), L"", Disk(2 * kGiB, 512 * kMiB)});
    // Sizes count in steps of 1024, so 2 * kGiB reads 2.00 GB while 512 * kMiB stays in MB. An
    // empty label drops the parentheses but keeps the space before them, hence three spaces after
    // UNNAMED.
    EXPECT_EQ(ScanMountRows(monitor.Mounts(), monitor),
              (std::vector<DriveRow>{
                  {L"/media/root/My Card",
                   L"/media/root/My Card (My Card)  Size of disk = 64.00 MB, Free space available = 60.00 MB"},
                  {L"/media/root/UNNAMED", L"/media/root/UNNAMED   Size of disk = 2.00 GB, Free space available = 512.00 MB"},
              }));
}

TEST(MountRows, TwoCardsAreSortedByMountPointWhateverTheMonitorsOrder) {
    FakeMonitor monitor;
    monitor.Add({InMediaFolder(WithoutDrive(L"/run/media/anna/A")), L"A", Disk(64 * kMiB, kMiB)});
    monitor.Add({OnDrive(L"/media/anna/Z", true, false), L"Z", Disk(64 * kMiB, kMiB)});
    // A fixed disk that sorts between B and Z, to show that dropping a row leaves the others in
    // order.
    monitor.Add({OnDrive(L"/media/anna/M", false, false), L"M", Disk(64 * kMiB, kMiB)});
    monitor.Add({InMediaFolder(WithoutDrive(L"/media/anna/B")), L"B", Disk(64 * kMiB, kMiB)});

    std::vector<std::wstring> order;
    for (const DriveRow& row : ScanMountRows(monitor.Mounts(), monitor)) order.push_back(row.key);
    // The fake lists A, Z, M, B. Sorting goes by the whole path, not the label, so A under /run
    // comes last.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"/media/anna/B", L"/media/anna/Z", L"/run/media/anna/A"}));
}

struct VolumeCase {
    const char* name;
    VolumeFacts facts;
    bool mounted;

    friend void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }
};

class MountForUser : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MountForUser, OnlyAnUnmountedCardTheSystemMeansForTheUser) {
    EXPECT_EQ(ShouldMountForUser(GetParam().facts), GetParam().mounted);
}

// Each refused case differs from CardLeftUnmounted in one flag, so each condition is shown to
// decide by itself. Flags left out rely on their defaults in VolumeFacts.
INSTANTIATE_TEST_SUITE_P(
    Volumes, MountForUser,
    ::testing::Values(
        VolumeCase{"CardLeftUnmounted", {.canMount = true, .shouldAutomount = true, .onRemovableDrive = true}, true},
        VolumeCase{"AlreadyMounted",
                   {.mounted = true, .canMount = true, .shouldAutomount = true, .onRemovableDrive = true}, false},
        VolumeCase{"CannotBeMounted", {.shouldAutomount = true, .onRemovableDrive = true}, false},
        VolumeCase{"NotMeantForTheUser", {.canMount = true, .onRemovableDrive = true}, false},
        VolumeCase{"InternalDisk", {.canMount = true, .shouldAutomount = true}, false},
        VolumeCase{"OpticalDisc",
                   {.canMount = true, .shouldAutomount = true, .onRemovableDrive = true, .optical = true}, false}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

struct PathCase {
    std::wstring mountPoint;
    std::wstring path;
};

class TimeSetPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(TimeSetPath, FileStandsAtTheRootOfTheMount) {
    EXPECT_EQ(TimeSetPathOfMount(GetParam().mountPoint), GetParam().path);
}

// The slash is added only where the mount point does not end in one: "/" gives "/TIMESET.TXT", not
// "//TIMESET.TXT".
INSTANTIATE_TEST_SUITE_P(Mounts, TimeSetPath,
                         ::testing::Values(PathCase{L"/media/root/CARD", L"/media/root/CARD/TIMESET.TXT"},
                                           PathCase{L"/media/root/CARD/", L"/media/root/CARD/TIMESET.TXT"},
                                           PathCase{L"/", L"/TIMESET.TXT"}));

}  // namespace
}  // namespace kelvane
