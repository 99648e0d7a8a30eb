#include "linux/system/EventSounds.h"

#include <gsound.h>

#include <giomm/settingsschemasource.h>

namespace kelvane::gsound {

namespace {

constexpr const char* kDesktopSounds = "org.gnome.desktop.sound";

struct Sound {
    const char* eventId;  // the name the sound server keeps it by
    const char* file;
};

Sound SoundOf(Cue cue) {
    return cue == Cue::Zero ? Sound{"org.kelvane.Kelvane.countdown-zero", "zero.wav"}
                            : Sound{"org.kelvane.Kelvane.countdown-tick", "tick.wav"};
}

}  // namespace

void EventSounds::Open() {
    if (m_context) return;
    const auto schemas = Gio::SettingsSchemaSource::get_default();
    if (schemas && schemas->lookup(kDesktopSounds, true)) m_desktop = Gio::Settings::create(kDesktopSounds);

    m_context = gsound_context_new(nullptr, nullptr);
    if (!m_context) return;
    // The sound server only: libcanberra's other outputs would go to the sound card directly, and
    // ALSA says on standard error that there is none.
    if (!gsound_context_set_driver(m_context, "pulse", nullptr)) {
        g_object_unref(m_context);
        m_context = nullptr;
        return;
    }
    m_opening = std::thread([this, context = m_context, folder = m_folder] {
        if (!gsound_context_open(context, nullptr)) return;
        // Kept by the server, each sound starts without reading its file.
        for (const Cue cue : {Cue::Tick, Cue::Zero}) {
            const Sound sound = SoundOf(cue);
            const std::string path = folder + "/" + sound.file;
            gsound_context_cache(context, nullptr, GSOUND_ATTR_EVENT_ID, sound.eventId, GSOUND_ATTR_MEDIA_FILENAME,
                                 path.c_str(), nullptr);
        }
        m_ready = true;
    });
}

EventSounds::~EventSounds() {
    if (m_opening.joinable()) m_opening.join();
    // The connection goes with it; a sound that has begun ends by itself.
    if (m_context) g_object_unref(m_context);
}

bool EventSounds::Wanted() const { return m_ready && (!m_desktop || m_desktop->get_boolean("event-sounds")); }

void EventSounds::Play(Cue cue) {
    if (!Wanted()) return;
    const Sound sound = SoundOf(cue);
    const std::string path = m_folder + "/" + sound.file;
    // Returns at once; the server plays the sound it keeps, or the file where it keeps none.
    gsound_context_play_simple(m_context, nullptr, nullptr, GSOUND_ATTR_EVENT_ID, sound.eventId,
                               GSOUND_ATTR_MEDIA_FILENAME, path.c_str(), GSOUND_ATTR_MEDIA_ROLE, "event",
                               nullptr);
}

}  // namespace kelvane::gsound
