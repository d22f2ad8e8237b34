/*
 * Checks the odds of winning a hand from both their sources: pre-flop tables loaded from
 * resources, and random simulation for everything else. A question with an empty board goes to the
 * table for its number of opponents; later streets go to a cache first and are simulated only on a
 * miss. Tables, cache and the game's random generator are static state, so the fixture resets them
 * around each test, and Init must run before a table is asked. Generators seeded alike are the
 * main tool: equal end positions show that two paths drew the same numbers, and an unmoved one
 * that nothing was simulated.
 */
#include "engine/Statistics.h"

#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/Game.h"
#include "engine/HandRanking.h"
#include "platform/core/Resources.h"
#include "platform/core/Statics.h"
#include "platform/headless/Harness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace marrowby;
using marrowby::test::LogCapture;

namespace {
// Card numbers are not deck positions: 2c is 48 and As is 243, while getPairIndex works out
// positions from 0 to 51.
int card(const char* name) {
    return Deck::encodeCard(name);
}

// A table whose every entry is recognisable: pair index i has x = i / 10000, y = 2.5.
std::vector<Statistics::Odds> patternTable() {
    // Each x is a whole number of 1/10000, the step the file stores, so encoding loses nothing.
    // The largest is 0.1325, far below the real odds of a pair of aces, which lets a test tell a
    // pattern entry from a simulated result.
    std::vector<Statistics::Odds> table(Statistics::NUM_PAIRS);
    for (int i = 0; i < Statistics::NUM_PAIRS; ++i)
        table[static_cast<size_t>(i)] = {i / 10000.0, 2.5};
    return table;
}

// Overwrites one big-endian field in place. Records are 12 bytes long, with the key at offset 0,
// the win share at 4 and the margin at 8, so the margin of record 3 is at 12 * 3 + 8. The caller
// must leave four bytes from at onwards.
void putField(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<size_t>(k)] =
            static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * k));
}

class StatisticsTest : public ::testing::Test {
protected:
    // Clears whatever an earlier test left in the static state before the hand rankings are set
    // up; TearDown clears it again for the tests that follow.
    void SetUp() override {
        Statics::resetAll();
        HandRanking::init();
    }
    void TearDown() override { Statics::resetAll(); }

    // Tables for 1..5 opponents in memory, each the pattern table.
    void addTables(MemoryResources& resources) {
        const std::vector<uint8_t> bytes = Statistics::encodeHoleCardOdds(patternTable());
        for (int m = 1; m <= 5; ++m) resources.Add("hole_card_odds_" + std::to_string(m), bytes);
    }
};
} // namespace

