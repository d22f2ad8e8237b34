/*
 * Drops empty clips and all playback while muted, and passes the rest to the backend's playAt or
 * playFlat.
 */
#include "platform/core/Audio.h"

namespace marrowby {

void Audio::playClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
    if (!clip || muted_) return;
    playAt(clip, position, volume);
}

void Audio::play(const AudioClip& clip, float volume) {
    if (!clip || muted_) return;
    playFlat(clip, volume);
}

} // namespace marrowby
