/*
 * Pins the hash functions to fixed results and checks the generators behind shuffles and draws. An
 * instance keeps its own stream, started by setSeed, while the scaled and sign draws take from the
 * shared singleton, so tests that use those seed the singleton first. A second generator with the
 * same seed serves as the reference for what a stream should give.
 */
#include "engine/CryptoUtil.h"
#include "engine/Game.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace marrowby;

TEST(CryptoUtil, IntegerHashIsFixedPureFunction) {
    EXPECT_EQ(CryptoUtil::hash64(int64_t{0}), 0);
    EXPECT_EQ(CryptoUtil::hash64(int64_t{1}), 9204155794254196429LL);
}

TEST(CryptoUtil, TextHashRunsThreePassesOverUtf8Bytes) {
    EXPECT_EQ(CryptoUtil::hash64(std::string_view("")), 1);
    EXPECT_EQ(CryptoUtil::hash64(std::string_view("abc")), 238887065085432916LL);
    EXPECT_EQ(CryptoUtil::hashFloat(""), 0x1p-63f);
    float f = CryptoUtil::hashFloat("some user");
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
}

TEST(CryptoUtil, SameSeedGivesSameStreamAndDrawsStayInUnitRange) {
    CryptoUtil a, b;
    a.setSeed(42);
    b.setSeed(42);
    for (int i = 0; i < 1000; ++i) {
        double x = a.random0();
        EXPECT_EQ(x, b.random0());
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, 1.0);
        EXPECT_GE(a.nextRandom, 0);
    }
}

// The second draw matters: it shows that drawing from a zero state leaves it at zero.
TEST(CryptoUtil, ZeroSeedIsAFixedPoint) {
    CryptoUtil c;
    c.setSeed(0);
    EXPECT_EQ(c.random0(), 0.0);
    EXPECT_EQ(c.random0(), 0.0);
}

TEST(CryptoUtil, NegativeSeedActsAsItsAbsoluteValue) {
    CryptoUtil a, b;
    a.setSeed(-1234);
    b.setSeed(1234);
    EXPECT_EQ(a.random0(), b.random0());
}

TEST(CryptoUtil, ScaledDrawsComeFromTheSharedStream) {
    CryptoUtil mine;
    mine.setSeed(7);
    CryptoUtil::singleton().setSeed(99);
    CryptoUtil reference;
    reference.setSeed(99);

    // random0(min, max) on `mine` must consume the singleton, not `mine`.
    double scaled = mine.random0(2.0f, 4.5f);
    // The range 2.0 to 4.5 is 2.5 wide, so a draw of 0.5 would give 3.25. The reference must draw
    // once for each singleton draw, in the same order, to stay in step.
    EXPECT_DOUBLE_EQ(scaled, reference.random0() * 2.5 + 2.0);
    EXPECT_EQ(mine.randomFloat0(), static_cast<float>(reference.random0()));
    double sign = reference.random0();
    EXPECT_EQ(mine.randomSign0(), sign < 0.5 ? -1 : 1);

    // Had any call above advanced mine, its first own draw would no longer match a fresh generator
    // with seed 7.
    CryptoUtil untouched;
    untouched.setSeed(7);
    EXPECT_EQ(mine.random0(), untouched.random0());
}

TEST(CryptoUtil, RandomSignIsOnlyPlusOrMinusOne) {
    CryptoUtil::singleton().setSeed(5);
    int minus = 0, plus = 0;
    for (int i = 0; i < 2000; ++i) {
        int s = CryptoUtil::randomSign();
        ASSERT_TRUE(s == -1 || s == 1);
        (s < 0 ? minus : plus)++;
    }
    EXPECT_GT(minus, 800);
    EXPECT_GT(plus, 800);
}

// Under the test harness the shared generators are seeded from the harness's seed, so two
// harnesses with the same seed see the same shuffles and draws.
TEST(CryptoUtil, SharedStreamsFollowTheHarnessSeed) {
    auto draws = [](uint64_t seed) {
        Harness::Options options;
        options.seed = seed;
        Harness h(options);
        // A braced list is evaluated left to right, so the draws happen in a fixed order while the
        // harness is still alive.
        return std::vector<double>{CryptoUtil::random(), CryptoUtil::random(),
                                   Game::random().random0()};
    };
    EXPECT_EQ(draws(5), draws(5));
    EXPECT_NE(draws(5), draws(6));
}
