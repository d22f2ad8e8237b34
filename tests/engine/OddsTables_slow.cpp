// The committed pre-flop tables and their generator: the shipped files load, agree with the
// published figures and with the game's own simulation, and are what the documented command
// makes.
#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/Statistics.h"
#include "oddsgen/OddsGenerator.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace marrowby;
using oddsgen::cardOf;

namespace {
// The command in assets/hole_card_odds.README.
constexpr int64_t kSeed = 169;
// Together with the seed this fixes the shipped figures: another trial count would give other
// tallies, and the exact comparison with the committed entries would fail.
constexpr int64_t kTrials = 4'000'000;

// Loads the five tables once for the whole suite and shares them through static members. Slot m -
// 1 belongs to m opponents; the raw bytes are kept beside the parsed entries so that the file
// layout can be checked too.
class OddsTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        HandRanking::init();
        FolderResources assets(MARROWBY_ASSETS_DIR);
        for (int m = 1; m <= 5; ++m) {
            const std::string name = "hole_card_odds_" + std::to_string(m);
            auto bytes = assets.Load(name);
            ASSERT_TRUE(bytes) << name;
            auto table = Statistics::parseHoleCardOdds(*bytes, name);
            ASSERT_TRUE(table) << name;
            tables[m - 1] = std::move(*table);
            // The bytes are moved only after parsing has read them; the other order would hand the
            // parser an emptied vector.
            raw[m - 1] = std::move(*bytes);
        }
    }
    static Statistics::Odds entry(int m, int c1, int c2) {
        return tables[m - 1][static_cast<size_t>(Statistics::getPairIndex(c1, c2))];
    }
    static inline std::vector<Statistics::Odds> tables[5];
    static inline std::vector<uint8_t> raw[5];
};
} // namespace

TEST_F(OddsTables, EveryFileHoldsEveryPairInPairIndexOrder) {
    for (int m = 1; m <= 5; ++m) {
        ASSERT_EQ(raw[m - 1].size(), static_cast<size_t>(Statistics::TABLE_BYTES));
        for (int i = 0; i < Statistics::NUM_PAIRS; ++i) {
            // Each record is 12 bytes long and starts with its pair index, high byte first: index
            // 300 is stored as 0, 0, 1, 44.
            const uint8_t* r = raw[m - 1].data() + 12 * i;
            const int key = r[0] << 24 | r[1] << 16 | r[2] << 8 | r[3];
            ASSERT_EQ(key, i) << "table " << m;
        }
    }
}

TEST_F(OddsTables, PocketAcesAgreeWithThePublishedFigures) {
    // The figures are for one, two and three opponents in that order.
    const double published[3] = {0.849, 0.732, 0.636};
    for (int m = 1; m <= 3; ++m)
        EXPECT_NEAR(entry(m, cardOf(14, 3), cardOf(14, 1)).x, published[m - 1], 0.002) << m;
}

TEST_F(OddsTables, SuitsDoNotMatterAndMoreOpponentsWinLess) {
    // Pairs of one class share their entry; classes get weaker against more opponents.
    const auto& d = Deck::deck0();
    std::map<int, int> classSize;
    for (size_t p = 0; p < 52; ++p) {
        // Starting q above p visits each unordered pair once, 52 * 51 / 2 = 1326 pairs.
        for (size_t q = p + 1; q < 52; ++q) {
            const int k = oddsgen::classOf(d[p], d[q]);
            ++classSize[k];
            const oddsgen::HandClass& c = oddsgen::handClasses()[static_cast<size_t>(k)];
            for (int m = 1; m <= 5; ++m) {
                // Equality is exact because a class is simulated once and its result is written
                // for all its pairs; suits must not add even a rounding difference.
                ASSERT_EQ(entry(m, d[p], d[q]), entry(m, c.card1, c.card2));
                if (m > 1) {
                    ASSERT_LT(entry(m, d[p], d[q]).x, entry(m - 1, d[p], d[q]).x);
                }
            }
        }
    }
    ASSERT_EQ(classSize.size(), 169u);
    for (const auto& [k, size] : classSize) {
        const oddsgen::HandClass& c = oddsgen::handClasses()[static_cast<size_t>(k)];
        // A pair takes two of four suits, 6 ways; suited cards share one of 4 suits; unsuited ones
        // have 4 * 3 = 12. Over 13 pairs and 78 classes of each other sort that is 78 + 312 + 936
        // = 1326.
        EXPECT_EQ(size, c.highRank == c.lowRank ? 6 : c.suited ? 4 : 12) << c.name();
        // The class's own sample cards must lead back to its index, since they are used above to
        // look up its entry.
        EXPECT_EQ(oddsgen::classOf(c.card1, c.card2), k) << c.name();
    }
}