// With deck positions j < k the index is j * (103 - j) / 2 + k - j - 1: positions 1 and 2 give 51,
// and 50 and 51 give 1325. The order of the two cards does not matter. A repeated card or a number
// that is no card gives -1, and 52 shows that the numbers between 48 and 243 have gaps.
TEST_F(StatisticsTest, PairIndexNumbersDeckPositionsLexicographically) {
    struct Case {
        int c1, c2, index;
    } cases[] = {{48, 49, 0},  {49, 48, 0},      {48, 50, 1},      {48, 243, 50},
                 {49, 50, 51}, {242, 243, 1325}, {243, 242, 1325}, {48, 48, -1},
                 {0, 48, -1},  {52, 48, -1},     {48, 300, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Statistics::getPairIndex(c.c1, c.c2), c.index) << c.c1 << " " << c.c2;

    // Walking the pairs in deck order numbers them 0, 1, 2, ... without a gap.
    const auto& d = Deck::deck0();
    int next = 0;
    for (int j = 0; j < 52; ++j)
        for (int k = j + 1; k < 52; ++k)
            ASSERT_EQ(
                Statistics::getPairIndex(d[static_cast<size_t>(j)], d[static_cast<size_t>(k)]),
                next++);
    // There are 52 * 51 / 2 = 1326 pairs, so the walk has used every index of a table exactly
    // once.
    EXPECT_EQ(next, Statistics::NUM_PAIRS);
}

// Holds the fast simulation to the plain one, deal for deal. A change that draws one number more
// or fewer, or in another order, fails here even if its odds are just as good.
TEST_F(StatisticsTest, FastSimulationEqualsThePlainOneForTheSameStream) {
    struct Case {
        const char* what;
        std::vector<const char*> hole, board;
        int opponents;
    } cases[] = {
        {"flop", {"Ah", "Kd"}, {"7c", "8c", "Qs", "", ""}, 1},
        {"turn", {"2c", "2d"}, {"Tc", "Jc", "Qc", "3h", ""}, 1},
        {"river", {"9s", "8s"}, {"7s", "6s", "2d", "Kh", "Ac"}, 1},
        {"pre-flop", {"Qh", "Qs"}, {"", "", "", "", ""}, 1},
        {"gapped board", {"5h", "6h"}, {"", "7h", "", "8h", ""}, 1},
        {"two opponents", {"As", "Ks"}, {"Qs", "Js", "2h", "", ""}, 2},
        {"three opponents", {"Td", "9d"}, {"8c", "7h", "", "", ""}, 3},
        {"five opponents", {"Ac", "Ad"}, {"Kc", "Kd", "5s", "", ""}, 5},
        {"nine opponents", {"Jc", "Tc"}, {"9c", "", "", "", ""}, 9},
    };
    for (const Case& c : cases) {
        int hole[2] = {card(c.hole[0]), card(c.hole[1])};
        int board[5];
        for (int b = 0; b < 5; ++b) board[b] = card(c.board[static_cast<size_t>(b)]);

        CryptoUtil plainRng, fastRng, barerRng;
        // One generator for each version, all from the same seed. A shared one would hand the
        // second version the numbers that follow the first version's.
        for (CryptoUtil* r : {&plainRng, &fastRng, &barerRng}) r->setSeed(20240601);
        Deck plainDeck, fastDeck;
        const Statistics::Odds plain =
            Statistics::determineOdds0Plain(hole, board, c.opponents, plainRng, plainDeck);
        const Statistics::Odds fast =
            Statistics::determineOdds0(hole, board, c.opponents, fastRng, fastDeck);
        const Statistics::Odds bare =
            Statistics::determineOdds0(hole, board, c.opponents, barerRng);

        // Compared without a tolerance on purpose: the same deals must give the same wins and
        // margins, down to the last bit.
        EXPECT_EQ(fast.x, plain.x) << c.what;
        EXPECT_EQ(fast.y, plain.y) << c.what;
        EXPECT_EQ(bare.x, plain.x) << c.what;
        EXPECT_EQ(bare.y, plain.y) << c.what;
        // Every trial made its full pass: the streams end at the same place.
        EXPECT_EQ(fastRng.nextRandom, plainRng.nextRandom) << c.what;
        EXPECT_EQ(barerRng.nextRandom, plainRng.nextRandom) << c.what;
        // And the deck is left with the last deal, as the plain version leaves it.
        EXPECT_TRUE(std::ranges::equal(fastDeck.possibleCards(), plainDeck.possibleCards()))
            << c.what;
        EXPECT_EQ(fastDeck.removedCards, plainDeck.removedCards) << c.what;
        // Keeps the cases meaningful: each must have both trials that win and trials that do not,
        // so the versions cannot agree merely by returning a constant.
        EXPECT_GT(plain.x, 0.0) << c.what;
        EXPECT_LT(plain.x, 1.0) << c.what;
    }
}

TEST_F(StatisticsTest, AFullBoardKeepsItsCardsAndOnlyTheOpponentsVary) {
    CryptoUtil rng;
    rng.setSeed(5);
    Deck deck;
    // A royal flush nobody can match: every trial is a win by the categories below it.
    const int hole[2] = {card("As"), card("Ks")};
    const int board[5] = {card("Qs"), card("Js"), card("Ts"), card("2c"), card("3d")};
    const Statistics::Odds royal = Statistics::determineOdds0(hole, board, 1, rng, deck);
    // x is the share of trials won and y the average lead in hand category. A royal flush counts 9
    // here, so a lead between 7 and 8 means that the opponent's category averages between 1 and 2.
    EXPECT_EQ(royal.x, 1.0);
    EXPECT_GT(royal.y, 7.0); // 9 minus mostly high cards and pairs
    EXPECT_LT(royal.y, 8.0);
    // The board was never drawn: its cards are out of the deck, the rest of the deck is full
    // but for the opponent's two.
    for (int b = 0; b < 5; ++b) EXPECT_FALSE(deck.cardInDeck(board[b]));
    // Seven known cards and the opponent's two from the last trial are out, which leaves 43.
    EXPECT_EQ(deck.possibleCards().size(), 52u - 7 - 2);
}

TEST_F(StatisticsTest, AHandThatAlwaysTiesNeverWins) {
    CryptoUtil rng;
    rng.setSeed(6);
    const int hole[2] = {card("2c"), card("3d")};
    const int board[5] = {card("As"), card("Ks"), card("Qs"), card("Js"), card("Ts")};
    const Statistics::Odds tie = Statistics::determineOdds0(hole, board, 1, rng);
    // The royal flush on the board is everyone's best hand. A tie counts as no win, not as half of
    // one, and adds nothing to the margin.
    EXPECT_EQ(tie.x, 0.0);
    EXPECT_EQ(tie.y, 0.0);
}

TEST_F(StatisticsTest, InvalidCardsGiveNoOddsAndALogLine) {
    CryptoUtil rng;
    rng.setSeed(6);
    LogCapture log;
    const int repeated[2] = {card("2c"), card("2c")};
    const int board[5] = {card("As"), 0, 0, 0, 0};
    const Statistics::Odds odds = Statistics::determineOdds0(repeated, board, 1, rng);
    EXPECT_EQ(odds, (Statistics::Odds{0.0, 0.0}));
    // The line lists the two hole cards and then the five board places, with 0 for a card not yet
    // dealt. The repeated 48 is what makes this hand invalid.
    EXPECT_TRUE(log.startsWith("ODDS OF INVALID CARDS: 48 48 243 0 0 0 0"));
}

TEST_F(StatisticsTest, AStreetIsSimulatedOnceThenServedFromTheCache) {
    MemoryResources resources;
    addTables(resources);
    Statistics::Init(resources);
    Game::random().setSeed(11);
    const int hole[2] = {card("Ah"), card("Kd")};
    const int flop[5] = {card("7c"), card("8c"), card("Qs"), 0, 0};

    const Statistics::Odds first = Statistics::determineOdds(hole, flop, 1);
    // Any simulation moves the generator, so its position after the first question is the proof
    // that the second one was answered from the cache.
    const int64_t after = Game::random().nextRandom;
    const Statistics::Odds second = Statistics::determineOdds(hole, flop, 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Game::random().nextRandom, after); // nothing was simulated
    EXPECT_EQ(Statistics::oddsCache->Count(), 1);

    // The game's simulation is a fresh Deck (one shuffle of Game::random) and 1000 trials.
    CryptoUtil twin;
    twin.setSeed(11);
    for (int i = 0; i < 52; ++i) twin.random0();
    Deck deck;
    EXPECT_EQ(Statistics::determineOdds0Plain(hole, flop, 1, twin, deck), first);
    EXPECT_EQ(twin.nextRandom, after);

    // Swapping the hole cards is another key.
    const int swapped[2] = {hole[1], hole[0]};
    // The cache key keeps the order of the hole cards, so the same hand turned round is simulated
    // again and takes a second entry.
    Statistics::determineOdds(swapped, flop, 1);
    EXPECT_EQ(Statistics::oddsCache->Count(), 2);
}

TEST_F(StatisticsTest, PreFlopQuestionsAreTableLookupsOutsideTheCache) {
    MemoryResources resources;
    addTables(resources);
    LogCapture log;
    Statistics::Init(resources);
    Statistics::Init(resources); // later calls do nothing
    // Compares the whole log, so a second Init that loaded or even announced anything would add a
    // line and fail.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"INITIALIZING STATISTICS", "Loading hole card odds",
                                        "Hole card odds loaded"}));

    Game::random().setSeed(3);
    const int64_t before = Game::random().nextRandom;
    const int hole[2] = {card("3c"), card("2c")}; // deck positions 4 and 0: pair index 3
    const int none[5] = {0, 0, 0, 0, 0};
    const Statistics::Odds odds = Statistics::determineOdds(hole, none, 1);
    EXPECT_EQ(odds.x, 3 / 10000.0);
    EXPECT_EQ(odds.y, 2.5);
    EXPECT_EQ(Game::random().nextRandom, before);
    EXPECT_EQ(Statistics::oddsCache->Count(), 0);
    // Ah and As are at deck positions 49 and 51, which gives pair index 1323 + 1 = 1324 and so x =
    // 0.1324.
    EXPECT_EQ(Statistics::preFlopOdds(5, card("As"), card("Ah")), (Statistics::Odds{0.1324, 2.5}));
    // Tables exist for one to five opponents; a sixth gives an empty result instead of odds.
    EXPECT_FALSE(Statistics::preFlopOdds(6, card("As"), card("Ah")));
}

