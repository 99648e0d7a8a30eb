#include "windows/win32/SystemSounds.h"

#include <string>

#include "res/resource.h"

namespace kelvane::win32 {

SystemSounds::~SystemSounds() {
    if (!m_library) return;
    // Nothing plays on once the program ends.
    m_playSound(nullptr, nullptr, 0);
    ::FreeLibrary(m_library);
}

void SystemSounds::Play(Cue cue) {
    if (!m_tried) Load();
    if (!m_playSound) return;
    const int id = cue == Cue::Zero ? IDR_SOUND_ZERO : IDR_SOUND_TICK;
    // Returns at once; a new sound ends the one before it. Without a sound device nothing plays,
    // and SND_NODEFAULT keeps the system's own sound out of it.
    m_playSound(MAKEINTRESOURCEW(id), m_instance, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

void SystemSounds::Load() {
    m_tried = true;
    // From the system folder only, never a winmm.dll beside the program.
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = ::GetSystemDirectoryW(path.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    path.resize(length);
    path += L"\\winmm.dll";
    m_library = ::LoadLibraryW(path.c_str());
    if (!m_library) return;
    m_playSound = reinterpret_cast<decltype(&::PlaySoundW)>(
        reinterpret_cast<void*>(::GetProcAddress(m_library, "PlaySoundW")));
    if (m_playSound) return;
    ::FreeLibrary(m_library);
    m_library = nullptr;
}

}  // namespace kelvane::win32
