#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/clockfile/CivilCalendar.h"
#include "core/clockfile/TimeSetFile.h"
#include "linux/drives/MountDrives.h"
#include "linux/system/PosixFiles.h"
#include "linux/system/GlibUtf8.h"
#include "tests/unit/core/clockfile/CalendarTimeTesting.h"

namespace kelvane {
namespace {

using testing::At;

// A fresh folder, removed with what it holds at the end. Its name is not ASCII, as a card's
// label may not be.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-Kärte-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempFolder() {
        if (!m_path.empty()) std::filesystem::remove_all(m_path);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class PosixWriter : public ::testing::Test {
protected:
    // Where the window writes on a card mounted at `folder`.
    static std::wstring FileOn(const std::string& folder) {
        return TimeSetPathOfMount(glib::FromUtf8(folder).value());
    }
    TimeSetOutcome WriteOn(const std::string& folder) { return WriteTimeSet(files, target, FileOn(folder)); }

    ClockTarget target = ComputeClockTarget(At(2024, 5, 1, 12, 30, 10, 250), CivilCalendar{});
    posix::PosixFiles files;
    TempFolder card;
};

TEST_F(PosixWriter, WritesTheNineteenBytesOverALongerFile) {
    ASSERT_FALSE(card.Path().empty());
    Put(card.Path() + "/TIMESET.TXT", "an older and much longer content of the file");
    EXPECT_EQ(WriteOn(card.Path()), TimeSetOutcome::Written);
    EXPECT_EQ(Read(card.Path() + "/TIMESET.TXT"), "2024-05-01 12:31:00");
}

// While the file is open, a second open is refused and empties nothing; once closed, it opens.
TEST_F(PosixWriter, AnOpenFileIsSharedWithNobody) {
    ASSERT_FALSE(card.Path().empty());
    const std::wstring path = FileOn(card.Path());
    auto first = files.CreateForWriting(path);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->Write("2024-05-01"));
    EXPECT_FALSE(files.CreateForWriting(path));
    EXPECT_EQ(Read(card.Path() + "/TIMESET.TXT"), "2024-05-01");
    EXPECT_TRUE(first->Close());
    EXPECT_TRUE(files.CreateForWriting(path));
}

TEST_F(PosixWriter, CardThatIsGoneCannotBeCreated) {
    ASSERT_FALSE(card.Path().empty());
    EXPECT_EQ(WriteOn(card.Path() + "/unmounted"), TimeSetOutcome::CannotCreate);
}

// A name the system would read otherwise is refused, and nothing is made at what it would read.
TEST_F(PosixWriter, NameThatIsNoFileNameCannotBeCreated) {
    ASSERT_FALSE(card.Path().empty());
    const std::wstring folder = glib::FromUtf8(card.Path()).value();
    const std::wstring cutShort = folder + L"/TIMESET.TXT" + std::wstring(1, L'\0') + L".old";
    const std::wstring lone = folder + L"/TIMESET" + std::wstring(1, static_cast<wchar_t>(0xD800)) + L".TXT";
    for (const std::wstring& path : {cutShort, lone}) EXPECT_FALSE(files.CreateForWriting(path));
    EXPECT_TRUE(std::filesystem::is_empty(card.Path()));
}

// A small real file system of its own, mounted on a fresh folder; only root may mount.
class SmallCard : public PosixWriter {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a card needs root";
        ASSERT_FALSE(card.Path().empty());
        if (::mount("tmpfs", card.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            if (errno == EPERM) GTEST_SKIP() << "this machine lets no one mount";
            FAIL() << "mount: " << std::strerror(errno);
        }
        m_mounted = true;
    }
    void TearDown() override {
        if (m_mounted) ::umount2(card.Path().c_str(), MNT_DETACH);
    }

