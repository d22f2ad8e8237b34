#include "engine/HandRanking.h"

#include "engine/Deck.h"
#include "engine/HandRankingReference.h"
#include "platform/core/Statics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace marrowby;

namespace {

// "As Kd 2c" -> card ints.
std::vector<int> cards(const std::string& names) {
    std::istringstream in(names);
    std::vector<int> out;
    for (std::string name; in >> name;) out.push_back(Deck::encodeCard(name));
    return out;
}

int rank5(const std::string& names) {
    const auto c = cards(names);
    return HandRanking::determineHandRank(c.data());
}

int best7(const std::string& names) {
    const auto c = cards(names);
    return HandRanking::evaluate7(c.data());
}

using H = HandRanking;

} // namespace

// The assumptions every value below rests on.
TEST(HandRanking, CategoryConstantsAreCategoryTimesTwoToTheTwenty) {
    EXPECT_EQ(H::HIGH_CARD, 1048576);
    EXPECT_EQ(H::PAIR, 2097152);
    EXPECT_EQ(H::STRAIGHT, 5242880);
    EXPECT_EQ(H::STRAIGHT_FLUSH, 9437184);
    EXPECT_EQ(H::getRankValue(H::FULL_HOUSE + (10 << 16)), 7);
}

TEST(HandRanking, FiveCardValuesUseEachCategorysFieldLayout) {
    struct Case {
        const char* hand;
        int value;
    } cases[] = {
        {"As 2s 3s 4s 5s", H::STRAIGHT_FLUSH + (5 << 16)},
        {"Th Jh Qh Kh Ah", H::STRAIGHT_FLUSH + (14 << 16)},
        {"9d 9c 9h 9s 4c", H::FOUR_OF_A_KIND + (9 << 16) + (4 << 12)},
        {"2d Ac 2h 2s Ad", H::FULL_HOUSE + (2 << 16) + (14 << 12)},
        {"3c Kc 9c 5c Ac", H::FLUSH + (14 << 16) + (13 << 12) + (9 << 8) + (5 << 4) + 3},
        {"Ah 2c 3d 4s 5c", H::STRAIGHT + (5 << 16)},
        {"2h 3c 4d 5s 6c", H::STRAIGHT + (6 << 16)},
        {"Th Jc Qd Ks Ac", H::STRAIGHT + (14 << 16)},
        {"7h 7c 7d Ks 2c", H::THREE_OF_A_KIND + (7 << 8) + (13 << 4) + 2},
        {"Jh Jc 4d 4s Tc", H::TWO_PAIR + (11 << 8) + (4 << 4) + 10},
        {"Kh Kc Ad 9s 4c", H::PAIR + (13 << 12) + (14 << 8) + (9 << 4) + 4},
        {"2h 4c 6d 8s Tc", H::HIGH_CARD + (10 << 16) + (8 << 12) + (6 << 8) + (4 << 4) + 2},
        // Not straights: a wrap past the Ace and a gap.
        {"Qh Kc Ad 2s 3c", H::HIGH_CARD + (14 << 16) + (13 << 12) + (12 << 8) + (3 << 4) + 2},
        {"2h 3c 4d 5s 7c", H::HIGH_CARD + (7 << 16) + (5 << 12) + (4 << 8) + (3 << 4) + 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rank5(c.hand), c.value) << c.hand;
        EXPECT_EQ(HandRankingReference::determineHandRank(cards(c.hand).data()), c.value) << c.hand;
    }
}

TEST(HandRanking, SuitsAreIgnoredWithoutIncludeFlush) {
    const auto flush = cards("2s 6s 9s Js Ks");
    EXPECT_EQ(H::determineHandRank0(flush.data(), false),
              H::HIGH_CARD + (13 << 16) + (11 << 12) + (9 << 8) + (6 << 4) + 2);
    const auto straightFlush = cards("5h 6h 7h 8h 9h");
    EXPECT_EQ(H::determineHandRank0(straightFlush.data(), false), H::STRAIGHT + (9 << 16));
}

