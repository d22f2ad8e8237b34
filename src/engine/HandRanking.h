// Hand rank values: one int per poker hand, larger is better, equal values tie.
// category << 20 plus 4-bit rank fields as tie-break. The seven-card evaluation is the
// hot path of the whole game (the odds estimator runs it thousands of times per decision).
#pragma once

#include "engine/HandRankingTables.h"
#include "foundation/LRU.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marrowby {

class HandRanking {
public:
    static constexpr int HIGH_CARD = 1 << 20;
    static constexpr int PAIR = 2 << 20;
    static constexpr int TWO_PAIR = 3 << 20;
    static constexpr int THREE_OF_A_KIND = 4 << 20;
    static constexpr int STRAIGHT = 5 << 20;
    static constexpr int FLUSH = 6 << 20;
    static constexpr int FULL_HOUSE = 7 << 20;
    static constexpr int FOUR_OF_A_KIND = 8 << 20;
    static constexpr int STRAIGHT_FLUSH = 9 << 20;

    // Creates bestCache; runs before the first findBestHandRank, and before any worker thread
    // evaluates. (The evaluation tables are constants built with the game.)
    static void init();

    static std::array<int, 5> sort5Hand(const int* hand);
    static bool isFlushed(const int* cards);
    static int determineHandRank0(const int* hand0, bool includeFlush);
    static int determineHandRank(const int* cards0);
    static std::vector<std::array<int, 5>> createPermutations(const int* cards7);
    static std::vector<std::array<int, 5>> createPermutations(const int* holeCards,
                                                              const int* publicCards);

    // Best value of two hole cards and five board cards, memoised in bestCache under the
    // seven card numbers joined by "_" (order matters). Safe from several threads; cards that
    // are no hand (a 0, a repeat) get the reference's value, uncached.
    static int findBestHandRank(const int* holeCards, const int* publicCards);

    // The same value without touching the cache (table-driven).
    static int evaluate7(const int* cards7);
    static int evaluate7(int c0, int c1, int c2, int c3, int c4, int c5, int c6);

    static int getRankValue(int rank) { return (rank >> 20) & 15; }
    // The English description ("A Pair of Kings"); empty for a value of no category.
    static std::string getRankName(int rank);
    // "\n<Rank> Kicker" telling rank1 from rank2 when their names are equal, else "".
    static std::string KickerString(int rank1, int rank2);
    static std::string cardNameInRank(int rank, int pos);
    static std::string pluralNameInRank(int rank, int pos);

    static std::unique_ptr<LRU<std::string, int>> bestCache;

private:
    // evaluate7 of a flush or of anything but seven real cards, given the sum's unusual bits.
    static int evaluate7Unusual(const int* cards7, uint64_t unusual);
};

// The hot path lives here so that loops over many hands inline it: six loads of cards, seven of
// keys, six adds, one test, and one perfect-hash lookup indexed straight from the sum. Flushes
// (about one hand in thirty) and anything but seven real cards go out of line: the loop stays
// short, and that pays more than the call costs the few. Cards must be seven distinct real cards;
// anything else yields some value without reading outside the tables.
inline int HandRanking::evaluate7(const int* cards7) {
    const HandRankingTables& t = HandRankingTables::get();
    const uint64_t sum = t.sevenSum(cards7);
    const uint64_t unusual = HandRankingTables::unusualBitsOf(sum);
    if (unusual == 0) [[likely]]
        return t.seven.lookup(sum);
    return evaluate7Unusual(cards7, unusual);
}

inline int HandRanking::evaluate7(int c0, int c1, int c2, int c3, int c4, int c5, int c6) {
    const int cards[7] = {c0, c1, c2, c3, c4, c5, c6};
    return evaluate7(cards);
}

} // namespace marrowby
