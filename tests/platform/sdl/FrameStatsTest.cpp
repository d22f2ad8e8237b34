#include "platform/sdl/FrameStats.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace marrowby;

namespace {
int framesKept(FrameStats& stats, int frames) {
    for (int i = 0; i < frames; ++i) {
        stats.begin();
        stats.end();
    }
    EXPECT_EQ(stats.cpu().frames, stats.wall().frames);
    return stats.wall().frames;
}
} // namespace

// A window open for hours records a frame 60 times a second; the samples must stay bounded
// while the first skipped frames and an unbounded run still count as before.
TEST(FrameStats, KeepsAtMostTheSamplesAskedFor) {
    FrameStats all;
    all.skipFirst(5);
    EXPECT_EQ(framesKept(all, 1000), 995);

    FrameStats none;
    none.keepAtMost(0);
    EXPECT_EQ(framesKept(none, 1000), 0);

    FrameStats recent;
    recent.keepAtMost(64);
    for (int round = 0; round < 50; ++round) {
        const int kept = framesKept(recent, 37);
        EXPECT_LE(kept, 64);
        EXPECT_GE(kept, 32);
    }
}
