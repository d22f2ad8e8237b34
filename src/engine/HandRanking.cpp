#include "engine/HandRanking.h"

#include "engine/Deck.h"
#include "engine/HandRankingReference.h"
#include "engine/HandRankingTables.h"
#include "platform/core/Statics.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <mutex>
#include <string_view>

namespace marrowby {

std::unique_ptr<LRU<std::string, int>> HandRanking::bestCache;

namespace {
constexpr int kBestCacheCapacity = 100000;

// Simulators and the trainer play tables on worker threads; the one shared cache must not be
// torn by two of them at once. Uncontended, the lock costs far less than the lookup.
std::mutex bestCacheLock;

// True when the n cards are real cards, no two alike. The tables assume this; anything else
// (a 0 for a missing card, a repeated card) takes the reference path, which handles it.
bool distinctRealCards(const int* cards, int n) {
    uint64_t seen = 0;
    for (int i = 0; i < n; ++i) {
        const int c = cards[i];
        if (c < 48 || c > 243 || (c & 15) > 3) return false;
        seen |= uint64_t{1} << (((c >> 4) - 3) * 4 + (c & 15));
    }
    return std::popcount(seen) == n;
}
} // namespace

void HandRanking::init() {
    static bool registered = Statics::add([] {
        const std::lock_guard<std::mutex> lock(bestCacheLock);
        bestCache.reset();
    });
    (void)registered;
    // Called whenever the lobby or a table starts; the cache lives for the whole run.
    const std::lock_guard<std::mutex> lock(bestCacheLock);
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
    if (!distinctRealCards(cards0, 5)) return HandRankingReference::determineHandRank(cards0);
    const HandRankingTables& t = HandRankingTables::get();
    uint64_t sum = 0;
    for (int i = 0; i < 5; ++i) sum += t.cardKey[static_cast<size_t>(cards0[i])];
    const uint64_t flushBits = HandRankingTables::flushBitsOf(sum);
    if (flushBits != 0) return t.flushValue(flushBits, cards0, 5);
    return t.five.lookup(HandRankingTables::rankCounts(sum));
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

namespace {
// Anything but seven real cards: some value, read from the tables. Apart from the flush path
// so that the flush path needs no stack frame of its own.
[[gnu::noinline]] int evaluate7NotSeven(const int* cards7) {
    const HandRankingTables& t = HandRankingTables::get();
    const uint64_t sum = t.sevenSum(cards7);
    const uint64_t flushBits = HandRankingTables::flushBitsOf(sum);
    if (flushBits != 0) return t.flushValue7(flushBits, cards7);
    return t.seven.lookup(sum);
}
} // namespace

int HandRanking::evaluate7Unusual(const int* cards7, uint64_t unusual) {
    if ((unusual & HandRankingTables::NOT_SEVEN_BITS) != 0) [[unlikely]]
        return evaluate7NotSeven(cards7);
    return HandRankingTables::get().flushValue7(unusual, cards7);
}

int HandRanking::findBestHandRank(const int* holeCards, const int* publicCards) {
    const int cards[7] = {holeCards[0],   holeCards[1],   publicCards[0], publicCards[1],
                          publicCards[2], publicCards[3], publicCards[4]};
    // Odd cards get the reference's answer, computed the slow way and never cached.
    if (!distinctRealCards(cards, 7)) return HandRankingReference::bestOfSeven(cards);

    // Seven numbers of at most 11 characters each and six separators.
    char buffer[7 * 12];
    char* end = buffer;
    for (int i = 0; i < 7; ++i) {
        if (i > 0) *end++ = '_';
        end = std::to_chars(end, buffer + sizeof buffer, cards[i]).ptr;
    }
    const std::string_view key(buffer, static_cast<size_t>(end - buffer));

    int value = 0;
    {
        const std::lock_guard<std::mutex> lock(bestCacheLock);
        // Before init() there is no cache to use; the value is simply computed.
        if (!bestCache) return evaluate7(cards);
        if (bestCache->TryGetValue(key, value)) return value;
    }
    value = evaluate7(cards);
    const std::lock_guard<std::mutex> lock(bestCacheLock);
    if (bestCache) bestCache->Put(key, value);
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
        if (field1 != field2) {
            // Appended rather than "\n" + name: GCC 12 at -O3 takes a literal prefixed to a
            // temporary string for an overlapping copy (a false -Wrestrict).
            std::string line = "\n";
            line += Deck::longNameFromRank(std::max(field1, field2));
            line += " Kicker";
            return line;
        }
    }
    return "";
}

} // namespace marrowby
