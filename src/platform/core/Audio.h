// Sound output: clips (named sound resources) played once at a point in the world, and clips
// prepared ahead for sound players (SoundPlayer). A muted Audio plays nothing. Reached through
// Engine::current().audio(); the backend decides how a clip's name becomes sound.
#pragma once

#include "platform/core/Math.h"

#include <string>

namespace marrowby {

// A sound resource by name; an empty name is no clip.
struct AudioClip {
    std::string name;

    AudioClip() = default;
    AudioClip(std::string n) : name(std::move(n)) {}
    AudioClip(const char* n) : name(n) {}
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

class Audio {
public:
    virtual ~Audio() = default;

    // Plays clip once, positioned at a world point. Nothing for no clip or while muted.
    void playClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);
    // Plays a prepared clip once, not positioned (what a SoundPlayer does).
    void play(const AudioClip& clip, float volume = 1);
    // Loads clip ahead of its first play.
    virtual void prepare(const AudioClip& clip) = 0;

    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

protected:
    virtual void playAt(const AudioClip& clip, Vec3 position, float volume) = 0;
    virtual void playFlat(const AudioClip& clip, float volume) = 0;

private:
    bool muted_ = false;
};

} // namespace marrowby
