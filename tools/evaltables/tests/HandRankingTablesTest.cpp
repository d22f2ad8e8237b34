// The evaluator's tables as the game compiled them, against the builder run again here and
// against the fingerprint of the tables the game has always evaluated with.
#include "evaltables/HandRankingTablesBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace marrowby {
namespace {

// FNV-1a over every member in declaration order, each element's bytes lowest first.
class Fingerprint {
public:
    template <typename T, size_t N> void add(const std::array<T, N>& values) {
        for (const T v : values) add(v);
    }
    template <typename T> void add(T v) {
        const auto bits = static_cast<std::make_unsigned_t<T>>(v);
        for (size_t b = 0; b < sizeof(T); ++b) {
            hash_ ^= static_cast<uint8_t>(bits >> (8 * b));
            hash_ *= 0x100000001b3ull;
        }
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

uint64_t fingerprint(const HandRankingTables& t) {
    Fingerprint f;
    f.add(t.cardKey);
    f.add(t.sevenKey);
    f.add(t.flush);
    f.add(t.seven.displacement);
    f.add(t.seven.values);
    f.add(t.five.multiplier);
    f.add(t.five.displacement);
    f.add(t.five.values);
    return f.value();
}

TEST(HandRankingTables, TheCompiledTablesAreTheBuildersBytes) {
    const auto fresh = HandRankingTablesBuilder::build();
    const HandRankingTables& compiled = HandRankingTables::get();
    EXPECT_TRUE(compiled.cardKey == fresh->cardKey);
    EXPECT_TRUE(compiled.sevenKey == fresh->sevenKey);
    EXPECT_TRUE(compiled.flush == fresh->flush);
    EXPECT_TRUE(compiled.seven.displacement == fresh->seven.displacement);
    EXPECT_TRUE(compiled.seven.values == fresh->seven.values);
    EXPECT_EQ(compiled.five.multiplier, fresh->five.multiplier);
    EXPECT_TRUE(compiled.five.displacement == fresh->five.displacement);
    EXPECT_TRUE(compiled.five.values == fresh->five.values);
}

// Taken from the tables as the game built them at start-up before they moved to build time: a
// change to the builder that changes a single byte shows here, even where the reference still
// agrees with the new tables.
TEST(HandRankingTables, AreTheTablesTheGameHasAlwaysEvaluatedWith) {
    EXPECT_EQ(fingerprint(HandRankingTables::get()), 0x4ccf30c44e124723ull);
}

} // namespace
} // namespace marrowby
