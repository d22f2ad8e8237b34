// Audio that plays nothing and records every sound that would have been heard, with the frame
// it started on, so tests can assert what was played and when.
#pragma once

#include "platform/core/Audio.h"

#include <string>
#include <vector>

namespace marrowby {

struct PlayedSound {
    std::string clip;
    int64_t frame = 0;       // Engine::frameCount() when it started
    bool positioned = false; // played at a point (else by a sound player)
    Vec3 position;
    float volume = 1;
};

class HeadlessAudio : public Audio {
public:
    void prepare(const AudioClip& clip) override { prepared_.push_back(clip.name); }

    const std::vector<PlayedSound>& played() const { return played_; }
    // Names of the clips played, in order.
    std::vector<std::string> playedNames() const;
    const std::vector<std::string>& prepared() const { return prepared_; }
    void clear() { played_.clear(); }

protected:
    void playAt(const AudioClip& clip, Vec3 position, float volume) override;
    void playFlat(const AudioClip& clip, float volume) override;

private:
    std::vector<PlayedSound> played_;
    std::vector<std::string> prepared_;
};

} // namespace marrowby
