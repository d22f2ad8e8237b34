/*
 * Exercises a least-recently-used cache and the small two-value Pair. Short tests first pin down
 * single rules: eviction, lookups that count as uses, replacement, removal, misses and capacities
 * below one. A randomised test then sends the same operations to the cache and to a simple list
 * model, and compares the answers and the whole recency order after each step. That comparison
 * walks the cache's own nodes from Head() and Tail(), so it depends on their Next, Previous, Key
 * and Value members.
 */
#include "foundation/LRU.h"
#include "foundation/Pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace marrowby;

TEST(LRU, EvictsTheLeastRecentlyUsedWhenFull) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    cache.Put("c", 3);
    int value = -1;
    EXPECT_FALSE(cache.TryGetValue("a", value));
    // A miss overwrites the caller's variable with the default value, so the -1 set above must not
    // survive.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(cache.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(cache.TryGetValue("c", value));
    EXPECT_EQ(value, 3);
}

// Looking up "a" makes "b" the oldest entry, so putting "c" into the full cache drops "b". By
// insertion order alone, "a" would have gone.
TEST(LRU, ALookupCountsAsAUse) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    int value = 0;
    ASSERT_TRUE(cache.TryGetValue("a", value));
    cache.Put("c", 3);
    EXPECT_FALSE(cache.TryGetValue("b", value));
    EXPECT_TRUE(cache.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
}

// A second Put with the same key must not add a second entry: the count stays at 1.
TEST(LRU, PutReplacesTheValueOfAKnownKey) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("a", 2);
    EXPECT_EQ(cache.Count(), 1);
    int value = 0;
    EXPECT_TRUE(cache.TryGetValue("a", value));
    EXPECT_EQ(value, 2);
}

TEST(LRU, RemovingTheOnlyEntryLeavesAFreshCache) {
    LRU<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Remove("a");
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Head(), nullptr);
    EXPECT_EQ(cache.Tail(), nullptr);
    // Removing an unknown key is a no-op, even on an empty cache.
    cache.Remove("missing");
    // Three puts into two places show that the emptied cache links and evicts as a new one does:
    // "b" is pushed out by "d".
    cache.Put("b", 2);
    cache.Put("c", 3);
    cache.Put("d", 4);
    int value = 0;
    EXPECT_FALSE(cache.TryGetValue("b", value));
    EXPECT_TRUE(cache.TryGetValue("d", value));
    EXPECT_EQ(value, 4);
}

TEST(LRU, AMissYieldsTheDefaultOrNone) {
    LRU<std::string, int> ints(4);
    int i = 7;
    EXPECT_FALSE(ints.TryGetValue("x", i));
    EXPECT_EQ(i, 0);

    LRU<std::string, std::optional<Pair<double, double>>> odds(4);
    // Starts with a value, so that the miss below has to clear it.
    std::optional<Pair<double, double>> chance = Pair<double, double>(0.5, 1.0);
    EXPECT_FALSE(odds.TryGetValue("x", chance));
    EXPECT_FALSE(chance.has_value());
    // Storing a pair of zeros shows that a cached zero result differs from a miss, which gives an
    // empty optional.
    odds.Put("AsKs", Pair<double, double>(0.0, 0.0));
    EXPECT_TRUE(odds.TryGetValue("AsKs", chance));
    ASSERT_TRUE(chance.has_value());
    EXPECT_EQ(*chance, (Pair<double, double>(0.0, 0.0)));
}

// A put is accepted without an error but leaves no entry and no node behind, for zero and for a
// negative capacity alike.
TEST(LRU, ACapacityBelowOneKeepsNothing) {
    for (int capacity : {0, -3}) {
        LRU<std::string, int> cache(capacity);
        cache.Put("a", 1);
        int value = 5;
        EXPECT_FALSE(cache.TryGetValue("a", value));
        EXPECT_EQ(value, 0);
        EXPECT_EQ(cache.Count(), 0);
        EXPECT_EQ(cache.Head(), nullptr);
    }
}

TEST(LRU, LooksUpStringKeysFromViews) {
    LRU<std::string, int> cache(4);
    cache.Put("243_227", 9);
    const char buffer[] = "243_227_48";
    int value = 0;
    // The view covers "243_227" and ends in the middle of the buffer, with "_48" following. The
    // lookup must respect the view's length, not read on to the terminating zero.
    EXPECT_TRUE(cache.TryGetValue(std::string_view(buffer, 7), value));
    EXPECT_EQ(value, 9);
    cache.Remove(std::string_view(buffer, 7));
    EXPECT_EQ(cache.Count(), 0);
}

namespace {

// The obvious model: a list from most to least recently used, searched front to back.
template <typename K, typename V> class ModelLRU {
public:
    // The capacity is unsigned, so callers must pass a positive number: a negative int would turn
    // into a huge limit and nothing would be evicted.
    explicit ModelLRU(size_t capacity) : capacity_(capacity) {}
    // Erasing first moves a known key to the front with its new value and keeps keys unique. The
    // list then grows by at most one entry for each call, so a single pop_back is enough to get
    // back to the capacity.
    void Put(const K& key, const V& value) {
        erase(key);
        items_.emplace_front(key, value);
        if (items_.size() > capacity_) items_.pop_back();
    }
    bool TryGetValue(const K& key, V& value) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (it->first != key) continue;
            value = it->second;
            // splice relinks the node at the front without copying it. The iterator stays valid,
            // but the loop must end here, since going on would start again from the front.
            items_.splice(items_.begin(), items_, it);
            return true;
        }
        // Mirrors the cache, which resets the output on a miss, so the two outputs can be compared
        // for misses too.
        value = V{};
        return false;
    }
    void Remove(const K& key) { erase(key); }
    const std::list<std::pair<K, V>>& items() const { return items_; }