TEST(HandRanking, OrdersHandsAcrossAndWithinCategories) {
    // Each hand beats the next.
    const char* ladder[] = {
        "Th Jh Qh Kh Ah", "9c Tc Jc Qc Kc", "As 2s 3s 4s 5s", "Ac Ad Ah As 2c", "Kc Kd Kh Ks Ac",
        "Ac Ad Ah Ks Kc", "Ac Ad Ah 2s 2c", "Kc Kd Kh As Ac", "Ac Kc 9c 5c 3c", "Ac Qc Jc Tc 8c",
        "Th Jc Qd Ks Ac", "2h 3c 4d 5s 6c", "Ah 2c 3d 4s 5c", "Ah Ac Ad 3s 2c", "Jh Jc 4d 4s Tc",
        "Jh Jc 4d 4s 9c", "Kh Kc Ad 9s 4c", "Kh Kc Ad 9s 3c", "Ah Kc Qd Js 9c", "7h 5c 4d 3s 2c",
    };
    for (size_t i = 0; i + 1 < std::size(ladder); ++i)
        EXPECT_GT(rank5(ladder[i]), rank5(ladder[i + 1])) << ladder[i] << " vs " << ladder[i + 1];
    EXPECT_EQ(rank5("Kh Kc Ad 9s 4c"), rank5("Ks Kd Ac 9h 4d"));
}

TEST(HandRanking, SortsByRankKeepingInputOrderForEqualRanks) {
    const auto hand = cards("Kd 2s Kc 2h 9c");
    const auto sorted = H::sort5Hand(hand.data());
    const auto expected = cards("2s 2h 9c Kd Kc");
    EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), expected.begin()));
    EXPECT_TRUE(H::isFlushed(cards("2s 6s 9s Js Ks").data()));
    EXPECT_FALSE(H::isFlushed(cards("2s 6s 9s Js Kc").data()));
}

TEST(HandRanking, NamesEveryCategory) {
    struct Case {
        const char* hand;
        const char* name;
    } cases[] = {
        {"2h 4c 6d 8s Tc", "the High Card, Ten"},
        {"Kh Kc Ad 9s 4c", "A Pair of Kings"},
        {"Jh Jc 4d 4s Tc", "Two Pair, Jacks and Fours"},
        {"7h 7c 7d Ks 2c", "Three Sevens"},
        {"Ah 2c 3d 4s 5c", "a Straight, Five high"},
        {"3c Kc 9c 5c Ac", "a Flush, Ace high"},
        {"Th Tc Td 2s 2c", "a Full House, Tens over Twos"},
        {"9d 9c 9h 9s 4c", "Four Nines"},
        {"5h 6h 7h 8h 9h", "a Straight Flush, Nine high"},
        {"As 2s 3s 4s 5s", "a Straight Flush, Five high"},
        {"Th Jh Qh Kh Ah", "a Royal Flush"},
    };
    for (const auto& c : cases) EXPECT_EQ(H::getRankName(rank5(c.hand)), c.name) << c.hand;
    EXPECT_EQ(H::getRankName(0), "");
    EXPECT_EQ(H::getRankName(10 << 20), "");
    EXPECT_EQ(H::getRankName(-1), "");
}

TEST(HandRanking, RankWordsReadTheFourBitFields) {
    const int value = H::PAIR + (13 << 12) + (14 << 8) + (9 << 4) + 4;
    EXPECT_EQ(H::cardNameInRank(value, 3), "King");
    EXPECT_EQ(H::cardNameInRank(value, 2), "Ace");
    EXPECT_EQ(H::pluralNameInRank(value, 1), "Nines");
    EXPECT_EQ(H::pluralNameInRank(value, 0), "Fours");
}

