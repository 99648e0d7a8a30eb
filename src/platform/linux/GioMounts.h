#pragma once

#include <map>
#include <string>
#include <vector>

#include <giomm/volumemonitor.h>

#include "drives/MountFacts.h"

namespace kelvane::gio {

// The mounts of GIO's volume monitor, and the drive queries answered for a mount's folder:
// its label is the mount's name, its size and free space those of its file system.
class GioMounts final : public MountSource {
public:
    GioMounts();

    std::vector<MountFacts> Mounts() override;

    // Fires when a mount is added, removed or changed.
    sigc::signal<void()>& SignalChanged() { return m_changed; }

    std::optional<std::wstring> VolumeLabel(const std::wstring& rootPath) override;
    std::optional<Space> DiskSpace(const std::wstring& rootPath) override;

private:
    Glib::RefPtr<Gio::VolumeMonitor> m_monitor;
    std::map<std::wstring, std::wstring> m_names;  // by mount point
    sigc::signal<void()> m_changed;
};

}  // namespace kelvane::gio
