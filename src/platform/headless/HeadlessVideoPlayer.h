// A video player for tests: nothing is decoded; the test says when the clip is prepared or has
// failed and which picture is the current one, and reads what the game asked for.
#pragma once

#include "platform/core/VideoPlayer.h"

namespace marrowby {

class HeadlessVideoPlayer : public VideoPlayer {
public:
    // ---- what the test sets ----
    bool prepared = false;
    bool failed = false;
    TexturePtr picture;

    // ---- what the game asked ----
    int prepares = 0;
    int plays = 0;
    int stops = 0;

    void prepare() override { ++prepares; }
    bool isPrepared() const override { return prepared; }
    bool hasFailed() const override { return failed; }
    void play() override {
        ++plays;
        playing_ = true;
    }
    void stop() override {
        ++stops;
        playing_ = false;
    }
    bool isPlaying() const override { return playing_; }
    TexturePtr texture() override { return picture; }

private:
    bool playing_ = false;
};

} // namespace marrowby
