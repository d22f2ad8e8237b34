// A fixed-capacity map that forgets its least recently used entry when full. The evaluator
// and the odds estimator memoise run-wide results in one each; every operation is one hash
// lookup and a few link updates, and once the cache is full a Put recycles the evicted entry's
// storage instead of allocating.
//
// Not synchronised: an instance belongs to one thread. Not copyable or movable, because the
// recency list points into the map's own nodes.
//
// A miss sets the value to TValue{} (0 for numbers). A cache that must tell "nothing stored"
// apart from a stored zero uses an optional value type, e.g.
// LRU<std::string, std::optional<Pair<double, double>>>, whose miss yields std::nullopt.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace marrowby {

namespace lru_detail {
// String keys hash and compare as string_view, so a caller can look up a key it has built
// in a stack buffer without constructing a std::string.
template <typename TKey> struct Hash : std::hash<TKey> {};
template <> struct Hash<std::string> {
    using is_transparent = void;
    // Deliberately not noexcept: libstdc++ then keeps each entry's hash beside it, so a full
    // cache of long keys never rehashes stored keys while walking a bucket.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename TKey> struct Equal : std::equal_to<TKey> {};
template <> struct Equal<std::string> {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};
} // namespace lru_detail

template <typename TKey, typename TValue> class LRU {
public:
    // One entry of the recency list. Key points at the map's own copy of the key, which
    // stays put for as long as the entry is in the cache.
    struct Node {
        Node* Next = nullptr;     // towards the tail (less recently used)
        Node* Previous = nullptr; // towards the head (more recently used)
        const TKey* Key = nullptr;
        TValue Value{};
    };

    // A capacity below 1 makes a cache that keeps nothing.
    explicit LRU(int capacity) : capacity(capacity > 0 ? capacity : 0) {
        if (this->capacity > 0) entries.reserve(static_cast<size_t>(this->capacity));
    }
    LRU(const LRU&) = delete;
    LRU& operator=(const LRU&) = delete;

    // Inserts or replaces; the entry becomes the most recently used.
    void Put(const TKey& key, TValue value) {
        if (capacity == 0) return;
        auto found = entries.find(key);
        if (found != entries.end()) {
            found->second.Value = std::move(value);
            MoveToHead(&found->second);
            return;
        }
        Node* node;
        if (static_cast<int>(entries.size()) >= capacity) {
            node = recycleTail(key, std::move(value));
        } else {
            auto [it, inserted] = entries.try_emplace(key);
            node = &it->second;
            node->Key = &it->first;
            node->Value = std::move(value);
        }
        linkAtHead(node);
    }

    // On a hit sets value, makes the entry the most recently used and returns true; on a
    // miss sets value to TValue{} and returns false. K is TKey, or anything a string key can
    // be compared with (std::string_view, const char*).
    template <typename K = TKey> bool TryGetValue(const K& key, TValue& value) {
        auto found = find(key);
        if (found == entries.end()) {
            value = TValue{};
            return false;
        }
        value = found->second.Value;
        MoveToHead(&found->second);
        return true;
    }

    // Takes the entry out of the map and the list; an absent key is ignored.
    template <typename K = TKey> void Remove(const K& key) {
        auto found = find(key);
        if (found == entries.end()) return;
        unlink(&found->second);
        entries.erase(found);
    }

    // Moves a node of this cache to the front of the recency list.
    void MoveToHead(Node* node) {
        if (node == nullptr || node == head) return;
        unlink(node);
        linkAtHead(node);
    }

    int Count() const { return static_cast<int>(entries.size()); }
    int Capacity() const { return capacity; }
    // Most recently used first; for inspection and tests.
    const Node* Head() const { return head; }
    const Node* Tail() const { return tail; }

private:
    using Map = std::unordered_map<TKey, Node, lru_detail::Hash<TKey>, lru_detail::Equal<TKey>>;

    template <typename K> typename Map::iterator find(const K& key) {
        if constexpr (std::is_same_v<TKey, std::string>)
            return entries.find(std::string_view(key));
        else
            return entries.find(key);
    }

    // Detaches a node, keeping head and tail right; the node's own links are cleared.
    void unlink(Node* node) {
        if (node->Previous != nullptr)
            node->Previous->Next = node->Next;
        else if (head == node)
            head = node->Next;
        if (node->Next != nullptr)
            node->Next->Previous = node->Previous;
        else if (tail == node)
            tail = node->Previous;
        node->Next = nullptr;
        node->Previous = nullptr;
    }

    void linkAtHead(Node* node) {
        node->Previous = nullptr;
        node->Next = head;
        if (head != nullptr) head->Previous = node;
        head = node;
        if (tail == nullptr) tail = node;
    }

    // Evicts the least recently used entry and reuses its map node (and, for strings, the
    // key's buffer) for the new key.
    Node* recycleTail(const TKey& key, TValue value) {
        Node* old = tail;
        unlink(old);
        auto handle = entries.extract(entries.find(*old->Key));
        handle.key() = key;
        handle.mapped().Value = std::move(value);
        auto result = entries.insert(std::move(handle));
        Node* node = &result.position->second;
        node->Key = &result.position->first;
        return node;
    }

    Map entries;
    int capacity;
    Node* head = nullptr;
    Node* tail = nullptr;
};

} // namespace marrowby
