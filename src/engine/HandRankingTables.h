// The lookup tables behind HandRanking's fast evaluation. They are made when the game is built:
// marrowby-evaltables (tools/evaltables) fills them from HandRankingReference and writes them
// out as the constant instance below, so they are ready before main() and read-only for
// good; any number of threads may evaluate at once.
//
// Every card entry keeps a 4-bit count per suit in bits 0..15, so that summing the entries of
// a hand's cards counts its suits and reveals a flush. Above them:
// - cardKey packs a 3-bit count per rank (Two in bits 16..18, Ace in bits 52..54): the sum
//   gives the rank counts, which a multiplicative perfect hash maps to a five-card value;
// - sevenKey counts the card itself in bits 16..18 and holds a random 44-bit weight of its
//   rank from bit 20 up: the sum of seven weights depends on the rank counts alone and is
//   itself the hash of the seven-card table, so the hottest path of the game needs no
//   multiply between the loads, and one test of the sum finds both a flush and a hand that
//   is not seven real cards.
// Even repeated or invalid cards keep every counter in range (at most seven cards), and the
// hash tables read only the bits they index by, so no input can index outside a table.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace marrowby {

// A perfect hash from the rank counts of every hand of one size to its best value without
// flushes. One multiply gives a bucket (top bits) and a base slot (the bits below); each
// bucket's displacement moves its keys to free slots. Few buckets keep the displacements
// small enough to stay in the first-level cache next to cardKey.
template <int SlotBits, int BucketBits> struct RankCountTable {
    static constexpr int SLOTS = 1 << SlotBits;
    static constexpr int BUCKETS = 1 << BucketBits;
    static constexpr int BUCKET_SHIFT = 64 - BucketBits;
    static constexpr int SLOT_SHIFT = 64 - BucketBits - SlotBits;

    uint64_t multiplier = 0;
    std::array<uint16_t, BUCKETS> displacement{};
    std::array<int32_t, SLOTS> values{};

    static uint32_t bucketOf(uint64_t hash) { return static_cast<uint32_t>(hash >> BUCKET_SHIFT); }
    static uint32_t baseOf(uint64_t hash) {
        return static_cast<uint32_t>(hash >> SLOT_SHIFT) & (SLOTS - 1);
    }
    int lookup(uint64_t rankCounts) const {
        const uint64_t hash = rankCounts * multiplier;
        return values[(baseOf(hash) ^ displacement[bucketOf(hash)]) & (SLOTS - 1)];
    }
};

// The same displacement scheme keyed by a sum of seven-card keys: bits 20..31 pick the
// bucket, each a single shift away, and the top 16 bits are the base slot. Base and
// displacement are both below SLOTS, so their exclusive or needs no mask.
struct WeightedSumTable {
    static constexpr int SLOTS = 1 << 16;
    static constexpr int BUCKETS = 1 << 12;

    std::array<uint16_t, BUCKETS> displacement{};
    std::array<int32_t, SLOTS> values{};

    static uint32_t bucketOf(uint64_t sum) { return static_cast<uint32_t>(sum) >> 20; }
    static uint32_t baseOf(uint64_t sum) { return static_cast<uint32_t>(sum >> 48); }
    int lookup(uint64_t sum) const { return values[baseOf(sum) ^ displacement[bucketOf(sum)]]; }
};

// An empty statement the optimiser must treat as changing v: it keeps a balanced sum from
// being re-chained into one long serial chain of adds.
template <typename T> inline void keepApart(T& v) {
#if defined(__GNUC__) || defined(__clang__)
    asm("" : "+r"(v));
#else
    (void)v;
#endif
}

class HandRankingTables {
public:
    static constexpr int RANK_SHIFT = 16;
    // Adding 3 to every suit counter sets its top bit exactly when the suit holds five or
    // more cards.
    static constexpr uint64_t FLUSH_BIAS = 0x3333;
    static constexpr uint64_t FLUSH_BITS = 0x8888;
    // Where the seven-card key counts cards, and the lowest bit of its rank weights.
    static constexpr int COUNT_SHIFT = 16;
    static constexpr int WEIGHT_SHIFT = 20;
    // Adding 1 to the card count of seven real cards clears its three bits (and carries into
    // bit 19, which nothing reads); fewer cards leave one of them set.
    static constexpr uint64_t UNUSUAL_BIAS = FLUSH_BIAS + (uint64_t{1} << COUNT_SHIFT);
    static constexpr uint64_t NOT_SEVEN_BITS = uint64_t{7} << COUNT_SHIFT;
    static constexpr uint64_t UNUSUAL_BITS = FLUSH_BITS | NOT_SEVEN_BITS;
    static constexpr int SUIT_RANK_BIT_OFFSET = 4;

