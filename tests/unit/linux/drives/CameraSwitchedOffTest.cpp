#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/presenter/KelvanePresenter.h"
#include "linux/drives/MountDrives.h"
#include "tests/fakes/FakeSystem.h"
#include "tests/fakes/FakeView.h"
#include "tests/fakes/UserTexts.h"

namespace kelvane::testing {
namespace {

const std::wstring kCamera = L"/media/anna/CAMERA";

// A desktop's volume monitor (udisks): the camera's card is a drive, a volume on it and a mount
// of the volume. When the camera is switched off, each of them learns it with a signal of its
// own, in an order the monitor does not promise.
class DesktopMonitor : public MountSource {
public:
    enum Signal { VolumeLosesDrive, MountLosesVolume, DriveDisconnected, VolumeRemoved, MountRemoved };

    void Apply(Signal signal) {
        switch (signal) {
            case VolumeLosesDrive: m_volumeOnDrive = false; break;
            case MountLosesVolume: m_mountOnVolume = false; break;
            case DriveDisconnected: m_driveConnected = false; break;
            case VolumeRemoved: m_volumeThere = false; break;
            case MountRemoved: m_mountThere = false; break;
        }
    }

    // The mount stays until the system unmounts it; it is on the drive as long as every link
    // from it to the drive holds.
    std::vector<MountFacts> Mounts() override {
        if (!m_mountThere) return {};
        const bool onDrive = m_mountOnVolume && m_volumeThere && m_volumeOnDrive && m_driveConnected;
        MountFacts camera{kCamera, onDrive, onDrive, onDrive};
        camera.monitorKnowsDrives = true;
        return {camera};
    }
    std::optional<std::wstring> VolumeLabel(const std::wstring&) override { return L"CAMERA"; }
    std::optional<Space> DiskSpace(const std::wstring&) override { return Space{1ULL << 20, 64ULL << 20, 1ULL << 20}; }

private:
    bool m_driveConnected = true;
    bool m_volumeOnDrive = true;
    bool m_volumeThere = true;
    bool m_mountOnVolume = true;
    bool m_mountThere = true;
};

// The program on the desktop monitor, its countdown running for the camera's card.
struct CountingOnCamera {
    CountingOnCamera() {
        presenter.Open();
        presenter.Shown();
        view.selected = 0;
        presenter.ListClicked();
        presenter.Write();
    }

    FakeSystem system;
    DesktopMonitor monitor;
    MountDrives drives{monitor};
    FakeView view;
    CKelvanePresenter presenter{view, WorkflowServices{system.clock, system.calendar, drives, system.files}};
    CardWatch watch{monitor.Mounts()};
};

// Measured on udisks with gvfs: all within a millisecond, volume-changed (its drive gone),
// mount-changed (no volume, no drive), drive-disconnected, volume-removed; mount-removed only
// once the system unmounts the card. Every order of them must end the same way.
TEST(CameraSwitchedOff, InEveryOrderOfTheMonitorsSignalsTheCountGoesOnBesideStepFourToTheSuccess) {
    std::array<DesktopMonitor::Signal, 5> order{DesktopMonitor::VolumeLosesDrive, DesktopMonitor::MountLosesVolume,
                                                DesktopMonitor::DriveDisconnected, DesktopMonitor::VolumeRemoved,
                                                DesktopMonitor::MountRemoved};
    int orders = 0;
    do {
        SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2] << order[3] << order[4]);
        CountingOnCamera program;
        auto& [system, monitor, drives, view, presenter, watch] = program;
        ASSERT_EQ(system.files.contents[kCamera + L"/TIMESET.TXT"], "2024-05-01 12:31:00");
        ASSERT_EQ(view.ShownStep(), WorkflowState::Countdown);

        for (const DesktopMonitor::Signal signal : order) {
            monitor.Apply(signal);
            if (watch.Changed(monitor.Mounts())) presenter.DrivesChanged();
            EXPECT_NE(view.ShownStep(), WorkflowState::SelectDrive) << "after signal " << signal;
            EXPECT_TRUE(view.tick.has_value()) << "after signal " << signal;
        }
        EXPECT_EQ(view.ShownStep(), WorkflowState::Disconnected);
        EXPECT_TRUE(view.look.step4Bold);
        EXPECT_EQ(view.look.box, BoxPlace::BesideStep4);

        while (view.messages.empty() && view.tick) {
            system.clock.Advance(*view.tick);
            presenter.Tick();
        }
        EXPECT_EQ(view.messages, std::vector<std::wstring>{kSuccessMessage});
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 120);
}

// The first signal that unties the mount from its drive is the moment the camera went; the
// signals after it change nothing the list shows.
TEST(CameraSwitchedOff, TheFirstSignalThatUntiesTheMountIsTheOnlyChange) {
    CountingOnCamera program;
    auto& [system, monitor, drives, view, presenter, watch] = program;
    monitor.Apply(DesktopMonitor::MountLosesVolume);
    ASSERT_TRUE(watch.Changed(monitor.Mounts()));
    presenter.DrivesChanged();
    EXPECT_EQ(view.ShownStep(), WorkflowState::Disconnected);
    EXPECT_TRUE(view.rows.empty());
    for (const auto later : {DesktopMonitor::DriveDisconnected, DesktopMonitor::VolumeRemoved, DesktopMonitor::MountRemoved}) {
        monitor.Apply(later);
        EXPECT_FALSE(watch.Changed(monitor.Mounts())) << later;
    }
}

TEST(CardWatch, ACardComingOrGoingIsAChangeOtherMountsAreNot) {
    MountFacts card{L"/media/anna/CARD", true, true, true};
    MountFacts disk{L"/media/anna/DATA", true, false, false};
    CardWatch watch({disk});
    EXPECT_TRUE(watch.Changed({disk, card}));
    EXPECT_FALSE(watch.Changed({card, disk}));  // the monitor's order is no change
    EXPECT_FALSE(watch.Changed({card}));        // nor a disk that cannot be the card
    MountFacts shrunk = card;
    shrunk.mediaRemovable = false;
    EXPECT_FALSE(watch.Changed({shrunk}));  // still a card
    EXPECT_TRUE(watch.Changed({}));
}

}  // namespace
}  // namespace kelvane::testing
