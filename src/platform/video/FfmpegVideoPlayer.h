// The desktop's video player: a worker thread opens the clip with ClipDecoder and decodes it,
// paced by the frames' own times while playing, handing each new picture to the main thread
// through one slot under a lock that is only held to move a pointer. The main thread never
// waits for decoding. A clip that cannot be opened is logged once and never becomes prepared.
// The worker stops and is joined when the player goes.
#pragma once

#include "platform/core/VideoPlayer.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace marrowby {

class FfmpegVideoPlayer : public VideoPlayer {
public:
    explicit FfmpegVideoPlayer(std::filesystem::path file);
    ~FfmpegVideoPlayer() override;

    void prepare() override;
    bool isPrepared() const override { return prepared_.load(); }
    bool hasFailed() const override { return failed_.load(); }
    void play() override;
    void stop() override;
    bool isPlaying() const override { return playing_.load(); }
    TexturePtr texture() override;

    // Frames decoded so far (for the benchmark and tests).
    int64_t framesDecoded() const { return decoded_.load(); }

private:
    void run();

    std::filesystem::path file_;
    std::thread worker_;
    std::mutex m_;
    std::condition_variable wake_;
    bool quit_ = false;    // under m_
    bool restart_ = false; // under m_: play from the first frame
    TexturePtr latest_;    // under m_: the newest picture not yet taken
    TexturePtr shown_;     // main thread only
    std::atomic<bool> prepared_{false};
    std::atomic<bool> playing_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int64_t> decoded_{0};
};

} // namespace marrowby