TEST_F(OddsTables, TheGamesOwnSimulationAgreesWithTheTables) {
    // 300 calls of the game's simulation are 300,000 deals: their standard error is below
    // 0.001, so 0.005 is five of them and the tables' own error is far smaller.
    struct Case {
        int c1, c2, opponents;
    } cases[] = {{cardOf(14, 0), cardOf(13, 0), 1},
                 {cardOf(7, 2), cardOf(2, 1), 1},
                 {cardOf(9, 3), cardOf(9, 0), 3},
                 {cardOf(12, 1), cardOf(11, 1), 5}};
    // Five zeros mean that no board card is known yet.
    const int none[5] = {0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        // A newly seeded generator for each case keeps its result independent of the cases before
        // it.
        CryptoUtil rng;
        rng.setSeed(77);
        const int hole[2] = {c.c1, c.c2};
        double x = 0, y = 0;
        constexpr int kCalls = 300;
        for (int i = 0; i < kCalls; ++i) {
            const Statistics::Odds odds = Statistics::determineOdds0(hole, none, c.opponents, rng);
            x += odds.x;
            y += odds.y;
        }
        const Statistics::Odds table = entry(c.opponents, c.c1, c.c2);
        EXPECT_NEAR(x / kCalls, table.x, 0.005)
            << Deck::fullCardName(c.c1) << Deck::fullCardName(c.c2);
        // The second figure gets a margin four times as wide as the first.
        EXPECT_NEAR(y / kCalls, table.y, 0.02)
            << Deck::fullCardName(c.c1) << Deck::fullCardName(c.c2);
    }
}

TEST_F(OddsTables, TheDocumentedCommandMakesTheCommittedEntries) {
    // Regenerating two classes with the README's seed and trial count gives their bytes back.
    for (const char* name : {"AA", "72o"}) {
        // The search stops only on a match, so each name in the list must be one that
        // handClasses() contains.
        int k = 0;
        while (oddsgen::handClasses()[static_cast<size_t>(k)].name() != name) ++k;
        const oddsgen::HandClass& c = oddsgen::handClasses()[static_cast<size_t>(k)];
        CryptoUtil random;
        // One run serves all five opponent counts; tally.odds(m) then picks out the figures for m
        // opponents.
        const oddsgen::ClassTally tally = oddsgen::simulateClass(k, kTrials, kSeed, random);
        for (int m = 1; m <= 5; ++m) {
            const Statistics::Odds odds = tally.odds(m);
            const Statistics::Odds shipped = entry(m, c.card1, c.card2);
            // The shipped figures have four decimals, so the fresh ones are rounded the same way
            // before the exact comparison: 0.12346 becomes 1235 / 10000 = 0.1235.
            EXPECT_EQ(std::lround(odds.x * 10000) / 10000.0, shipped.x) << name << " " << m;
            EXPECT_EQ(std::lround(odds.y * 10000) / 10000.0, shipped.y) << name << " " << m;
        }
    }
}

// The three runs share one generator that is never reseeded here. Equal results from the first two
// therefore show that simulateClass sets its own starting point and that nothing carries over from
// the class run before.
TEST(OddsGenerator, AClassDependsOnlyOnTheSeedAndItsIndex) {
    HandRanking::init();
    CryptoUtil random;
    const oddsgen::ClassTally a = oddsgen::simulateClass(3, 5000, 11, random);
    const oddsgen::ClassTally b = oddsgen::simulateClass(3, 5000, 11, random);
    const oddsgen::ClassTally other = oddsgen::simulateClass(3, 5000, 12, random);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.margin, b.margin);
    EXPECT_EQ(a.beaten, b.beaten);
    EXPECT_NE(a.wins, other.wins);
    // Against more opponents fewer deals are won and more hands are beaten.
    for (int m = 1; m < 5; ++m) {
        // Index m stands for m + 1 opponents, so each tally is compared with the one for one
        // opponent fewer.
        EXPECT_LE(a.wins[static_cast<size_t>(m)], a.wins[static_cast<size_t>(m - 1)]);
        EXPECT_GE(a.beaten[static_cast<size_t>(m)], a.beaten[static_cast<size_t>(m - 1)]);
    }
}
