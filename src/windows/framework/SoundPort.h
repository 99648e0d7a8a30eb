#pragma once

#include "core/presenter/MainView.h"

namespace kelvane {

// The sounds of the countdown's last seconds, through the system's sound output. Play returns at
// once, whether or not the sound can be heard: without a sound device it is silently nothing.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    virtual void Play(Cue cue) = 0;
};

}  // namespace kelvane