TEST(HandRanking, KickerStringNamesTheFirstDifferingField) {
    struct Case {
        const char* hand1;
        const char* hand2;
        const char* kicker;
    } cases[] = {
        {"Jh Jc 4d 4s Tc", "Js Jd 4h 4c 9c", "\nTen Kicker"},
        {"Ac Kc 9c 5c 3c", "Ad Qd Jd Td 8d", "\nKing Kicker"},
        {"Kh Kc Ad 9s 4c", "Ks Kd Ac 9h 3d", "\nFour Kicker"},
        {"Kh Kc Ad 9s 4c", "Ks Kd Ac 9h 4d", ""}, // a tie
        {"Kh Kc Ad 9s 4c", "Qs Qd Ac 9h 4d", ""}, // the names already differ
        {"9d 9c 9h 9s 4c", "9d 9c 9h 9s Kc", "\nKing Kicker"},
        {"7h 7c 7d Ks 2c", "7h 7c 7d Qs 2c", "\nKing Kicker"},
        {"2h 4c 6d 8s Tc", "3h 4c 6d 8s Tc", "\nThree Kicker"},
        {"Th Jc Qd Ks Ac", "Tc Js Qh Kd Ad", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(H::KickerString(rank5(c.hand1), rank5(c.hand2)), c.kicker) << c.hand1;
        EXPECT_EQ(H::KickerString(rank5(c.hand2), rank5(c.hand1)), c.kicker) << c.hand2;
    }
    EXPECT_EQ(H::KickerString(0, 5), "");
}

TEST(HandRanking, CreatesTheTwentyOneSubsetsInOrder) {
    const int seven[7] = {1, 2, 3, 4, 5, 6, 7};
    const auto subsets = H::createPermutations(seven);
    ASSERT_EQ(subsets.size(), 21u);
    EXPECT_EQ(subsets.front(), (std::array<int, 5>{3, 4, 5, 6, 7}));
    EXPECT_EQ(subsets[1], (std::array<int, 5>{2, 4, 5, 6, 7}));
    EXPECT_EQ(subsets.back(), (std::array<int, 5>{1, 2, 3, 4, 5}));
    const int hole[2] = {1, 2};
    const int board[5] = {3, 4, 5, 6, 7};
    EXPECT_EQ(H::createPermutations(hole, board), subsets);
}

TEST(HandRanking, SevenCardValuesPickTheBestFive) {
    struct Case {
        const char* hand;
        int value;
    } cases[] = {
        // A flush beats the straight on the same board.
        {"9h 2h Th Jc Qh Kh 5s", H::FLUSH + (13 << 16) + (12 << 12) + (10 << 8) + (9 << 4) + 2},
        {"9h 8h Th Jh Qh Kc 5s", H::STRAIGHT_FLUSH + (12 << 16)},
        // The wheel in one suit under a plain six-high straight.
        {"As 2s 3s 4s 5s 6c 9d", H::STRAIGHT_FLUSH + (5 << 16)},
        // Two sets make a full house of the higher over the lower.
        {"7h 7c 7d 9s 9c 9d 2c", H::FULL_HOUSE + (9 << 16) + (7 << 12)},
        // Three pairs: the best two plus the best remaining kicker.
        {"Ah Ac 5d 5s 3c 3d Kc", H::TWO_PAIR + (14 << 8) + (5 << 4) + 13},
        {"Ah Ac 5d 5s Kc Kd 2c", H::TWO_PAIR + (14 << 8) + (13 << 4) + 5},
        // Quads with a pair: the kicker is the best other card.
        {"8h 8c 8d 8s 3c 3d Qc", H::FOUR_OF_A_KIND + (8 << 16) + (12 << 12)},
        {"2h 4c 6d 8s Tc Qd Ah", H::HIGH_CARD + (14 << 16) + (12 << 12) + (10 << 8) + (8 << 4) + 6},
        // Six cards of one suit: the best five of them.
        {"2h 4h 6h 8h Th Qh Ad", H::FLUSH + (12 << 16) + (10 << 12) + (8 << 8) + (6 << 4) + 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(best7(c.hand), c.value) << c.hand;
        EXPECT_EQ(HandRankingReference::bestOfSeven(cards(c.hand).data()), c.value) << c.hand;
    }
}

namespace {
// n random hands of `size` distinct cards each, back to back.
std::vector<int> randomHands(int n, int size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::array<int, 52> deck = Deck::deck0();
    std::vector<int> hands;
    hands.reserve(static_cast<size_t>(n * size));
    for (int h = 0; h < n; ++h) {
        for (int i = 0; i < size; ++i) {
            std::uniform_int_distribution<int> pick(i, 51);
            std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(pick(rng))]);
            hands.push_back(deck[static_cast<size_t>(i)]);
        }
    }
    return hands;
}
} // namespace

