// Frame-time statistics: each frame's CPU time (of the calling thread, so other programs on
// the machine do not count) and wall time, summarised as mean, median, 95th percentile and
// worst. Wrap the work of one frame in begin() / end(). A window left open for hours must not
// pile up samples, so keepAtMost() bounds them: past the bound the oldest half is dropped, and
// the figures cover the recent frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace marrowby {

class FrameStats {
public:
    struct Summary {
        int frames = 0;
        double meanMs = 0, medianMs = 0, p95Ms = 0, maxMs = 0;
    };

    void begin();
    void end();
    // Frames before this many are not counted (the first frames load pictures and glyphs).
    void skipFirst(int frames) { skip_ = frames; }
    // At most this many samples of each kind are kept (0: none, nothing is recorded).
    void keepAtMost(size_t samples) { limit_ = samples; }

    Summary cpu() const { return summarise(cpuMicros_); }
    Summary wall() const { return summarise(wallMicros_); }
    // One line per statistic, for a terminal.
    std::string report() const;

    // Thread CPU time and monotonic wall time, in microseconds.
    static int64_t threadCpuMicros();
    static int64_t wallMicros();

private:
    static Summary summarise(std::vector<int64_t> v);
    int skip_ = 0;
    size_t limit_ = SIZE_MAX;
    int seen_ = 0;
    int64_t cpu0_ = 0, wall0_ = 0;
    std::vector<int64_t> cpuMicros_, wallMicros_;
};

} // namespace marrowby
