#include "engine/HandRanking.h"

#include "engine/Deck.h"
#include "engine/HandRankingReference.h"
#include "platform/core/Statics.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace marrowby {

std::unique_ptr<LRU<std::string, int>> HandRanking::bestCache;

namespace {
constexpr int kBestCacheCapacity = 100000;
} // namespace

void HandRanking::init() {
    static bool registered = Statics::add([] { bestCache.reset(); });
    (void)registered;
    // Called whenever the lobby or a table starts; the cache lives for the whole run.
    if (!bestCache) bestCache = std::make_unique<LRU<std::string, int>>(kBestCacheCapacity);
}

std::array<int, 5> HandRanking::sort5Hand(const int* hand) {
    return HandRankingReference::sort5Hand(hand);
}

bool HandRanking::isFlushed(const int* cards) {
    return HandRankingReference::isFlushed(cards);
}

int HandRanking::determineHandRank0(const int* hand0, bool includeFlush) {
    return HandRankingReference::determineHandRank0(hand0, includeFlush);
}

int HandRanking::determineHandRank(const int* cards0) {
    return HandRankingReference::determineHandRank(cards0);
}

std::vector<std::array<int, 5>> HandRanking::createPermutations(const int* cards7) {
    return HandRankingReference::createPermutations(cards7);
}

std::vector<std::array<int, 5>> HandRanking::createPermutations(const int* holeCards,
                                                                const int* publicCards) {
    const int cards[7] = {holeCards[0],   holeCards[1],   publicCards[0], publicCards[1],
                          publicCards[2], publicCards[3], publicCards[4]};
    return HandRankingReference::createPermutations(cards);
}

int HandRanking::evaluate7(const int* cards7) {
    return HandRankingReference::bestOfSeven(cards7);
}

int HandRanking::evaluate7(int c0, int c1, int c2, int c3, int c4, int c5, int c6) {
    const int cards[7] = {c0, c1, c2, c3, c4, c5, c6};
    return evaluate7(cards);
}

int HandRanking::findBestHandRank(const int* holeCards, const int* publicCards) {
    const int cards[7] = {holeCards[0],   holeCards[1],   publicCards[0], publicCards[1],
                          publicCards[2], publicCards[3], publicCards[4]};
    if (!bestCache) return evaluate7(cards);

    // Seven numbers of at most 11 characters each and six separators.
    char buffer[7 * 12];
    char* end = buffer;
    for (int i = 0; i < 7; ++i) {
        if (i > 0) *end++ = '_';
        end = std::to_chars(end, buffer + sizeof buffer, cards[i]).ptr;
    }
    const std::string_view key(buffer, static_cast<size_t>(end - buffer));

    int value = 0;
    if (bestCache->TryGetValue(key, value)) return value;
    value = evaluate7(cards);
    bestCache->Put(std::string(key), value);
    return value;
}

std::string HandRanking::cardNameInRank(int rank, int pos) {
    return Deck::longNameFromRank((rank >> (4 * pos)) & 15);
}

std::string HandRanking::pluralNameInRank(int rank, int pos) {
    return Deck::pluralCardNameFromRank((rank >> (4 * pos)) & 15);
}

std::string HandRanking::getRankName(int rank) {
    switch (getRankValue(rank)) {
    case 1: return "the High Card, " + cardNameInRank(rank, 4);
    case 2: return "A Pair of " + pluralNameInRank(rank, 3);
    case 3: return "Two Pair, " + pluralNameInRank(rank, 2) + " and " + pluralNameInRank(rank, 1);
    case 4: return "Three " + pluralNameInRank(rank, 2);
    case 5: return "a Straight, " + cardNameInRank(rank, 4) + " high";
    case 6: return "a Flush, " + cardNameInRank(rank, 4) + " high";
    case 7:
        return "a Full House, " + pluralNameInRank(rank, 4) + " over " + pluralNameInRank(rank, 3);
    case 8: return "Four " + pluralNameInRank(rank, 4);
    case 9:
        if (((rank >> 16) & 15) == 14) return "a Royal Flush";
        return "a Straight Flush, " + cardNameInRank(rank, 4) + " high";
    default: return "";
    }
}

std::string HandRanking::KickerString(int rank1, int rank2) {
    const std::string name = getRankName(rank1);
    // A value of no category has no name and so nothing a kicker could add to.
    if (name.empty() || name != getRankName(rank2)) return "";
    for (int pos = 4; pos >= 0; --pos) {
        const int field1 = (rank1 >> (4 * pos)) & 15;
        const int field2 = (rank2 >> (4 * pos)) & 15;
        if (field1 != field2)
            return "\n" + Deck::longNameFromRank(std::max(field1, field2)) + " Kicker";
    }
    return "";
}

} // namespace marrowby