TEST_F(StatisticsTest, TablesRoundTripThroughTheirShippedForm) {
    std::vector<Statistics::Odds> table = patternTable();
    // 0.84926 is 8492.6 steps and goes up to 8493, which is 0x212d; 1.23454 is 12345.4 steps and
    // goes down to 12345, which is 0x3039.
    table[7] = {0.84926, 1.23454}; // rounded to the nearest 1/10000
    const std::vector<uint8_t> bytes = Statistics::encodeHoleCardOdds(table);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(Statistics::TABLE_BYTES));
    // Record 7: key 7, win 8493, margin 12345, big-endian.
    const std::vector<uint8_t> record(bytes.begin() + 84, bytes.begin() + 96);
    EXPECT_EQ(record, (std::vector<uint8_t>{0, 0, 0, 7, 0, 0, 0x21, 0x2d, 0, 0, 0x30, 0x39}));
    auto parsed = Statistics::parseHoleCardOdds(bytes, "t");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[7], (Statistics::Odds{0.8493, 1.2345}));
    EXPECT_EQ((*parsed)[1325], (Statistics::Odds{0.1325, 2.5}));

    // Records may come in any order; the key says which pair each one is.
    std::vector<uint8_t> shuffled = bytes;
    // Exchanges the first and last records whole, keys included, so pairs 0 and 1325 arrive in
    // each other's place but must be stored under their own index.
    std::swap_ranges(shuffled.begin(), shuffled.begin() + 12, shuffled.end() - 12);
    auto reordered = Statistics::parseHoleCardOdds(shuffled, "t");
    ASSERT_TRUE(reordered);
    EXPECT_EQ(*reordered, *parsed);
}

