/*
 * Ranks one to seven card codes and reports which of them make the hand. Five or more cards go
 * through the evaluator one choice of five at a time; fewer are ranked here by counting ranks,
 * packed into the same kind of value so that label can name either result. Nothing is kept between
 * calls. The winning cards come back as positions, so a caller needs its own span to turn them
 * into codes again.
 */
#include "table/HandReading.h"

#include "engine/Deck.h"
#include "engine/HandRanking.h"

#include <algorithm>

namespace marrowby {

namespace {

// Fewer than five cards: counts of each rank decide, every other card is a kicker.
HandReading::Best bestOfFew(std::span<const int> cards) {
    HandReading::Best out;
    const int n = static_cast<int>(cards.size());
    std::array<int, 15> count{};
    for (const int c : cards) ++count[static_cast<size_t>(Deck::returnCardRank(c))];
    // Ranks grouped by how often they appear, highest group first, then highest rank.
    std::array<int, 5> order{};
    int k = 0;
    for (int times = 4; times >= 1; --times)
        for (int r = 14; r >= 2; --r)
            if (count[static_cast<size_t>(r)] == times) order[static_cast<size_t>(k++)] = r;
    const int top = count[static_cast<size_t>(order[0])];
    const int next = k > 1 ? count[static_cast<size_t>(order[1])] : 0;
    // Packs the ranks of order into four-bit fields, the first at shift and each next one four
    // bits lower. A pair of nines with a king gives order {9, 13}, and fields(0, 12) is (9 << 12)
    // + (13 << 8) = 40192. With at most four cards the lowest shift used is 4.
    auto fields = [&](int from, int shift) {
        int v = 0;
        for (int i = from; i < k; ++i, shift -= 4) v += order[static_cast<size_t>(i)] << shift;
        return v;
    };
    if (top == 4)
        out.rank = HandRanking::FOUR_OF_A_KIND + fields(0, 16);
    else if (top == 3)
        out.rank = HandRanking::THREE_OF_A_KIND + fields(0, 8);
    else if (top == 2 && next == 2)
        out.rank = HandRanking::TWO_PAIR + fields(0, 8);
    else if (top == 2)
        out.rank = HandRanking::PAIR + fields(0, 12);
    else
        out.rank = HandRanking::HIGH_CARD + fields(0, 16);
    out.count = n;
    for (int i = 0; i < n; ++i) out.five[static_cast<size_t>(i)] = i;
    return out;
}

} // namespace

HandReading::Best HandReading::best(std::span<const int> cards) {
    const int n = static_cast<int>(cards.size());
    if (n == 0 || n > 7) return {};
    if (n < 5) return bestOfFew(cards);
    Best out;
    out.count = 5;
    // Every five of the n (at most 21): the first of equal values is kept.
    std::array<int, 5> pick{};
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        pick = {a, b, c, d, e};
                        int hand[5];
                        for (size_t i = 0; i < 5; ++i)
                            hand[i] = cards[static_cast<size_t>(pick[i])];
                        const int rank = HandRanking::determineHandRank(hand);
                        // Picks come in ascending order of position, so on a tie the cards placed
                        // earlier in the span are preferred: the caller's order decides which of
                        // two equal fives is reported.
                        if (rank > out.rank) {
                            out.rank = rank;
                            out.five = pick;
                        }
                    }
    return out;
}

std::string HandReading::label(int rank) {
    std::string name = HandRanking::getRankName(rank);
    // The space that ends each article keeps a name starting with "Ace" from losing its first
    // letter.
    for (const std::string_view article : {"the ", "A ", "a "}) {
        if (name.starts_with(article)) {
            name.erase(0, article.size());
            break;
        }
    }
    return name;
}

int HandReading::cardFromSpriteName(std::string_view name) {
    if (name.size() != 2) return 0;
    const int card = Deck::encodeCard(name);
    const int rank = Deck::returnCardRank(card);
    if (rank < 2 || rank > 14 || Deck::returnSuit(card) > 3) return 0;
    // The evaluator's reading is lenient about letter case; a face's name is exact.
    return Deck::fullCardName(card) == name ? card : 0;
}

} // namespace marrowby
