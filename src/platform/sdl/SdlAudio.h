// Sound through SDL2_mixer: clips are sound resources (WAV bytes by name) decoded once and kept
// for the run; one-shots at a point are quieter the farther they are from the listener and
// panned towards their side, prepared clips play flat. Sixteen sounds can overlap; the oldest
// is cut when a seventeenth starts.
// Without an audio device (or with SDL_AUDIODRIVER naming none that works) the game runs
// silently: one log line says so (what the sound system prints meanwhile is held back from the
// terminal and only counted there) and every play does nothing. A missing or undecodable clip is
// logged once and plays as nothing.
#pragma once

#include "platform/core/Audio.h"

#include <map>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace marrowby {

class Resources;

class SdlAudio : public Audio {
public:
    static constexpr int CHANNELS = 16;

    // Where sounds are heard from, and how loudness falls with distance: full volume within
    // minDistance world units, then minDistance / distance. Pan reaches its widest (maxPan)
    // panDistance units to either side.
    struct Listener {
        Vec3 position{0, 0, -10};
        float minDistance = 10;
        float panDistance = 5;
        float maxPan = 0.6f;
    };

    // Opens the default audio device (SDL's audio subsystem is started here and stopped by the
    // destructor).
    explicit SdlAudio(const Resources& resources);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when there is no device: everything then plays silently.
    bool available() const { return open_; }
    Listener listener;

    // Volume (0..1) of a one-shot at position for a listener.
    static float gainAt(const Listener& l, Vec3 position, float volume);
    // Pan of a one-shot: -1 fully left ... 1 fully right.
    static float panAt(const Listener& l, Vec3 position);

    void prepare(const AudioClip& clip) override;
    // Sounds playing now.
    int playing() const;
    // Sounds started since the audio opened.
    int started() const { return started_; }
    // Stops every sound.
    void stopAll();

protected:
    void playAt(const AudioClip& clip, Vec3 position, float volume) override;
    void playFlat(const AudioClip& clip, float volume) override;

private:
    Mix_Chunk* chunk(const std::string& name);
    void start(Mix_Chunk* c, float gain, float pan);

    const Resources& resources_;
    bool subsystem_ = false;
    bool open_ = false;
    int started_ = 0;
    // Null for a clip that could not be had (already logged).
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
};

} // namespace marrowby
