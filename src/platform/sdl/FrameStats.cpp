/*
 * Measures the CPU and wall time between begin() and end() and condenses the samples into a text
 * report. Both times go into parallel lists in microseconds, and summaries are in milliseconds.
 * The CPU clock belongs to the calling thread, so both calls of a pair must come from the same
 * one.
 */
#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>

namespace marrowby {

int64_t FrameStats::threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t FrameStats::wallMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void FrameStats::begin() {
    cpu0_ = threadCpuMicros();
    wall0_ = wallMicros();
}

void FrameStats::end() {
    const int64_t cpu = threadCpuMicros() - cpu0_;
    const int64_t wall = wallMicros() - wall0_;
    // The count rises on every call, even for frames that are not stored.
    if (seen_++ < skip_ || limit_ == 0) return;
    if (cpuMicros_.size() >= limit_) {
        // Drops the oldest samples in bulk: with a limit of 10, a full list keeps its newest 5
        // before the new one is added.
        const auto drop = static_cast<std::ptrdiff_t>(cpuMicros_.size() - limit_ / 2);
        cpuMicros_.erase(cpuMicros_.begin(), cpuMicros_.begin() + drop);
        wallMicros_.erase(wallMicros_.begin(), wallMicros_.begin() + drop);
    }
    cpuMicros_.push_back(cpu);
    wallMicros_.push_back(wall);
}

// Sorts its own copy, so the stored order, which the trimming in end() relies on, is untouched.
FrameStats::Summary FrameStats::summarise(std::vector<int64_t> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.frames = static_cast<int>(v.size());
    s.meanMs = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()) / 1000;
    // With an even count this is the upper middle value: 3 for 1, 2, 3, 4.
    s.medianMs = static_cast<double>(v[v.size() / 2]) / 1000;
    s.p95Ms = static_cast<double>(v[std::min(v.size() - 1, v.size() * 95 / 100)]) / 1000;
    s.maxMs = static_cast<double>(v.back()) / 1000;
    return s;
}

std::string FrameStats::report() const {
    char buf[256];
    std::string out;
    for (auto [name, s] : {std::pair{"cpu ", cpu()}, std::pair{"wall", wall()}}) {
        std::snprintf(buf, sizeof buf,
                      "frame %s ms over %d frames: mean %.3f  median %.3f  p95 %.3f  max %.3f\n",
                      name, s.frames, s.meanMs, s.medianMs, s.p95Ms, s.maxMs);
        out += buf;
    }
    return out;
}

} // namespace marrowby
