#include "evaltables/HandRankingTablesBuilder.h"

#include "engine/Deck.h"
#include "engine/HandRankingReference.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace marrowby {

namespace {

constexpr int kRanks = 13;

// Where the seven-card hash's weight stream starts (see placeSeven).
constexpr uint64_t kSevenSeed = 0x7e1a95cebb1a2d20ull;

int cardOf(int rank, int suit) {
    return (rank + 1) * 16 + suit;
}

// One hand's shape without suits: how many cards of each rank (index 0 = Two).
using RankCounts = std::array<int, kRanks>;

// The counts as the hot path sees them after its shift: 3 bits per rank, Two lowest.
uint64_t packCounts(const RankCounts& counts) {
    uint64_t key = 0;
    for (int r = 0; r < kRanks; ++r) key |= static_cast<uint64_t>(counts[r]) << (3 * r);
    return key;
}

// Every way to spread `left` more cards over the ranks from `rank` up, at most four of a rank.
void enumerateCounts(int rank, int left, RankCounts& counts, std::vector<RankCounts>& out) {
    if (rank == kRanks) {
        if (left == 0) out.push_back(counts);
        return;
    }
    for (int n = 0; n <= std::min(4, left); ++n) {
        counts[rank] = n;
        enumerateCounts(rank + 1, left - n, counts, out);
    }
    counts[rank] = 0;
}

// Real cards with these rank counts and no five of one suit: the cards, in rank order, take
// the suits in turn, so copies of a rank differ in suit and no suit gets more than two of
// seven cards.
std::vector<int> offsuitCards(const RankCounts& counts) {
    std::vector<int> cards;
    for (int r = 0; r < kRanks; ++r)
        for (int n = 0; n < counts[r]; ++n)
            cards.push_back(cardOf(r + 2, static_cast<int>(cards.size()) % 4));
    return cards;
}

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Each key's bucket and base slot under one choice of hash.
struct Hashed {
    std::vector<uint32_t> bucket;
    std::vector<uint32_t> base;
};

// Places one key per slot: buckets are filled largest first, each with the smallest
// displacement whose slots are all still free. Returns false if this hash cannot work.
template <size_t Buckets, size_t Slots>
bool tryPlace(std::array<uint16_t, Buckets>& displacement, std::array<int32_t, Slots>& slots,
              const Hashed& hashed, const std::vector<int>& values) {
    static_assert(Slots <= 65536, "displacements are 16-bit");
    displacement.fill(0);
    slots.fill(0);
    std::vector<std::vector<int>> buckets(Buckets);
    for (size_t i = 0; i < values.size(); ++i)
        buckets[hashed.bucket[i]].push_back(static_cast<int>(i));

    std::vector<int> order(Buckets);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&buckets](int a, int b) {
        return buckets[static_cast<size_t>(a)].size() > buckets[static_cast<size_t>(b)].size();
    });

    // Bytes, not bits: this loop is most of the building's cost.
    std::vector<uint8_t> taken(Slots, 0);
    std::vector<uint32_t> bases;
    for (int b : order) {
        const auto& members = buckets[static_cast<size_t>(b)];
        if (members.empty()) break;
        bases.clear();
        for (int i : members) bases.push_back(hashed.base[static_cast<size_t>(i)]);
        // Two keys with one base in one bucket collide under every displacement.
        std::vector<uint32_t> sorted = bases;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;

        // The smallest displacement that lands every key of the bucket on a free slot. The
        // first four keys are tested together: one branch that is almost always taken, where
        // testing them one by one mispredicts on nearly every displacement.
        const size_t count = bases.size();
        const uint32_t b0 = bases[0], b1 = bases[std::min<size_t>(1, count - 1)],
                       b2 = bases[std::min<size_t>(2, count - 1)],
                       b3 = bases[std::min<size_t>(3, count - 1)];
        constexpr uint32_t mask = Slots - 1;
        uint32_t d = 0;
        for (; d < Slots; ++d) {
            if (taken[(b0 ^ d) & mask] | taken[(b1 ^ d) & mask] | taken[(b2 ^ d) & mask] |
                taken[(b3 ^ d) & mask])
                continue;
            size_t m = 4;
            while (m < count && !taken[(bases[m] ^ d) & mask]) ++m;
            if (m >= count) break;
        }
        if (d == Slots) return false;
        displacement[static_cast<size_t>(b)] = static_cast<uint16_t>(d);
        for (size_t m = 0; m < count; ++m) {
            const uint32_t slot = (bases[m] ^ d) & (Slots - 1);
            taken[slot] = 1;
            slots[slot] = values[static_cast<size_t>(members[m])];
        }
    }
    return true;
}