TEST_F(StatisticsTest, BrokenTablesAreRefusedWithALogLine) {
    const std::vector<uint8_t> good = Statistics::encodeHoleCardOdds(patternTable());
    std::vector<uint8_t> shortTable(good.begin(), good.end() - 12);
    std::vector<uint8_t> longTable = good;
    longTable.insert(longTable.end(), 12, 0);
    std::vector<uint8_t> outOfRange = good;
    // 1326 is the first key past the end, since the indexes run from 0 to 1325.
    putField(outOfRange, 12 * 5, 1326);
    std::vector<uint8_t> duplicate = good; // pair 0 twice, so one pair is missing
    // Record 9 now claims pair 0. The length and every key's range are still right, so only a
    // check for repeated keys can notice that pair 9 is missing.
    putField(duplicate, 12 * 9, 0);
    std::vector<uint8_t> badWin = good;
    // The stored win share is in steps of 1/10000, so 10000 is a certain win and 10001 the
    // smallest value beyond it.
    putField(badWin, 12 * 3 + 4, 10001);
    std::vector<uint8_t> negativeMargin = good;
    putField(negativeMargin, 12 * 3 + 8, -1);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"short", shortTable, "HOLE CARD ODDS REFUSED: t has 15900 bytes, expected 15912"},
        {"long", longTable, "HOLE CARD ODDS REFUSED: t has 15924 bytes, expected 15912"},
        {"empty", {}, "HOLE CARD ODDS REFUSED: t has 0 bytes, expected 15912"},
        {"key out of range", outOfRange, "HOLE CARD ODDS REFUSED: t record 5 has key 1326"},
        {"pair twice", duplicate, "HOLE CARD ODDS REFUSED: t gives pair 0 twice"},
        {"win above 1", badWin, "HOLE CARD ODDS REFUSED: t pair 3 has values 10001"},
        {"negative margin", negativeMargin, "HOLE CARD ODDS REFUSED: t pair 3 has values"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Statistics::parseHoleCardOdds(c.bytes, "t")) << c.what;
        // An empty log has no first line to show, so the message asks for the size before it takes
        // lines()[0].
        EXPECT_TRUE(log.startsWith(c.line))
            << c.what << ": " << (log.size() == 0 ? "" : log.lines()[0]);
    }
}

