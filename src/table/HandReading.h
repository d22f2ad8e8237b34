// Reading a hand the way a player at the table does: the best hand in the cards that show
// (two hole cards alone before the flop, up to seven with the whole board), its name as a
// label reads ("Pair of Nines", "Flush, Ace high"), and which five cards make it. Plain
// logic over card codes; the table's labels and showdown marks (HandNames) are built on it.
#pragma once

#include <array>
#include <span>
#include <string>

namespace marrowby {

class HandReading {
public:
    // The best five of the cards, as positions into the span they came in.
    struct Best {
        int rank = 0; // a hand rank value; 0 when there were no cards
        std::array<int, 5> five{-1, -1, -1, -1, -1};
        int count = 0; // how many of five are used (fewer than five cards use them all)
    };

    // The best hand in 1 to 7 distinct real cards. Fewer than five cards can make no straight
    // or flush; they rank as the pairs, trips or quads they hold, with the rest as kickers,
    // in the same fields a five-card value uses, so the evaluator's names read them.
    static Best best(std::span<const int> cards);

    // The evaluator's name for rank as a label shows it: without the sentence's article
    // ("A Pair of Nines" reads "Pair of Nines", "the High Card, Ace" reads "High Card, Ace").
    // Empty for a value of no category.
    static std::string label(int rank);

    // The card code a sprite name stands for ("As", "Td"), or 0 for any other picture (a
    // card's back, its shadow, an empty name).
    static int cardFromSpriteName(std::string_view name);
};

} // namespace marrowby
