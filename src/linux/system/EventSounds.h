#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include <giomm/settings.h>

#include "core/presenter/MainView.h"

typedef struct _GSoundContext GSoundContext;

namespace kelvane::gsound {

// The countdown's sounds as the desktop plays its event sounds: through GSound (libcanberra) to
// the sound server, asynchronously. Nothing plays, and nothing is said, without a sound server,
// or while the desktop's event sounds are switched off.
class EventSounds {
public:
    // `folder` holds tick.wav and zero.wav.
    explicit EventSounds(std::string folder) : m_folder(std::move(folder)) {}
    ~EventSounds();
    EventSounds(const EventSounds&) = delete;
    EventSounds& operator=(const EventSounds&) = delete;

    // Connects to the sound server and hands it the sounds, on a thread of its own: neither the
    // window nor a tick waits for it. Once, when the window has shown.
    void Open();
    // Nothing until Open has connected.
    void Play(Cue cue);

private:
    bool Wanted() const;

    std::string m_folder;
    GSoundContext* m_context = nullptr;  // owned; none where GSound could not make one
    Glib::RefPtr<Gio::Settings> m_desktop;  // org.gnome.desktop.sound, where that schema is installed
    std::thread m_opening;
    std::atomic<bool> m_ready = false;  // connected: until then a sound is left out rather than waited for
};

}  // namespace kelvane::gsound
