#include "linux/system/GioMounts.h"

#include <algorithm>
#include <string_view>

#include <giomm/drive.h>
#include <giomm/file.h>
#include <giomm/fileinfo.h>
#include <giomm/themedicon.h>
#include <giomm/volume.h>
#include <glibmm/error.h>
#include <glibmm/main.h>

#include "linux/drives/MountDrives.h"
#include "linux/system/GlibUtf8.h"
#include "linux/system/MediaFolders.h"

namespace kelvane::gio {

namespace {
constexpr char kSize[] = "filesystem::size";
constexpr char kFree[] = "filesystem::free";
// Long enough for a desktop's own automounter to come first.
constexpr unsigned kMountForUserAfterSeconds = 2;
// A desktop's monitor tells of one change with a burst of signals, some of which show a card
// half made (a mount without its volume while udisks mounts it): the mounts are read once the
// burst is over.
constexpr unsigned kBurstMs = 100;

// A CD, DVD or Blu-ray drive: a SCSI CD-ROM device, which the system draws as an optical drive.
bool IsOptical(const Glib::RefPtr<Gio::Drive>& drive) {
    if (std::string_view(drive->get_identifier("unix-device")).starts_with("/dev/sr")) return true;
    if (const auto icon = std::dynamic_pointer_cast<Gio::ThemedIcon>(drive->get_icon())) {
        for (const Glib::ustring& name : icon->get_names()) {
            if (name.find("optical") != Glib::ustring::npos) return true;
        }
    }
    return false;
}

bool IsRemovable(const Glib::RefPtr<Gio::Drive>& drive) {
    return drive && (drive->is_removable() || drive->is_media_removable());
}

// GIO's plain monitor shows the system's mounts as they are, each without volume or drive; a
// desktop's monitor (gvfs over udisks) ties each to the volume and drive it is on.
bool ShownByAPlainMonitor(const Glib::RefPtr<Gio::Mount>& mount) {
    return std::string_view(G_OBJECT_TYPE_NAME(mount->gobj())) == "GUnixMount";
}

VolumeFacts FactsOf(const Glib::RefPtr<Gio::Volume>& volume) {
    VolumeFacts facts;
    facts.mounted = static_cast<bool>(volume->get_mount());
    facts.canMount = volume->can_mount();
    facts.shouldAutomount = volume->should_automount();
    if (const Glib::RefPtr<Gio::Drive> drive = volume->get_drive()) {
        facts.onRemovableDrive = IsRemovable(drive);
        facts.optical = IsOptical(drive);
    }
    return facts;
}
}  // namespace

GioMounts::GioMounts() = default;

// The monitor is asked for at the first reading, once the window has drawn: GIO's first call asks
// gvfs over D-Bus (and may start its monitor) before it answers.
void GioMounts::Start() {
    m_monitor = Gio::VolumeMonitor::get();
    m_cards.emplace(Read().facts);
    const auto changed = [this](const auto&) { OnMonitorChanged(); };
    m_connections = {
        m_monitor->signal_mount_added().connect(changed),
        m_monitor->signal_mount_removed().connect(changed),
        m_monitor->signal_mount_changed().connect(changed),
        m_monitor->signal_volume_removed().connect(changed),
        m_monitor->signal_volume_changed().connect(changed),
        m_monitor->signal_drive_disconnected().connect(changed),
        m_monitor->signal_drive_changed().connect(changed),
        m_monitor->signal_volume_added().connect([this](const Glib::RefPtr<Gio::Volume>& volume) {
            MountForUserLater(volume);
            OnMonitorChanged();
        }),
    };
    for (const Glib::RefPtr<Gio::Volume>& volume : m_monitor->get_volumes()) MountForUserLater(volume);
}

GioMounts::~GioMounts() {
    m_pendingCheck.disconnect();
    for (sigc::connection& connection : m_connections) connection.disconnect();
}

// A mount without a local folder (a network share) or whose folder is no UTF-8 name cannot be
// written through a path and is left out. Shadowed mounts are the same file system shown again.
GioMounts::Reading GioMounts::Read() const {
    Reading reading;
    for (const Glib::RefPtr<Gio::Mount>& mount : m_monitor->get_mounts()) {
        if (!mount || mount->is_shadowed()) continue;
        const Glib::RefPtr<Gio::File> root = mount->get_root();
        const auto folder = root ? glib::FromUtf8(root->get_path()) : std::nullopt;
        if (!folder || folder->empty()) continue;

        MountFacts facts;
        facts.mountPoint = *folder;
        facts.monitorKnowsDrives = !ShownByAPlainMonitor(mount);
        facts.inMediaFolder = posix::InMediaFolder(*folder);
        if (const Glib::RefPtr<Gio::Drive> drive = mount->get_drive()) {
            facts.hasDrive = true;
            facts.driveRemovable = drive->is_removable();
            facts.mediaRemovable = drive->is_media_removable();
            facts.optical = IsOptical(drive);
        }
        // A volume's name is made up where it has no label ("64 MB Volume"); only its label is one.
        const Glib::RefPtr<Gio::Volume> volume = mount->get_volume();
        const std::string label = volume ? volume->get_identifier("label") : std::string(mount->get_name());
        reading.labels[facts.mountPoint] = glib::FromUtf8(label).value_or(std::wstring{});
        reading.facts.push_back(std::move(facts));
    }
    std::sort(reading.facts.begin(), reading.facts.end(),
              [](const MountFacts& a, const MountFacts& b) { return a.mountPoint < b.mountPoint; });
    return reading;
}

std::vector<MountFacts> GioMounts::Mounts() {
    if (!m_monitor) Start();
    Reading reading = Read();
    m_labels = std::move(reading.labels);
    return reading.facts;
}

void GioMounts::OnMonitorChanged() {
    if (m_pendingCheck.connected()) return;
    m_pendingCheck = Glib::signal_timeout().connect(
        [this] {
            if (m_cards->Changed(Read().facts)) m_changed.emit();
            return false;
        },
        kBurstMs);
}

// Refused mounts (no rights outside a login session, a damaged card) leave the card unlisted,
// as a file manager would leave it unmounted.
void GioMounts::MountForUserLater(const Glib::RefPtr<Gio::Volume>& volume) {
    if (!volume || !ShouldMountForUser(FactsOf(volume))) return;
    // A timeout that has run is done with: over a long session cards come and go.
    std::erase_if(m_connections, [](const sigc::connection& connection) { return !connection.connected(); });
    m_connections.push_back(Glib::signal_timeout().connect_seconds(
        [this, volume] {
            if (!ShouldMountForUser(FactsOf(volume))) return false;
            const Glib::RefPtr<Gio::MountOperation> questions =
                m_questions ? m_questions() : Gio::MountOperation::create();
            volume->mount(questions, [volume](Glib::RefPtr<Gio::AsyncResult>& result) {
                try {
                    volume->mount_finish(result);
                } catch (const Glib::Error&) {
                }
            });
            return false;
        },
        kMountForUserAfterSeconds));
}

std::optional<std::wstring> GioMounts::VolumeLabel(const std::wstring& rootPath) {
    const auto found = m_labels.find(rootPath);
    if (found == m_labels.end()) return std::nullopt;
    return found->second;
}

std::optional<VolumeQueries::Space> GioMounts::DiskSpace(const std::wstring& rootPath) {
    try {
        const auto info = Gio::File::create_for_path(glib::ToUtf8(rootPath))
                              ->query_filesystem_info(std::string(kSize) + "," + kFree);
        if (!info || !info->has_attribute(kSize) || !info->has_attribute(kFree)) return std::nullopt;
        const std::uint64_t free = info->get_attribute_uint64(kFree);
        return Space{free, info->get_attribute_uint64(kSize), free};
    } catch (const Glib::Error&) {
        return std::nullopt;
    }
}

}  // namespace kelvane::gio