    void MakeReadOnly() {
        ASSERT_EQ(::mount(nullptr, card.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }

    // Fills the card to its last block.
    void Fill() {
        std::ofstream filler(card.Path() + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    bool m_mounted = false;
};

TEST_F(SmallCard, WriteProtectedCardCannotBeCreatedAndKeepsItsFile) {
    Put(card.Path() + "/TIMESET.TXT", "2020-01-01 00:00:00");
    MakeReadOnly();
    EXPECT_EQ(WriteOn(card.Path()), TimeSetOutcome::CannotCreate);
    EXPECT_EQ(Read(card.Path() + "/TIMESET.TXT"), "2020-01-01 00:00:00");
}

TEST_F(SmallCard, FullCardCannotBeWritten) {
    Fill();
    EXPECT_EQ(WriteOn(card.Path()), TimeSetOutcome::CannotWrite);
}

TEST_F(SmallCard, CardWithRoomGetsTheLine) {
    EXPECT_EQ(WriteOn(card.Path()), TimeSetOutcome::Written);
    EXPECT_EQ(Read(card.Path() + "/TIMESET.TXT"), "2024-05-01 12:31:00");
}

// ---- what someone else may have left at TIMESET.TXT

// One entry of a folder as lstat sees it, links not followed: its kind, its bytes (a plain
// file's content, a link's target), its number of names and its time of change.
struct Entry {
    mode_t kind = 0;
    std::string bytes;
    nlink_t names = 0;
    std::int64_t changedAt = 0;
    bool operator==(const Entry&) const = default;
};

// Everything under `folder`, by path. Only plain files are read, so no pipe is waited on.
std::map<std::string, Entry> Snapshot(const std::string& folder) {
    std::map<std::string, Entry> entries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = item.path().string();
        struct stat facts {};
        if (::lstat(path.c_str(), &facts) != 0) continue;
        Entry entry{facts.st_mode & S_IFMT, {}, facts.st_nlink,
                    facts.st_mtim.tv_sec * 1'000'000'000LL + facts.st_mtim.tv_nsec};
        if (S_ISREG(facts.st_mode)) entry.bytes = Read(path);
        if (S_ISLNK(facts.st_mode)) entry.bytes = std::filesystem::read_symlink(path).string();
        entries[path] = entry;
    }
    return entries;
}

std::vector<std::string> Changed(const std::map<std::string, Entry>& before,
                                 const std::map<std::string, Entry>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, entry] : before) {
        const auto found = after.find(path);
        if (found == after.end() || !(found->second == entry)) changed.push_back(path);
    }
    for (const auto& [path, entry] : after) {
        if (!before.count(path)) changed.push_back(path);
    }
    return changed;
}

// Where a hostile entry is made: the card, a folder of the user's outside it, and the reading
// end of a pipe when a case keeps one open.
struct Scene {
    std::string card;
    std::string home;
    int reader = -1;
    std::string File() const { return card + "/TIMESET.TXT"; }
};

struct HostileCase {
    const char* name;
    bool needsDevices;  // only root makes device nodes, on a file system that allows them
    void (*make)(Scene&);
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

const std::string kUserFile = "export PATH=\"$HOME/bin:$PATH\"\n";

const HostileCase kHostileCases[] = {
    {"LinkToAFileOutsideTheCard", false,
     [](Scene& s) {
         Put(s.home + "/.bashrc", kUserFile);
         std::filesystem::create_symlink(s.home + "/.bashrc", s.File());
     }},
    {"LinkToNowhere", false,
     [](Scene& s) { std::filesystem::create_symlink(s.home + "/made-through-the-card", s.File()); }},
    {"LinkToAFileOnTheCard", false,
     [](Scene& s) {
         Put(s.card + "/VID00001.AVI", "a video");
         std::filesystem::create_symlink("VID00001.AVI", s.File());
     }},
    {"SecondNameOfAFileOnTheCard", false,
     [](Scene& s) {
         Put(s.card + "/VID00001.AVI", "a video");
         std::filesystem::create_hard_link(s.card + "/VID00001.AVI", s.File());
     }},
    {"PipeNobodyReads", false, [](Scene& s) { ASSERT_EQ(::mkfifo(s.File().c_str(), 0644), 0) << std::strerror(errno); }},
    {"PipeThatIsRead", false,
     [](Scene& s) {
         ASSERT_EQ(::mkfifo(s.File().c_str(), 0644), 0) << std::strerror(errno);
         s.reader = ::open(s.File().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         ASSERT_GE(s.reader, 0) << std::strerror(errno);
     }},
    {"Folder", false,
     [](Scene& s) {
         std::filesystem::create_directory(s.File());
         Put(s.File() + "/KEEP.TXT", "a folder's file");
     }},
    {"DeviceLikeDevNull", true,
     [](Scene& s) {
         ASSERT_EQ(::mknod(s.File().c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << std::strerror(errno);
     }},
};

// A card with something other than a plain file of its own at TIMESET.TXT. As root the card is
// a small file system of its own, which allows device nodes; otherwise a plain folder.
class HostileEntry : public PosixWriter, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(card.Path().empty());
        ASSERT_FALSE(home.Path().empty());
        if (::geteuid() == 0 && ::mount("tmpfs", card.Path().c_str(), "tmpfs", 0, "size=64k") == 0) m_mounted = true;
        if (GetParam().needsDevices && !m_mounted) GTEST_SKIP() << "device nodes need root and a card of its own";
        scene = Scene{card.Path(), home.Path()};
        GetParam().make(scene);
    }
    void TearDown() override {
        if (scene.reader >= 0) ::close(scene.reader);
        if (m_mounted) ::umount2(card.Path().c_str(), MNT_DETACH);
    }

    // Writes in a thread of its own. A write that waits (for a pipe's reader) is released
    // after a while by opening the pipe for reading, so that the test reports it instead of
    // hanging; `waited` tells.
    TimeSetOutcome WriteWithoutHanging(bool& waited) {
        std::packaged_task<TimeSetOutcome()> task([this] { return WriteOn(card.Path()); });
        std::future<TimeSetOutcome> outcome = task.get_future();
        std::thread writer(std::move(task));
        waited = outcome.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
        const int release = waited ? ::open(scene.File().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        writer.join();
        if (release >= 0) ::close(release);
        return outcome.get();
    }

    TempFolder home;
    Scene scene;

private:
    bool m_mounted = false;
};

TEST_P(HostileEntry, CannotBeCreatedAndNothingChanges) {
    const auto cardBefore = Snapshot(card.Path());
    const auto homeBefore = Snapshot(home.Path());
    bool waited = false;
    EXPECT_EQ(WriteWithoutHanging(waited), TimeSetOutcome::CannotCreate);
    EXPECT_FALSE(waited) << "the write waited for the entry";
    EXPECT_EQ(Changed(cardBefore, Snapshot(card.Path())), std::vector<std::string>{});
    EXPECT_EQ(Changed(homeBefore, Snapshot(home.Path())), std::vector<std::string>{});
    if (scene.reader >= 0) {
        char byte = 0;
        EXPECT_LE(::read(scene.reader, &byte, 1), 0) << "bytes went into the pipe";
    }
}

INSTANTIATE_TEST_SUITE_P(AtTimeSet, HostileEntry, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvane
