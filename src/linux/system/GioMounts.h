#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <giomm/mountoperation.h>
#include <giomm/volumemonitor.h>
#include <sigc++/connection.h>

#include "linux/drives/MountDrives.h"
#include "linux/drives/MountFacts.h"

namespace kelvane::gio {

// The mounts of GIO's volume monitor, and the drive queries answered for a mount's folder: its
// label is its volume's label (the folder's name where the monitor knows no volumes), its size
// and free space those of its file system. Cards that the desktop leaves unmounted are mounted
// for the user.
class GioMounts final : public MountSource {
public:
    // Asks the user whatever the system wants to know before it mounts a card.
    using Questions = std::function<Glib::RefPtr<Gio::MountOperation>()>;

    GioMounts();
    ~GioMounts() override;
    GioMounts(const GioMounts&) = delete;
    GioMounts& operator=(const GioMounts&) = delete;

    std::vector<MountFacts> Mounts() override;

    // Fires when the mounts the monitor shows, or what it tells of them, have changed.
    sigc::signal<void()>& SignalChanged() { return m_changed; }

    void SetQuestions(Questions questions) { m_questions = std::move(questions); }

    std::optional<std::wstring> VolumeLabel(const std::wstring& rootPath) override;
    std::optional<Space> DiskSpace(const std::wstring& rootPath) override;

private:
    struct Reading {
        std::vector<MountFacts> facts;
        std::map<std::wstring, std::wstring> labels;  // by mount point
    };
    void Start();
    Reading Read() const;
    void OnMonitorChanged();
    void MountForUserLater(const Glib::RefPtr<Gio::Volume>& volume);

    Glib::RefPtr<Gio::VolumeMonitor> m_monitor;
    std::map<std::wstring, std::wstring> m_labels;  // of the last reading, by mount point
    std::optional<CardWatch> m_cards;  // from the monitor's start
    sigc::connection m_pendingCheck;
    std::vector<sigc::connection> m_connections;
    Questions m_questions;
    sigc::signal<void()> m_changed;
};

}  // namespace kelvane::gio
