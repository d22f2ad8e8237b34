// A prepared sound player on an element: its clip is loaded when the component wakes, so
// play() starts without delay. Plays through Engine::current().audio().
#pragma once

#include "platform/core/Audio.h"
#include "platform/core/Component.h"

namespace marrowby {

class SoundPlayer : public Component {
public:
    AudioClip clip;
    float volume = 1;

    // Plays the clip once (nothing without a clip or while the audio is muted).
    void play();

protected:
    void awake() override;
};

} // namespace marrowby