// Most candidate hashes fail (two keys of a bucket on one base) and each try costs a few ms,
// so the candidates come from a fixed seed and the one this search settled on is tried first:
// the tables are the same in every run and built at the first attempt. Failing loudly beats
// evaluating wrongly, though with these sizes it cannot happen.
[[noreturn]] void noPerfectHash(int handSize) {
    throw std::logic_error("no perfect hash for the hand evaluator's rank counts of " +
                           std::to_string(handSize) + " cards");
}

constexpr int kAttempts = 2000;

// Five cards: a multiplier of the packed rank counts.
void placeFive(RankCountTable<13, 11>& table, const std::vector<uint64_t>& keys,
               const std::vector<int>& values, uint64_t firstTry) {
    using Table = RankCountTable<13, 11>;
    uint64_t seed = 0x6D6172726F7762ull + 5;
    Hashed hashed;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        table.multiplier = attempt == 0 ? firstTry : splitmix64(seed) | 1;
        hashed.bucket.clear();
        hashed.base.clear();
        for (const uint64_t key : keys) {
            hashed.bucket.push_back(Table::bucketOf(key * table.multiplier));
            hashed.base.push_back(Table::baseOf(key * table.multiplier));
        }
        if (tryPlace(table.displacement, table.values, hashed, values)) return;
    }
    noPerfectHash(5);
}

// Seven cards: one random weight per rank, drawn from a stream that starts at firstSeed.
// Returns the weights that placed every key. The low bits stay clear for the suit and card
// counts.
std::array<uint64_t, kRanks> placeSeven(WeightedSumTable& table,
                                        const std::vector<RankCounts>& shapes,
                                        const std::vector<int>& values, uint64_t firstSeed) {
    uint64_t seed = firstSeed;
    std::array<uint64_t, kRanks> weights{};
    Hashed hashed;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        for (uint64_t& w : weights)
            w = splitmix64(seed) >> HandRankingTables::WEIGHT_SHIFT
                                        << HandRankingTables::WEIGHT_SHIFT;
        hashed.bucket.clear();
        hashed.base.clear();
        for (const RankCounts& counts : shapes) {
            uint64_t sum = 0;
            for (int r = 0; r < kRanks; ++r) sum += static_cast<uint64_t>(counts[r]) * weights[r];
            hashed.bucket.push_back(WeightedSumTable::bucketOf(sum));
            hashed.base.push_back(WeightedSumTable::baseOf(sum));
        }
        if (tryPlace(table.displacement, table.values, hashed, values)) return weights;
    }
    noPerfectHash(7);
}

std::vector<uint64_t> shapeKeys(int handSize, std::vector<RankCounts>& shapes) {
    RankCounts counts{};
    enumerateCounts(0, handSize, counts, shapes);
    std::vector<uint64_t> keys;
    keys.reserve(shapes.size());
    for (const auto& shape : shapes) keys.push_back(packCounts(shape));
    return keys;
}

// Five cards without a flush: the reference's value for off-suit cards of each shape.
void buildFive(RankCountTable<13, 11>& five) {
    std::vector<RankCounts> shapes;
    const std::vector<uint64_t> keys = shapeKeys(5, shapes);
    std::vector<int> values;
    values.reserve(shapes.size());
    for (const auto& shape : shapes)
        values.push_back(HandRankingReference::determineHandRank(offsuitCards(shape).data()));
    placeFive(five, keys, values, 0x7190545c31f4f3b1ull);
}

// Seven cards without a flush: the best of the shapes left by taking away any two cards,
// which is the reference's best of 21 subsets, read from the finished five-card table.
// Returns the rank weights of the seven-card hash.
std::array<uint64_t, kRanks> buildSeven(WeightedSumTable& seven,
                                        const RankCountTable<13, 11>& five) {
    std::vector<RankCounts> shapes;
    const std::vector<uint64_t> keys = shapeKeys(7, shapes);
    std::vector<int> values;
    values.reserve(shapes.size());
    for (size_t s = 0; s < shapes.size(); ++s) {
        const RankCounts& counts = shapes[s];
        int best = 0;
        for (int i = 0; i < kRanks; ++i) {
            if (counts[i] == 0) continue;
            for (int j = i; j < kRanks; ++j) {
                if (counts[j] < (j == i ? 2 : 1)) continue;
                const uint64_t left = keys[s] - (uint64_t{1} << (3 * i)) - (uint64_t{1} << (3 * j));
                best = std::max(best, five.lookup(left));
            }
        }
        values.push_back(best);
    }
    return placeSeven(seven, shapes, values, kSevenSeed);
}

