// The plain, obvious hand evaluator: five cards ranked step by step, seven cards as the best
// of their 21 five-card subsets. It is slow on purpose and kept forever: the fast tables in
// HandRanking are built from it when the game is built, and the tests check the fast path
// against it.
#pragma once

#include <array>
#include <vector>

namespace marrowby {

class HandRankingReference {
public:
    // The five cards in ascending rank order; equal ranks keep their input order.
    static std::array<int, 5> sort5Hand(const int* hand);
    // True when the first five cards share one suit.
    static bool isFlushed(const int* cards);
    // Hand rank value of five cards; suits are ignored unless includeFlush.
    static int determineHandRank0(const int* hand0, bool includeFlush);
    // Hand rank value of five cards, flushes included.
    static int determineHandRank(const int* cards0);
    // The 21 five-card subsets of seven cards: for i < j, every card but positions i and j,
    // in input order.
    static std::vector<std::array<int, 5>> createPermutations(const int* cards7);
    // The best determineHandRank over the 21 subsets (0 if none is better).
    static int bestOfSeven(const int* cards7);
};

} // namespace marrowby
