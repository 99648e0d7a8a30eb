#pragma once

#include <windows.h>

#include <mmsystem.h>

#include "windows/framework/SoundPort.h"

namespace kelvane::win32 {

// The countdown's sounds, played from the program's own WAVE resources by the system's
// PlaySound. The sound library is loaded at the first sound, not at start: the dialog shows no
// later for it, and a program that never counts down never loads it.
class SystemSounds final : public SoundPort {
public:
    explicit SystemSounds(HINSTANCE instance) : m_instance(instance) {}
    SystemSounds(const SystemSounds&) = delete;
    SystemSounds& operator=(const SystemSounds&) = delete;
    ~SystemSounds() override;

    void Play(Cue cue) override;

private:
    void Load();

    HINSTANCE m_instance;
    HMODULE m_library = nullptr;  // owned: winmm.dll, once a sound has been asked for
    decltype(&::PlaySoundW) m_playSound = nullptr;
    bool m_tried = false;  // loaded once; a system without it stays silent
};

}  // namespace kelvane::win32
