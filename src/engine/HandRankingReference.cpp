/*
 * Ranks five cards by sorting them, counting each rank and testing the categories from the
 * strongest down, so the first match is the answer. bestOfSeven passes each subset from
 * createPermutations to determineHandRank and keeps the largest value. Within a category the
 * deciding rank sits in the highest field, so a plain integer comparison settles kickers too. No
 * state is kept between calls.
 */
#include "engine/HandRankingReference.h"

#include "engine/Deck.h"
#include "engine/HandRanking.h"

#include <algorithm>

namespace marrowby {

std::array<int, 5> HandRankingReference::sort5Hand(const int* hand) {
    std::array<int, 5> sorted{};
    std::array<bool, 5> taken{};
    for (int k = 0; k < 5; ++k) {
        int pick = -1;
        for (int i = 0; i < 5; ++i) {
            if (taken[i]) continue;
            // The strict less-than lets the earlier card win among equal ranks, which keeps the
            // sort stable.
            if (pick < 0 || Deck::returnCardRank(hand[i]) < Deck::returnCardRank(hand[pick]))
                pick = i;
        }
        taken[pick] = true;
        sorted[k] = hand[pick];
    }
    return sorted;
}

bool HandRankingReference::isFlushed(const int* cards) {
    const int suit = Deck::returnSuit(cards[0]);
    for (int i = 1; i < 5; ++i)
        if (Deck::returnSuit(cards[i]) != suit) return false;
    return true;
}

int HandRankingReference::determineHandRank0(const int* hand0, bool includeFlush) {
    const std::array<int, 5> hand = sort5Hand(hand0);
    const int a = Deck::returnCardRank(hand[0]);
    const int b = Deck::returnCardRank(hand[1]);
    const int c = Deck::returnCardRank(hand[2]);
    const int d = Deck::returnCardRank(hand[3]);
    const int e = Deck::returnCardRank(hand[4]);

    // The ace sorts last as 14, so the five-high straight arrives as 2 3 4 5 14 and needs its own
    // test. Its high card counts as 5, which places it below 2 3 4 5 6.
    const bool wheel = a == 2 && b == 3 && c == 4 && d == 5 && e == 14;
    const bool straight = wheel || (b == a + 1 && c == a + 2 && d == a + 3 && e == a + 4);
    const int straightHigh = wheel ? 5 : e;
    const bool suited = isFlushed(hand.data());

    if (includeFlush && straight && suited)
        return HandRanking::STRAIGHT_FLUSH + (straightHigh << 16);

    // Ranks outside 2..14 (a 0 "no card" has rank -1) are left out of the counts, so they
    // can never make a pair or better.
    std::array<int, 15> count{};
    for (int card : hand) {
        const int rank = Deck::returnCardRank(card);
        if (rank >= 2 && rank <= 14) ++count[rank];
    }

    for (int q = 14; q >= 2; --q) {
        if (count[q] != 4) continue;
        int kicker = 0;
        for (int k = 2; k <= 14; ++k)
            if (count[k] == 1) kicker = k;
        return HandRanking::FOUR_OF_A_KIND + (q << 16) + (kicker << 12);
    }

    // Three of a kind without a pair falls through this loop, because flush and straight outrank
    // it and must be tried first.
    for (int t = 14; t >= 2; --t) {
        if (count[t] != 3) continue;
        for (int p = 14; p >= 2; --p)
            if (count[p] == 2) return HandRanking::FULL_HOUSE + (t << 16) + (p << 12);
    }

    // Ace, king, nine, five, two packs to 0xED952, so comparing two such values compares the
    // highest cards first.
    const int packed = (e << 16) + (d << 12) + (c << 8) + (b << 4) + a;
    if (includeFlush && suited) return HandRanking::FLUSH + packed;
    if (straight) return HandRanking::STRAIGHT + (straightHigh << 16);

    // Appends the single cards from high to low after the leading fields.
    auto withKickers = [&count](int value) {
        // Each kicker moves the value up one hex digit: a pair of kings with ace, nine and four
        // grows from 0xD to 0xDE, 0xDE9 and 0xDE94. Paired ranks are skipped because their count
        // is not 1.
        for (int k = 14; k >= 2; --k)
            if (count[k] == 1) value = value * 16 + k;
        return value;
    };

    for (int t = 14; t >= 2; --t)
        if (count[t] == 3) return HandRanking::THREE_OF_A_KIND + withKickers(t);

    int high = 0;
    int low = 0;
    for (int p = 14; p >= 2; --p) {
        if (count[p] != 2) continue;
        if (high == 0)
            high = p;
        else if (low == 0)
            low = p;
    }
    if (low != 0) return HandRanking::TWO_PAIR + withKickers(high * 16 + low);
    if (high != 0) return HandRanking::PAIR + withKickers(high);
    return HandRanking::HIGH_CARD + packed;
}

int HandRankingReference::determineHandRank(const int* cards0) {
    const std::array<int, 5> sorted = sort5Hand(cards0);
    return determineHandRank0(sorted.data(), isFlushed(sorted.data()));
}

std::vector<std::array<int, 5>> HandRankingReference::createPermutations(const int* cards7) {
    std::vector<std::array<int, 5>> subsets;
    subsets.reserve(21);
    for (int i = 0; i < 7; ++i) {
        for (int j = i + 1; j < 7; ++j) {
            std::array<int, 5> subset{};
            int n = 0;
            for (int k = 0; k < 7; ++k)
                if (k != i && k != j) subset[n++] = cards7[k];
            subsets.push_back(subset);
        }
    }
    return subsets;
}

int HandRankingReference::bestOfSeven(const int* cards7) {
    // The lowest category starts at 1 << 20, so 0 loses to the first ranked hand.
    int best = 0;
    for (const auto& subset : createPermutations(cards7))
        best = std::max(best, determineHandRank(subset.data()));
    return best;
}

} // namespace marrowby
