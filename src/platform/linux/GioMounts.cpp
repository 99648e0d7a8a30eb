/*
 * Lists the mounts that can be reached through a local path and answers questions about their
 * label and space. Mounts() also records each listed mount's name, and VolumeLabel() answers from
 * that record alone, so it knows nothing until Mounts() has run. DiskSpace() needs no record: it
 * asks the file system on each call. The monitor's three signals are passed on as one.
 */
#include "platform/linux/GioMounts.h"

#include <giomm/drive.h>
#include <giomm/file.h>
#include <giomm/fileinfo.h>
#include <glibmm/error.h>

#include "platform/linux/Utf8.h"

namespace kelvane::gio {

namespace {
constexpr char kSize[] = "filesystem::size";
constexpr char kFree[] = "filesystem::free";
}  // namespace

GioMounts::GioMounts() : m_monitor(Gio::VolumeMonitor::get()) {
    // The mount is dropped here, so a listener has to call Mounts() again to learn what changed.
    const auto changed = [this](const Glib::RefPtr<Gio::Mount>&) { m_changed.emit(); };
    m_monitor->signal_mount_added().connect(changed);
    m_monitor->signal_mount_removed().connect(changed);
    m_monitor->signal_mount_changed().connect(changed);
}

// A mount without a local folder (a network share) or whose folder is no UTF-8 name cannot be
// written through a path and is left out. Shadowed mounts are the same file system shown again.
std::vector<MountFacts> GioMounts::Mounts() {
    std::vector<MountFacts> mounts;
    // Rebuilt with the list, or a mount that has gone would keep its label.
    m_names.clear();
    for (const Glib::RefPtr<Gio::Mount>& mount : m_monitor->get_mounts()) {
        if (!mount || mount->is_shadowed()) continue;
        const Glib::RefPtr<Gio::File> root = mount->get_root();
        const auto folder = root ? posix::FromUtf8(root->get_path()) : std::nullopt;
        if (!folder || folder->empty()) continue;

        MountFacts facts;
        facts.mountPoint = *folder;
        // Without a known drive all three flags stay false.
        if (const Glib::RefPtr<Gio::Drive> drive = mount->get_drive()) {
            facts.hasDrive = true;
            facts.driveRemovable = drive->is_removable();
            facts.mediaRemovable = drive->is_media_removable();
        }
        // A name that can't be converted becomes an empty label, which still differs from the
        // nullopt of an unknown folder.
        m_names[facts.mountPoint] = posix::FromUtf8(mount->get_name()).value_or(std::wstring{});
        mounts.push_back(std::move(facts));
    }
    return mounts;
}

std::optional<std::wstring> GioMounts::VolumeLabel(const std::wstring& rootPath) {
    const auto found = m_names.find(rootPath);
    if (found == m_names.end()) return std::nullopt;
    return found->second;
}

std::optional<VolumeQueries::Space> GioMounts::DiskSpace(const std::wstring& rootPath) {
    try {
        const auto info = Gio::File::create_for_path(posix::ToUtf8(rootPath))
                              ->query_filesystem_info(std::string(kSize) + "," + kFree);
        if (!info || !info->has_attribute(kSize) || !info->has_attribute(kFree)) return std::nullopt;
        const std::uint64_t free = info->get_attribute_uint64(kFree);
        // The one free figure fills both free fields: size 8000 and free 3000 give {3000, 8000,
        // 3000}.
        return Space{free, info->get_attribute_uint64(kSize), free};
    } catch (const Glib::Error&) {
        return std::nullopt;
    }
}

}  // namespace kelvane::gio
