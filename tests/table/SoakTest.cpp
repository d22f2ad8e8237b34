// Two thousand hands of autoplay at table 2 with instant animation, through the real lobby
// visits, table scene and controls: after every hand the seats' chips add up to what the visit
// started with and agree with the rules, the stored table chips follow the hero's stack at
// every frame, the elements between hands come back to the same count (nothing leaks), and
// every hand ends within a bounded number of frames.
#include "app/Autoplay.h"
#include "platform/core/Log.h"
#include "support/GameComponentFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

TEST(Soak, TwoThousandHandsConserveChipsLeakNothingAndAllEnd) {
    TableFixture t;
    SceneStack::SwitchToScene("Lobby");
    t.h.runFrames(1);
    // The hands write hundreds of thousands of diagnostic lines; none are read here.
    Log::setSink([](std::string_view) {});

    AutoplayOptions o;
    o.hands = 2000;
    o.seed = 11;
    o.maxFramesPerHand = 3000;
    int longest = 0, visits = 0, firstBad = 0;
    int minSteady = 1 << 30, maxSteady = 0;
    const AutoplaySummary s = RunAutoplay(t.h, o, {}, [&](const AutoplayHandReport& r) {
        longest = std::max(longest, r.framesInHand);
        if (r.visit != visits) {
            // Each visit's first hand sets its own steady count.
            visits = r.visit;
            minSteady = std::min(minSteady, r.steadyElements);
            maxSteady = std::max(maxSteady, r.steadyElements);
        }
        if (!r.conserved && firstBad == 0) firstBad = r.hand;
    });

    EXPECT_EQ(s.hands, 2000);
    EXPECT_EQ(s.problem, "");
    EXPECT_TRUE(s.conserved) << "first unbalanced hand " << firstBad;
    EXPECT_TRUE(s.steady);
    EXPECT_FALSE(s.stuck);
    EXPECT_LT(longest, o.maxFramesPerHand);
    // The table's build does not drift from one visit to the next either.
    EXPECT_EQ(minSteady, maxSteady);
    EXPECT_GT(s.visits, 1);
    RecordProperty("visits", s.visits);
    RecordProperty("frames", static_cast<int>(s.frames));
    RecordProperty("longestHandFrames", longest);
}

} // namespace