// Five suited ranks take the reference's value; six or seven the best of their subsets, each
// one rank smaller and so already filled (masks grow in numeric order).
void buildFlushTable(std::array<int32_t, 8192>& flush) {
    for (uint32_t mask = 0; mask < flush.size(); ++mask) {
        const int n = std::popcount(mask);
        // A hand of at most seven cards never has more than seven of one suit.
        if (n < 5 || n > 7) continue;
        if (n == 5) {
            int cards[5];
            int k = 0;
            for (int r = 0; r < kRanks; ++r)
                if (mask & (1u << r)) cards[k++] = cardOf(r + 2, 0);
            flush[mask] = HandRankingReference::determineHandRank(cards);
            continue;
        }
        int best = 0;
        for (uint32_t bit = 1; bit < (1u << kRanks); bit <<= 1)
            if (mask & bit) best = std::max(best, flush[mask & ~bit]);
        flush[mask] = best;
    }
}

// One array as a braced list, several numbers a line.
template <typename T, size_t N>
void writeArray(std::ostream& out, const std::array<T, N>& values, int perLine) {
    out << "{\n";
    char number[24];
    for (size_t i = 0; i < N; ++i) {
        if constexpr (sizeof(T) == 8)
            std::snprintf(number, sizeof number, "0x%llxull",
                          static_cast<unsigned long long>(values[i]));
        else
            std::snprintf(number, sizeof number, "%lld", static_cast<long long>(values[i]));
        out << (i % static_cast<size_t>(perLine) == 0 ? "" : " ") << number << ',';
        if (i % static_cast<size_t>(perLine) == static_cast<size_t>(perLine) - 1 || i == N - 1)
            out << '\n';
    }
    out << "},\n";
}

} // namespace

std::unique_ptr<HandRankingTables> HandRankingTablesBuilder::build() {
    auto tables = std::make_unique<HandRankingTables>();
    HandRankingTables& t = *tables;
    for (int card = 0; card < 256; ++card) {
        const int rank = Deck::returnCardRank(card);
        const int suit = Deck::returnSuit(card);
        if (rank < 2 || rank > 14 || suit > 3) continue;
        const int r = rank - 2;
        t.cardKey[static_cast<size_t>(card)] =
            (uint64_t{1} << (HandRankingTables::RANK_SHIFT + 3 * r)) | (uint64_t{1} << (4 * suit));
        t.sevenKey[static_cast<size_t>(card + HandRankingTables::SUIT_RANK_BIT_OFFSET)] =
            uint64_t{1} << (16 * suit + r);
    }
    buildFlushTable(t.flush);
    buildFive(t.five);
    const std::array<uint64_t, kRanks> weights = buildSeven(t.seven, t.five);
    for (int card = 0; card < 256; ++card) {
        const uint64_t key = t.cardKey[static_cast<size_t>(card)];
        if (key == 0) continue;
        const int r = std::countr_zero(key >> HandRankingTables::RANK_SHIFT) / 3;
        t.sevenKey[static_cast<size_t>(card)] = weights[static_cast<size_t>(r)] |
                                                (uint64_t{1} << HandRankingTables::COUNT_SHIFT) |
                                                (key & 0xFFFF);
    }
    return tables;
}

void HandRankingTablesBuilder::writeSource(const HandRankingTables& t, std::ostream& out) {
    // The members in declaration order, as aggregate initialisation wants them.
    out << "// Generated by marrowby-evaltables (tools/evaltables) when the game is built; do not "
           "edit.\n"
           "// clang-format off\n"
           "#include \"engine/HandRankingTables.h\"\n\n"
           "namespace marrowby {\n\n"
           "constinit const HandRankingTables HandRankingTables::instance = {\n";
    writeArray(out, t.cardKey, 4);
    writeArray(out, t.sevenKey, 4);
    writeArray(out, t.flush, 8);
    out << "{\n";
    writeArray(out, t.seven.displacement, 12);
    writeArray(out, t.seven.values, 8);
    out << "},\n{\n";
    char multiplier[32];
    std::snprintf(multiplier, sizeof multiplier, "0x%llxull,\n",
                  static_cast<unsigned long long>(t.five.multiplier));
    out << multiplier;
    writeArray(out, t.five.displacement, 12);
    writeArray(out, t.five.values, 8);
    out << "},\n};\n\n} // namespace marrowby\n";
}

} // namespace marrowby
