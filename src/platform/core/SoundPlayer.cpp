/*
 * Forwards the clip to the current engine's audio, keeping no playback state.
 */
#include "platform/core/SoundPlayer.h"

#include "platform/core/Engine.h"

namespace marrowby {

void SoundPlayer::awake() {
    if (clip) Engine::current().audio().prepare(clip);
}

void SoundPlayer::play() {
    // Volume is read afresh on each call.
    Engine::current().audio().play(clip, volume);
}

} // namespace marrowby
