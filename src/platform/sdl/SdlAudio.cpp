/*
 * Plays named clips through SDL_mixer. playAt() and playFlat() get a decoded clip from chunk(),
 * work out gain and pan, and leave the choice of channel to start(); prepare() fills the same
 * cache ahead of time. open_ is set once in the constructor and guards the paths into the mixer,
 * so without a device no clip is even loaded.
 */
#include "platform/sdl/SdlAudio.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/sdl/StderrCapture.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace marrowby {

namespace {

// How many lines the sound system printed, for the log line that stands in for them.
std::string printed(const std::string& text) {
    int lines = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        // Blank lines do not count. A newline is not among the skipped characters, so the search
        // stops at the line's end at the latest: "a", a blank line and "b" give 2.
        if (text.find_first_not_of(" \t\r", at) < std::min(end, text.size())) ++lines;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (lines == 0) return "";
    return "; " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           " from the sound system held back";
}

} // namespace

SdlAudio::SdlAudio(const Resources& resources) : resources_(resources) {
    // Without a sound card the system's sound library prints a screenful of its own errors
    // while SDL looks for a device; they stay off the terminal and the log says it once.
    std::string error;
    std::string held;
    {
        StderrCapture quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
        } else {
            subsystem_ = true;
            if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
                error = Mix_GetError();
            else
                open_ = true;
        }
        held = printed(quiet.text());
    }
    if (!open_) {
        Log::line("AUDIO: NO SOUND DEVICE (" + error + "); PLAYING SILENTLY" + held);
        return;
    }
    if (!held.empty()) Log::line("AUDIO: OPENED" + held);
    Mix_AllocateChannels(CHANNELS);
}

// Sounds stop before their chunks are freed, and chunks are freed before the mixer closes. The
// subsystem has its own flag because it may have started although the device did not open.
SdlAudio::~SdlAudio() {
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

float SdlAudio::gainAt(const Listener& l, Vec3 position, float volume) {
    const float d = (position - l.position).length();
    // With minDistance 10, a sound 40 away at volume 0.8 gets 0.25 * 0.8 = 0.2.
    float g = d <= l.minDistance || d <= 0 ? 1.0f : l.minDistance / d;
    return std::clamp(g * volume, 0.0f, 1.0f);
}

float SdlAudio::panAt(const Listener& l, Vec3 position) {
    if (l.panDistance <= 0) return 0;
    // Only x counts. With the default listener, 2.5 units to the right is half of panDistance, so
    // the pan is 0.5 * 0.6 = 0.3.
    const float side = (position.x - l.position.x) / l.panDistance;
    return std::clamp(side, -1.0f, 1.0f) * std::clamp(l.maxPan, 0.0f, 1.0f);
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    auto bytes = resources_.Load(name);
    if (!bytes) {
        Log::line("SOUND NOT FOUND: " + name);
    } else {
        // The stream reads straight from bytes, which must outlive the decoding. The 1 makes the
        // mixer close the stream, even on failure.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!c) Log::line("SOUND NOT READABLE: " + name + " (" + Mix_GetError() + ")");
    }
    // A null is stored too, so a bad clip is not loaded or logged again.
    chunks_.emplace(name, c);
    return c;
}

void SdlAudio::prepare(const AudioClip& clip) {
    if (!open_ || !clip) return;
    chunk(clip.name);
}

void SdlAudio::start(Mix_Chunk* c, float gain, float pan) {
    // An inaudible sound takes no channel, so it cannot cut off another one.
    if (!c || gain <= 0) return;
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch < 0) {
        // Every channel is busy: the sound that has played longest gives way.
        int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            ch = Mix_PlayChannel(oldest, c, 0);
        }
    }
    if (ch < 0) return;
    // A channel keeps the volume of its previous sound, so it is set again on every start.
    Mix_Volume(ch, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    // Panning only lowers the far side: pan 0.6 gives left 102 and right 255, and pan 0 leaves
    // both at 255.
    const int left = static_cast<int>(std::lround(255 * std::min(1.0f, 1 - pan)));
    const int right = static_cast<int>(std::lround(255 * std::min(1.0f, 1 + pan)));
    Mix_SetPanning(ch, static_cast<Uint8>(left), static_cast<Uint8>(right));
    ++started_;
}

void SdlAudio::playAt(const AudioClip& clip, Vec3 position, float volume) {
    if (!open_) return;
    start(chunk(clip.name), gainAt(listener, position, volume), panAt(listener, position));
}

void SdlAudio::playFlat(const AudioClip& clip, float volume) {
    if (!open_) return;
    start(chunk(clip.name), std::clamp(volume, 0.0f, 1.0f), 0);
}

int SdlAudio::playing() const {
    return open_ ? Mix_Playing(-1) : 0;
}

void SdlAudio::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

} // namespace marrowby
