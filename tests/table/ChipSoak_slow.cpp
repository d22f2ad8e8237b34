// Long autoplay soaks through the real lobby visits, table scene and controls, one per
// animation mode: after every hand every seat's stack agrees with the rules, the seats hold
// every chip the visit started with, and the stored table chips follow the hero's stack at
// every frame. Chips that land out of order (a hero's chips fly for a time that follows their
// distance; side pots pay a seat again while its earlier chips fly) showed up here only after
// tens of thousands of hands.
#include "app/Autoplay.h"
#include "platform/core/Log.h"
#include "support/GameComponentFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

struct Soak {
    const char* mode;
    int animation;
    int hands;
    int64_t seed;
};

void PrintTo(const Soak& s, std::ostream* os) {
    *os << s.mode << ", " << s.hands << " hands, seed " << s.seed;
}

class ChipSoak : public ::testing::TestWithParam<Soak> {};

TEST_P(ChipSoak, EveryHandEndsWithTheRulesStacksAndEveryChip) {
    const Soak& c = GetParam();
    TableFixture t;
    SceneStack::SwitchToScene("Lobby");
    t.h.runFrames(1);
    Log::setSink([](std::string_view) {});

    AutoplayOptions o;
    o.hands = c.hands;
    o.seed = c.seed;
    o.animation = c.animation;
    o.reportEvery = 0;
    int firstBad = 0;
    const AutoplaySummary s = RunAutoplay(t.h, o, {}, [&](const AutoplayHandReport& r) {
        if (!r.conserved && firstBad == 0) firstBad = r.hand;
    });
    EXPECT_EQ(s.hands, c.hands);
    EXPECT_EQ(s.problem, "");
    EXPECT_TRUE(s.conserved) << "first unbalanced hand " << firstBad;
    EXPECT_FALSE(s.stuck);
}

// Animated hands run hundreds of frames each, so they get fewer hands than instant ones. The
// optimised build soaks several hundred thousand hands; the sanitised one, about ten times
// slower, a tenth of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SCALE = 1;
#else
constexpr int SCALE = 10;
#endif
INSTANTIATE_TEST_SUITE_P(EveryAnimationMode, ChipSoak,
                         ::testing::Values(Soak{"none", 2, 30000 * SCALE, 7},
                                           Soak{"quick", 0, 2000 * SCALE, 3},
                                           Soak{"slow", 1, 1500 * SCALE, 5}),
                         [](const ::testing::TestParamInfo<Soak>& i) {
                             return std::string(i.param.mode);
                         });

} // namespace
