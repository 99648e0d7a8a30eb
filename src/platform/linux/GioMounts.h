#pragma once

#include <map>
#include <string>
#include <vector>

#include <giomm/volumemonitor.h>

#include "platform/DriveQueries.h"
#include "platform/linux/MountFacts.h"

namespace kelvane::gio {

// The mounts of GIO's volume monitor, and the drive queries answered for a mount's folder:
// its label is the mount's name, its size and free space those of its file system.
class GioMounts final : public DriveQueries {
public:
    GioMounts();

    // The mounts the monitor shows now; the labels answered below are those of this reading.
    std::vector<MountFacts> Mounts();

    // Fires when a mount is added, removed or changed.
    sigc::signal<void()>& SignalChanged() { return m_changed; }

    // There are no drive letters or drive types here: mounts are judged by their facts.
    std::uint32_t LogicalDrives() override { return 0; }
    unsigned DriveType(const std::wstring& /*rootPath*/) override { return 0; }
    std::optional<std::wstring> VolumeLabel(const std::wstring& rootPath) override;
    std::optional<Space> DiskSpace(const std::wstring& rootPath) override;

private:
    Glib::RefPtr<Gio::VolumeMonitor> m_monitor;
    std::map<std::wstring, std::wstring> m_names;  // by mount point
    sigc::signal<void()> m_changed;
};

}  // namespace kelvane::gio
