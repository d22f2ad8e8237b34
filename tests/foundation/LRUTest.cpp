#include "foundation/LRU.h"
#include "foundation/Pair.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace marrowby;

TEST(LRU, EvictsTheLeastRecentlyUsedWhenFull) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    cache.Put("c", 3);
    int value = -1;
    EXPECT_FALSE(cache.TryGetValue(std::string("a"), value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(cache.TryGetValue(std::string("b"), value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(cache.TryGetValue(std::string("c"), value));
    EXPECT_EQ(value, 3);
}

TEST(LRU, ALookupCountsAsAUse) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    int value = 0;
    ASSERT_TRUE(cache.TryGetValue(std::string("a"), value));
    cache.Put("c", 3);
    EXPECT_FALSE(cache.TryGetValue(std::string("b"), value));
    EXPECT_TRUE(cache.TryGetValue(std::string("a"), value));
    EXPECT_EQ(value, 1);
}

TEST(LRU, PutReplacesTheValueOfAKnownKey) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("a", 2);
    EXPECT_EQ(cache.Count(), 1);
    int value = 0;
    EXPECT_TRUE(cache.TryGetValue(std::string("a"), value));
    EXPECT_EQ(value, 2);
}

TEST(LRU, RemovingTheOnlyEntryLeavesAFreshCache) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Remove(std::string("a"));
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Head(), nullptr);
    EXPECT_EQ(cache.Tail(), nullptr);
    cache.Remove(std::string("missing"));
    cache.Put("b", 2);
    cache.Put("c", 3);
    cache.Put("d", 4);
    int value = 0;
    EXPECT_FALSE(cache.TryGetValue(std::string("b"), value));
    EXPECT_TRUE(cache.TryGetValue(std::string("d"), value));
    EXPECT_EQ(value, 4);
}

TEST(LRU, AMissYieldsTheDefaultOrNone) {
    LRU<std::string, int> ints(4);
    int i = 7;
    EXPECT_FALSE(ints.TryGetValue(std::string("x"), i));
    EXPECT_EQ(i, 0);

    LRU<std::string, std::optional<Pair<double, double>>> odds(4);
    std::optional<Pair<double, double>> chance = Pair<double, double>(0.5, 1.0);
    EXPECT_FALSE(odds.TryGetValue(std::string("x"), chance));
    EXPECT_FALSE(chance.has_value());
    odds.Put("AsKs", Pair<double, double>(0.0, 0.0));
    EXPECT_TRUE(odds.TryGetValue(std::string("AsKs"), chance));
    ASSERT_TRUE(chance.has_value());
    EXPECT_EQ(*chance, (Pair<double, double>(0.0, 0.0)));
}
