/*
 * Turns play requests into entries of played_, stamped with the frame count of the engine found at
 * that moment, or 0 when there is none. Positioned and flat sounds share one list, so their
 * relative order is kept.
 */
#include "platform/headless/HeadlessAudio.h"

#include "platform/core/Engine.h"

namespace marrowby {

namespace {
int64_t currentFrame() {
    Engine* e = Engine::find();
    return e ? e->frameCount() : 0;
}
} // namespace

std::vector<std::string> HeadlessAudio::playedNames() const {
    std::vector<std::string> out;
    for (const auto& p : played_) out.push_back(p.clip);
    return out;
}

void HeadlessAudio::playAt(const AudioClip& clip, Vec3 position, float volume) {
    played_.push_back({clip.name, currentFrame(), true, position, volume});
}

void HeadlessAudio::playFlat(const AudioClip& clip, float volume) {
    played_.push_back({clip.name, currentFrame(), false, {}, volume});
}

} // namespace marrowby
