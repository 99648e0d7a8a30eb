/*
 * Writes the time file through the real POSIX file layer and reads it back from disk. PosixWriter
 * works in a plain temporary folder, while SmallCard mounts a tiny file system over that folder to
 * get a write-protected or a full card. The tests share one fixed clock target, so a successful
 * write gives the same line in each of them. Setting up a mount needs root, and those tests are
 * skipped without it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

#include "clockfile/CivilCalendar.h"
#include "clockfile/TimeSetFile.h"
#include "drives/MountDrives.h"
#include "platform/linux/PosixFiles.h"
#include "platform/linux/Utf8.h"
#include "tests/unit/clockfile/CalendarTimeTesting.h"

namespace kelvane {
namespace {

using testing::At;

// A fresh folder, removed with what it holds at the end. Its name is not ASCII, as a card's
// label may not be.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X in place, so it needs a buffer it may change. On failure the
        // path stays empty, which the tests check before they use it.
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

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the test goes on.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class PosixWriter : public ::testing::Test {
protected:
    // Where the window writes on a card mounted at `folder`.
    static std::wstring FileOn(const std::string& folder) {
        return TimeSetPathOfMount(posix::FromUtf8(folder).value());
    }
    TimeSetOutcome WriteOn(const std::string& folder) { return WriteTimeSet(files, target, FileOn(folder)); }

    // From 12:30:10.250 the target is the full minute 12:31:00, the time expected in the written
    // line.
    ClockTarget target = ComputeClockTarget(At(2024, 5, 1, 12, 30, 10, 250), CivilCalendar{});
    posix::PosixFiles files;
    TempFolder card;
};

TEST_F(PosixWriter, WritesTheNineteenBytesOverALongerFile) {
    ASSERT_FALSE(card.Path().empty());
    // The old content is longer than the new line, so a write that did not truncate would leave
    // its tail behind.
    Put(card.Path() + "/TIMESET.TXT", "an older and much longer content of the file");
    EXPECT_EQ(WriteOn(card.Path()), TimeSetOutcome::Written);
    EXPECT_EQ(Read(card.Path() + "/TIMESET.TXT"), "2024-05-01 12:31:00");
}

TEST_F(PosixWriter, CardThatIsGoneCannotBeCreated) {
    ASSERT_FALSE(card.Path().empty());
    EXPECT_EQ(WriteOn(card.Path() + "/unmounted"), TimeSetOutcome::CannotCreate);
}

// A small real file system of its own, mounted on a fresh folder; only root may mount.
class SmallCard : public PosixWriter {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a card needs root";
        ASSERT_FALSE(card.Path().empty());
        if (::mount("tmpfs", card.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            // Even root can be refused here, for example in a container without the right to
            // mount.
            if (errno == EPERM) GTEST_SKIP() << "this machine lets no one mount";
            FAIL() << "mount: " << std::strerror(errno);
        }
        m_mounted = true;
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped or failed, hence the flag. It also runs before the
        // fixture's members are destroyed, so the card is unmounted before TempFolder removes the
        // folder.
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
        // Flushing after each block makes a full card show up at once as a failed stream, which
        // ends the loop. With 64k of room, at most 16 blocks of 4096 bytes fit.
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
    // tmpfs counts files apart from data blocks, so the file can still be created on a full card
    // and only writing its bytes fails.
    EXPECT_EQ(WriteOn(card.Path()), TimeSetOutcome::CannotWrite);
}

TEST_F(SmallCard, CardWithRoomGetsTheLine) {
    EXPECT_EQ(WriteOn(card.Path()), TimeSetOutcome::Written);
    EXPECT_EQ(Read(card.Path() + "/TIMESET.TXT"), "2024-05-01 12:31:00");
}

}  // namespace
}  // namespace kelvane