private:
    void erase(const K& key) {
        items_.remove_if([&key](const auto& item) { return item.first == key; });
    }
    size_t capacity_;
    // The front is the most recently used entry and the back is the next to be evicted.
    std::list<std::pair<K, V>> items_;
};

// The recency list read both ways must be the model's order, and head and tail its ends.
// Walked side by side with the model, without copies: it runs after every operation.
template <typename K, typename V>
::testing::AssertionResult sameOrder(const LRU<K, V>& cache, const ModelLRU<K, V>& model) {
    const auto& expected = model.items();
    auto want = expected.begin();
    for (auto* node = cache.Head(); node != nullptr; node = node->Next, ++want) {
        // Tested before want is read, since the end iterator must not be dereferenced. It also
        // ends the walk if the cache's links ever form a loop.
        if (want == expected.end())
            return ::testing::AssertionFailure() << "the list is longer than the model";
        if (node->Key != want->first || node->Value != want->second)
            return ::testing::AssertionFailure() << "forward order differs";
    }
    // The cache's list ran out while the model still has entries.
    if (want != expected.end()) return ::testing::AssertionFailure() << "forward order differs";
    // The second walk is needed because a wrong Previous link does not show when following Next.
    auto back = expected.rbegin();
    for (auto* node = cache.Tail(); node != nullptr; node = node->Previous, ++back) {
        if (back == expected.rend())
            return ::testing::AssertionFailure() << "the back links form a longer list";
        if (node->Key != back->first || node->Value != back->second)
            return ::testing::AssertionFailure() << "backward order differs";
    }
    if (back != expected.rend()) return ::testing::AssertionFailure() << "backward order differs";
    // The walks see only linked nodes, so the count is compared separately to catch an entry that
    // is counted but no longer linked.
    if (cache.Count() != static_cast<int>(expected.size()))
        return ::testing::AssertionFailure() << "the map holds " << cache.Count() << " entries";
    return ::testing::AssertionSuccess();
}

// Turns one random number into a key of either type, for example 7 into "key_7" or 7. The branch
// has to be if constexpr, as returning an int for a std::string would not compile.
template <typename K> K keyOf(int n) {
    if constexpr (std::is_same_v<K, std::string>)
        return "key_" + std::to_string(n);
    else
        return n;
}

// Runs 20000 random operations on both caches; the capacity must be at least 1. A failed ASSERT
// leaves only this function, so the caller's loop still tries the remaining capacities. For
// capacity 8 the keys run from 0 to 17, which is 18 keys for 8 places.
template <typename K> void runAgainstModel(int capacity, uint32_t seed) {
    LRU<K, int> cache(capacity);
    ModelLRU<K, int> model(static_cast<size_t>(capacity));
    std::mt19937 rng(seed);
    // A key space a little larger than the cache, so that hits, misses and evictions all
    // happen often.
    std::uniform_int_distribution<int> key(0, capacity * 2 + 1);
    // Of the 100 values, 0 to 44 put, 45 to 84 look up and 85 to 99 remove, so puts outnumber
    // removals and the cache tends to fill up.
    std::uniform_int_distribution<int> op(0, 99);
    for (int step = 0; step < 20000; ++step) {
        const K k = keyOf<K>(key(rng));
        const int o = op(rng);
        if (o < 45) {
            // The step number serves as the value, so each put stores something new and a stale
            // value is noticed.
            cache.Put(k, step);
            model.Put(k, step);
        } else if (o < 85) {
            int got = -1;
            int want = -1;
            const bool hit = cache.TryGetValue(k, got);
            ASSERT_EQ(hit, model.TryGetValue(k, want)) << "step " << step;
            ASSERT_EQ(got, want) << "step " << step;
        } else {
            cache.Remove(k);
            model.Remove(k);
        }
        ASSERT_TRUE(sameOrder(cache, model)) << "capacity " << capacity << ", step " << step;
    }
}

} // namespace

TEST(LRU, BehavesLikeTheObviousModelOverManyOperations) {
    // Capacity 1 is the tightest case, where head and tail are the same node. Seeds depend on the
    // capacity and key type, such as 1008 and 2008 for capacity 8, so a failing run can be
    // repeated.
    for (int capacity : {1, 2, 3, 8, 50, 200}) {
        SCOPED_TRACE(capacity);
        runAgainstModel<std::string>(capacity, 1000u + static_cast<uint32_t>(capacity));
        runAgainstModel<int>(capacity, 2000u + static_cast<uint32_t>(capacity));
    }
}

TEST(Pair, HoldsTwoAssignableValues) {
    Pair<std::string, float> score("Ann", 2.5f);
    score.y = 3.0f;
    score.x += "e";
    EXPECT_EQ(score.x, "Anne");
    EXPECT_EQ(score.y, 3.0f);
    // A default-constructed Pair must set its numbers to zero instead of leaving them
    // uninitialised.
    const Pair<int, int> empty;
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.y, 0);
}