TEST_F(StatisticsTest, AMissingOrRefusedTableIsSimulatedInstead) {
    MemoryResources resources;
    addTables(resources);
    resources.Remove("hole_card_odds_1");
    resources.Add("hole_card_odds_2", std::string_view("not a table"));
    LogCapture log;
    Statistics::Init(resources);
    EXPECT_TRUE(log.startsWith("HOLE CARD ODDS REFUSED: hole_card_odds_1 is missing"));
    EXPECT_TRUE(log.startsWith("HOLE CARD ODDS REFUSED: hole_card_odds_2 has 11 bytes"));
    // The tables are indexed by opponents minus one. The missing one leaves its place empty, while
    // the table for three opponents, at index 2, still loads after two refusals.
    EXPECT_TRUE(Statistics::holeCardOdds[0].empty());
    EXPECT_EQ(Statistics::holeCardOdds[2].size(), static_cast<size_t>(Statistics::NUM_PAIRS));

    Game::random().setSeed(8);
    const int aces[2] = {card("Ac"), card("Ad")};
    const int none[5] = {0, 0, 0, 0, 0};
    const Statistics::Odds odds = Statistics::determineOdds(aces, none, 1);
    EXPECT_TRUE(log.startsWith("NO HOLE CARD ODDS FOR 1 OPPONENTS: SIMULATING"));
    // A pattern entry is at most 0.1325, so a value in this range can only have been simulated.
    EXPECT_GT(odds.x, 0.8); // simulated, not a pattern entry
    EXPECT_LT(odds.x, 0.9);
    // Pre-flop answers stay out of the cache even when they had to be simulated.
    EXPECT_EQ(Statistics::oddsCache->Count(), 0);
}

TEST_F(StatisticsTest, AWorkerCalculatorFollowsTheSameRulesWithItsOwnMemo) {
    MemoryResources resources;
    addTables(resources);
    Statistics::Init(resources);
    CryptoUtil rng;
    rng.setSeed(12);
    OddsCalculator calculator(rng, 16);
    const int hole[2] = {card("Ah"), card("Kd")};
    const int flop[5] = {card("7c"), card("8c"), card("Qs"), 0, 0};
    const int none[5] = {0, 0, 0, 0, 0};

    CryptoUtil twin;
    twin.setSeed(12);
    // Unlike the game's own path, the calculator makes no 52 draws for a shuffle first, so the
    // twin goes straight into the trials.
    const Statistics::Odds expected = Statistics::determineOdds0(hole, flop, 1, twin);
    EXPECT_EQ(calculator.determineOdds(hole, flop, 1), expected);
    EXPECT_EQ(calculator.determineOdds(hole, flop, 1), expected);
    EXPECT_EQ(calculator.determineOdds(hole, none, 1),
              *Statistics::preFlopOdds(1, hole[0], hole[1]));
    // Three questions cost one simulation: the repeat came from the calculator's memo and the
    // pre-flop one from the table.
    EXPECT_EQ(calculator.simulations(), 1);
    // The calculator draws from the generator it was given, not from a copy, so rng itself has
    // moved by exactly one simulation.
    EXPECT_EQ(rng.nextRandom, twin.nextRandom);
    // The shared cache may be absent or empty; either way the calculator's answers did not go into
    // it.
    EXPECT_FALSE(Statistics::oddsCache && Statistics::oddsCache->Count() > 0);
}

TEST_F(StatisticsTest, TheGameLoadsTheShippedTablesFromTheRunningEngine) {
    Harness::Options options;
    options.assets = MARROWBY_ASSETS_DIR;
    Harness harness(options);
    LogCapture log;
    // Without an argument, Init takes its resources from the running engine, so the harness with
    // the assets folder has to exist first.
    Statistics::Init();
    EXPECT_FALSE(log.startsWith("HOLE CARD ODDS REFUSED"));
    for (const auto& table : Statistics::holeCardOdds)
        EXPECT_EQ(table.size(), static_cast<size_t>(Statistics::NUM_PAIRS));
    // The pattern table would give 0.1324 here, so this also shows that real tables were loaded.
    EXPECT_NEAR(Statistics::preFlopOdds(1, card("As"), card("Ah"))->x, 0.849, 0.002);
}