// The slow suite checks two million hands and every five-card hand; this sample keeps the
// everyday run honest.
TEST(HandRanking, TablesAgreeWithTheReferenceOnRandomHands) {
    const std::vector<int> sevens = randomHands(100000, 7, 42);
    int mismatches = 0;
    for (size_t i = 0; i < sevens.size(); i += 7) {
        const int* hand = &sevens[i];
        const int fast = H::evaluate7(hand);
        if (fast != HandRankingReference::bestOfSeven(hand) ||
            fast != H::evaluate7(hand[0], hand[1], hand[2], hand[3], hand[4], hand[5], hand[6]))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);

    const std::vector<int> fives = randomHands(100000, 5, 43);
    mismatches = 0;
    for (size_t i = 0; i < fives.size(); i += 5)
        if (H::determineHandRank(&fives[i]) != HandRankingReference::determineHandRank(&fives[i]))
            ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

// Every way seven cards can fall on the thirteen ranks (49,205 of them) is one slot of the
// seven-card hash table; each is checked once, dealt off-suit, and again with its first five
// distinct ranks made a flush, so that a slot or a weight of the hash gone wrong shows here.
TEST(HandRanking, EveryRankPatternOfSevenCardsMatchesTheReference) {
    // Rank index 0 is the Two; a card is (rank + 1) * 16 + suit.
    auto card = [](int rankIndex, int suit) { return (rankIndex + 3) * 16 + suit; };
    std::vector<std::array<int, 13>> patterns;
    std::array<int, 13> counts{};
    auto spread = [&](auto& self, int rank, int left) -> void {
        if (rank == 13) {
            if (left == 0) patterns.push_back(counts);
            return;
        }
        for (int n = 0; n <= std::min(4, left); ++n) {
            counts[static_cast<size_t>(rank)] = n;
            self(self, rank + 1, left - n);
        }
        counts[static_cast<size_t>(rank)] = 0;
    };
    spread(spread, 0, 7);
    ASSERT_EQ(patterns.size(), 49205u);

    int mismatches = 0;
    int flushes = 0;
    for (const auto& pattern : patterns) {
        // Copies of a rank take different suits, and the suits go round in turn, so no suit
        // gets five cards.
        std::vector<int> hand;
        for (int r = 0; r < 13; ++r)
            for (int n = 0; n < pattern[static_cast<size_t>(r)]; ++n)
                hand.push_back(card(r, static_cast<int>(hand.size()) % 4));
        if (H::evaluate7(hand.data()) != HandRankingReference::bestOfSeven(hand.data()))
            ++mismatches;

        // The first copy of each rank in spades, the others spread over the other suits.
        std::vector<int> suited;
        int other = 0;
        for (int r = 0; r < 13; ++r)
            for (int n = 0; n < pattern[static_cast<size_t>(r)]; ++n)
                suited.push_back(card(r, n == 0 ? 3 : other++ % 3));
        if (std::count_if(suited.begin(), suited.end(), [](int c) { return (c & 15) == 3; }) < 5)
            continue;
        ++flushes;
        if (H::evaluate7(suited.data()) != HandRankingReference::bestOfSeven(suited.data()))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    // Patterns of five or more distinct ranks.
    EXPECT_EQ(flushes, 1716 + 10296 + 12870 + 6435);
}

// Missing, repeated or impossible cards are not hands, but they must not crash or read
// outside the tables; the five-card ranking and findBestHandRank answer as the reference does.
TEST(HandRanking, OddCardsGetTheReferencesAnswerOrAtLeastAValue) {
    const std::vector<std::array<int, 7>> odd = {
        {0, 0, 0, 0, 0, 0, 0},
        {243, 243, 243, 243, 243, 243, 243},
        {243, 242, 241, 240, 243, 242, 241},
        {243, 227, 211, 195, 179, 0, 0},
        {-1, 256, 1000, 52, 47, 244, 2147483647},
        {48, 48, 64, 80, 96, 112, 0},
    };
    for (const auto& hand : odd) {
        const int value = H::evaluate7(hand.data());
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 10 << 20);
        EXPECT_EQ(H::determineHandRank(hand.data()),
                  HandRankingReference::determineHandRank(hand.data()));
        EXPECT_EQ(H::findBestHandRank(hand.data(), hand.data() + 2),
                  HandRankingReference::bestOfSeven(hand.data()));
    }
    // Five aces of spades: the reference calls it an ace-high flush.
    const int aces[5] = {243, 243, 243, 243, 243};
    EXPECT_EQ(H::determineHandRank(aces), H::FLUSH + 0xEEEEE);
}

class FindBestHandRank : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::resetAll();
        H::init();
    }
    void TearDown() override { Statics::resetAll(); }
};

