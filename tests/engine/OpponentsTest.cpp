/*
 * Checks how a single skew number becomes three adjustments and how an identity is turned into
 * that number. aiSkew reads the number as three base-5 digits, each picking from a table of its
 * own, while skewNumberOf reduces a hash of the identity modulo the static numOpponents. Because
 * that count outlives a test, the last test resets the statics before and after it changes them.
 */
#include "engine/Opponents.h"

#include "engine/CryptoUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;

TEST(Opponents, SkewDigitsPickTheThreeAdjustments) {
    // The digits are read from the 25s down: 68 is 2 * 25 + 3 * 5 + 3, which picks 0.10, 0.14 and
    // 0.12.
    struct Case {
        int n;
        float first, second, third;
    } cases[] = {
        {0, 0.0f, 0.0f, 0.0f},      // no skew
        {7, 0.0f, -0.07f, 0.08f},   // digits 0, 1, 2
        {124, 0.20f, 0.21f, 0.16f}, // digits 4, 4, 4
        {31, 0.05f, -0.07f, 0.04f}, // digits 1, 1, 1
        {68, 0.10f, 0.14f, 0.12f},  // digits 2, 3, 3
        {25, 0.05f, 0.0f, 0.0f},    // the carry into the 25s digit
        {-3, 0.0f, 0.0f, 0.0f},     // negative: nothing
    };
    for (const Case& c : cases) {
        const std::array<float, 3> s = Opponents::aiSkew(c.n);
        EXPECT_EQ(s[0], c.first) << c.n;
        EXPECT_EQ(s[1], c.second) << c.n;
        EXPECT_EQ(s[2], c.third) << c.n;
    }
}

TEST(Opponents, ASkewBeyondTheTablesPlaysWithoutSkewAndIsLogged) {
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view s) { lines.emplace_back(s); });
    const std::array<float, 3> s = Opponents::aiSkew(125);
    Log::resetSink();
    EXPECT_EQ(s, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(lines, std::vector<std::string>{"AI SKEW OUT OF RANGE: 125"});
}

TEST(Opponents, AnIdentityAlwaysGetsTheSameSkewNumber) {
    Statics::resetAll();
    EXPECT_EQ(Opponents::skewNumberOf(3), 0); // no catalogue yet
    Opponents::numOpponents = 10;
    // hash64(1) = 9204155794254196429, hash64(0) = 0.
    EXPECT_EQ(Opponents::skewNumberOf(1), 9);
    EXPECT_EQ(Opponents::skewNumberOf(0), 0);
    // Remainders modulo 125 run from 0 to 124, the largest number three base-5 digits can hold.
    Opponents::numOpponents = 125;
    for (int identity = 0; identity < 125; ++identity) {
        const int skew = Opponents::skewNumberOf(identity);
        EXPECT_EQ(skew, CryptoUtil::hash64(int64_t{identity}) % 125);
        EXPECT_GE(skew, 0);
        EXPECT_LT(skew, Opponents::SKEW_LIMIT);
    }
    Statics::resetAll();
    EXPECT_EQ(Opponents::numOpponents, 0);
}