    // Indexed by card int (cards are below 256); 0 for anything that is not a real card.
    std::array<uint64_t, 256> cardKey{};
    // The seven-card keys, indexed by card int like cardKey. A real card's low four bits are
    // its suit, 0 to 3, so the entries four places further on belong to no card: they hold
    // the card's rank bit (Two = bit 0) in its suit's 16-bit lane, which a flush needs, in
    // the cache line the hot path has just read.
    std::array<uint64_t, 256 + SUIT_RANK_BIT_OFFSET> sevenKey{};
    // Indexed by the 13-bit rank mask of one suit: the best flush or straight flush among
    // those ranks; 0 for masks of fewer than five ranks.
    std::array<int32_t, 8192> flush{};
    WeightedSumTable seven;      // 49,205 rank-count patterns of seven cards
    RankCountTable<13, 11> five; // 6,175 patterns of five cards

    // The summed seven-card keys of seven cards. The uint8_t casts keep any int inside the
    // table; the adds form a balanced tree, three deep instead of a chain of six; the first
    // two cards come in one load, which leaves more room for other hands' loads in flight.
    uint64_t sevenSum(const int* c) const {
        const uint64_t* k = sevenKey.data();
        uint64_t firstTwo;
        std::memcpy(&firstTwo, c, sizeof firstTwo);
        constexpr bool little = std::endian::native == std::endian::little;
        const uint64_t c0 = little ? firstTwo : firstTwo >> 32;
        const uint64_t c1 = little ? firstTwo >> 32 : firstTwo;
        uint64_t a = k[static_cast<uint8_t>(c0)];
        uint64_t b = k[static_cast<uint8_t>(c[2])];
        uint64_t d = k[static_cast<uint8_t>(c[4])];
        keepApart(a);
        keepApart(b);
        keepApart(d);
        a += k[static_cast<uint8_t>(c1)];
        b += k[static_cast<uint8_t>(c[3])];
        d += k[static_cast<uint8_t>(c[5])];
        keepApart(a);
        keepApart(b);
        keepApart(d);
        uint64_t e = a + b;
        d += k[static_cast<uint8_t>(c[6])];
        keepApart(e);
        keepApart(d);
        return e + d;
    }
    // Non-zero when some suit holds five or more of the summed cards.
    static uint64_t flushBitsOf(uint64_t sum) { return (sum + FLUSH_BIAS) & FLUSH_BITS; }
    // For a sevenSum: zero for seven real cards without a flush, the common case.
    static uint64_t unusualBitsOf(uint64_t sum) { return (sum + UNUSUAL_BIAS) & UNUSUAL_BITS; }
    // The 3-bit rank counts (Two in bits 0..2) of summed cardKey entries.
    static uint64_t rankCounts(uint64_t sum) { return sum >> RANK_SHIFT; }
    // The best flush of n cards whose summed key has these flush bits (not zero): five or more
    // cards of one suit leave no room for a full house or four of a kind in seven cards.
    int flushValue(uint64_t flushBits, const int* cards, int n) const {
        uint64_t lanes = 0;
        for (int i = 0; i < n; ++i) lanes |= suitRankBit(cards[i]);
        return flushOfLanes(flushBits, lanes);
    }
    // The same for seven cards, written out for the evaluator's flush path.
    int flushValue7(uint64_t flushBits, const int* c) const {
        const uint64_t lanes =
            ((suitRankBit(c[0]) | suitRankBit(c[1])) | (suitRankBit(c[2]) | suitRankBit(c[3]))) |
            ((suitRankBit(c[4]) | suitRankBit(c[5])) | suitRankBit(c[6]));
        return flushOfLanes(flushBits, lanes);
    }
    // Any int reads inside sevenKey; only a real card's answer means anything.
    uint64_t suitRankBit(int card) const {
        return sevenKey[static_cast<uint8_t>(card) + SUIT_RANK_BIT_OFFSET];
    }
    int flushOfLanes(uint64_t flushBits, uint64_t lanes) const {
        // The top bit only spares countr_zero its test for zero; flush bits sit below bit 16.
        const int suit = std::countr_zero(flushBits | (uint64_t{1} << 63)) >> 2;
        return flush[(lanes >> (16 * suit)) & 0x1FFF];
    }

    // The tables, built with the game.
    static const HandRankingTables& get() { return instance; }

private:
    // Defined in the source the generator writes; a plain aggregate, so the whole of it is a
    // constant the compiler lays out, with no code run at start-up.
    static const HandRankingTables instance;
};

} // namespace marrowby