TEST_F(FindBestHandRank, CachesUnderTheSevenNumbersJoinedByUnderscores) {
    const auto hole = cards("As Ks");
    const auto board = cards("2c 5c 9h Kc 5s");
    const int value = H::findBestHandRank(hole.data(), board.data());
    EXPECT_EQ(value, H::TWO_PAIR + (13 << 8) + (5 << 4) + 14);

    int cached = 0;
    ASSERT_TRUE(H::bestCache->TryGetValue(std::string("243_227_48_96_161_224_99"), cached));
    EXPECT_EQ(cached, value);
}

TEST_F(FindBestHandRank, ASecondCallIsServedFromTheCache) {
    const auto hole = cards("Qd Jd");
    const auto board = cards("Td 9d 8c 3h 4s");
    const int first = H::findBestHandRank(hole.data(), board.data());
    EXPECT_EQ(first, H::STRAIGHT + (12 << 16));
    EXPECT_EQ(H::bestCache->Count(), 1);

    // A sentinel under the same key shows the second call never evaluates the cards.
    const std::string key = "210_194_178_162_144_65_83";
    H::bestCache->Put(key, 12345);
    EXPECT_EQ(H::findBestHandRank(hole.data(), board.data()), 12345);
    EXPECT_EQ(H::bestCache->Count(), 1);
}

TEST_F(FindBestHandRank, SwappedHoleCardsMakeANewKeyWithTheSameValue) {
    const auto hole = cards("Qd Jd");
    const auto swapped = cards("Jd Qd");
    const auto board = cards("Td 9d 8c 3h 4s");
    const int first = H::findBestHandRank(hole.data(), board.data());
    const int second = H::findBestHandRank(swapped.data(), board.data());
    EXPECT_EQ(first, second);
    EXPECT_EQ(H::bestCache->Count(), 2);
    int cached = 0;
    EXPECT_TRUE(H::bestCache->TryGetValue(std::string("194_210_178_162_144_65_83"), cached));
    EXPECT_EQ(cached, first);
}

// Simulators play tables on worker threads, all sharing the one cache.
TEST_F(FindBestHandRank, ServesSeveralThreadsAtOnce) {
    const std::vector<int> hands = randomHands(20000, 7, 44);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&hands, &mismatches, t] {
            // Each thread walks the same hands from a different start, so hits and misses mix.
            const size_t count = hands.size() / 7;
            for (size_t n = 0; n < count; ++n) {
                const int* hand = &hands[((n + static_cast<size_t>(t) * 5000) % count) * 7];
                if (H::findBestHandRank(hand, hand + 2) != H::evaluate7(hand)) ++mismatches;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(H::bestCache->Count(), 20000);
}

TEST(HandRankingWithoutInit, FindBestHandRankComputesWithoutACache) {
    Statics::resetAll();
    ASSERT_EQ(H::bestCache, nullptr);
    const auto hole = cards("Ah Ad");
    const auto board = cards("Ac As 2c 3d 9h");
    EXPECT_EQ(H::findBestHandRank(hole.data(), board.data()),
              H::FOUR_OF_A_KIND + (14 << 16) + (9 << 12));
    EXPECT_EQ(H::bestCache, nullptr);
}
