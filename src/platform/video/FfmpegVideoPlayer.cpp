/*
 * Decodes the clip on a worker thread and leaves each picture in latest_, where texture() collects
 * it. The first picture is published before any play() takes effect, so a prepared player has
 * something to show. After that the worker sleeps until playing_ is set, then repeats decode, wait
 * until due, publish. m_ guards quit_, restart_ and latest_.
 */
#include "platform/video/FfmpegVideoPlayer.h"

#include "platform/core/Log.h"
#include "platform/video/ClipDecoder.h"

#include <chrono>

namespace marrowby {

FfmpegVideoPlayer::FfmpegVideoPlayer(std::filesystem::path file) : file_(std::move(file)) {}

FfmpegVideoPlayer::~FfmpegVideoPlayer() {
    {
        // Setting quit_ under the lock keeps the worker from missing the notify between its test
        // and its sleep.
        std::lock_guard lock(m_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void FfmpegVideoPlayer::prepare() {
    // worker_ stays joinable after run() has returned, so a clip that failed is not tried again.
    if (worker_.joinable() || failed_) return;
    worker_ = std::thread([this] { run(); });
}

void FfmpegVideoPlayer::play() {
    prepare();
    {
        std::lock_guard lock(m_);
        restart_ = true;
    }
    playing_ = true;
    wake_.notify_all();
}

void FfmpegVideoPlayer::stop() {
    playing_ = false;
    wake_.notify_all();
}

TexturePtr FfmpegVideoPlayer::texture() {
    std::lock_guard lock(m_);
    // Without a new picture the last one is returned again; it is null until the first publish.
    if (latest_) shown_ = std::move(latest_);
    return shown_;
}

void FfmpegVideoPlayer::run() {
    using Clock = std::chrono::steady_clock;
    ClipDecoder decoder;
    if (!decoder.open(file_)) {
        failed_ = true;
        Log::line("VIDEO NOT AVAILABLE: " + decoder.error());
        return;
    }
    auto publish = [&](ClipDecoder::Frame& f) {
        auto t = std::make_shared<Texture>();
        t->name = "video";
        t->width = f.width;
        t->height = f.height;
        t->rgba = std::move(f.rgba);
        ++decoded_;
        std::lock_guard lock(m_);
        latest_ = std::move(t);
    };

    ClipDecoder::Frame frame;
    if (!decoder.next(frame)) {
        failed_ = true;
        Log::line("VIDEO NOT AVAILABLE: " +
                  (decoder.error().empty() ? std::string("no frames") : decoder.error()));
        return;
    }
    publish(frame);
    prepared_ = true;

    Clock::time_point start = Clock::now();
    for (;;) {
        {
            std::unique_lock lock(m_);
            wake_.wait(lock, [&] { return quit_ || playing_.load(); });
            if (quit_) return;
            if (restart_) {
                restart_ = false;
                // Rewinding without the lock keeps texture() from waiting on the decoder.
                lock.unlock();
                decoder.rewind();
                start = Clock::now();
            }
        }
        if (!decoder.next(frame)) {
            if (!decoder.error().empty()) {
                Log::line("VIDEO STOPPED: " + decoder.error());
                // Clearing playing_ sends the loop back to sleep; the next play() sets restart_
                // and so rewinds.
                playing_ = false;
                continue;
            }
            // The end: loop from the first frame.
            decoder.rewind();
            start = Clock::now();
            continue;
        }
        // Wait until the frame is due, waking early for stop() or the player going.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(frame.seconds));
        {
            std::unique_lock lock(m_);
            // With start at 10.0 s and frame.seconds 0.5 the wait ends at 10.5 s. A late frame is
            // published at once, not dropped.
            wake_.wait_until(lock, due, [&] { return quit_ || !playing_.load(); });
            if (quit_) return;
        }
        publish(frame);
    }
}

} // namespace marrowby
