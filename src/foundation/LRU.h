// A fixed-capacity map that forgets its least recently used entry when full. The evaluator
// and the odds estimator memoise run-wide results in one each, up to 100000 entries, and most
// of their lookups miss; so a lookup costs one hash and, typically, one probe of a compact
// index, and once the cache is full a Put reuses the evicted node (and its key's buffer)
// instead of allocating.
//
// Layout: nodes live in fixed blocks (their addresses never change) and form the recency
// list; an open-addressing index of 8-byte slots (a node number and the low 32 bits of the
// key's hash) finds them, with linear probing at most half full and backward-shift removal,
// so probing rarely touches a node whose key does not match.
//
// Not synchronised: an instance belongs to one thread. Not copyable or movable, because the
// recency list points into the cache's own nodes.
//
// A miss sets the value to TValue{} (0 for numbers). A cache that must tell "nothing stored"
// apart from a stored zero uses an optional value type, e.g.
// LRU<std::string, std::optional<Pair<double, double>>>, whose miss yields std::nullopt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace marrowby {

template <typename TKey, typename TValue> class LRU {
public:
    // One entry of the recency list.
    struct Node {
        Node* Next = nullptr;     // towards the tail (less recently used)
        Node* Previous = nullptr; // towards the head (more recently used)
        TKey Key{};
        TValue Value{};

    private:
        friend class LRU;
        uint32_t hash = 0;   // low 32 bits of the key's hash
        uint32_t number = 0; // position in the blocks, plus one
    };

    // A capacity below 1 makes a cache that keeps nothing.
    explicit LRU(int capacity) : capacity(capacity > 0 ? capacity : 0) {}
    LRU(const LRU&) = delete;
    LRU& operator=(const LRU&) = delete;

    // Inserts or replaces; the entry becomes the most recently used. K is TKey, or for string
    // keys anything a std::string_view can be made from (copied into the node only on insert).
    template <typename K = TKey> void Put(const K& key, TValue value) {
        if (capacity == 0) return;
        const uint32_t h = hashOf(key);
        if (Node* found = find(key, h)) {
            found->Value = std::move(value);
            MoveToHead(found);
            return;
        }
        Node* node;
        if (count >= capacity) {
            // Evict the least recently used entry and reuse its node for the new key.
            node = tail;
            unlink(node);
            eraseSlot(node);
            --count;
        } else {
            node = newNode();
        }
        if constexpr (std::is_same_v<TKey, std::string>)
            node->Key.assign(std::string_view(key));
        else
            node->Key = key;
        node->Value = std::move(value);
        node->hash = h;
        insertSlot(node);
        ++count;
        linkAtHead(node);
    }

    // On a hit sets value, makes the entry the most recently used and returns true; on a
    // miss sets value to TValue{} and returns false. K is TKey, or for string keys anything
    // a std::string_view can be made from.
    template <typename K = TKey> bool TryGetValue(const K& key, TValue& value) {
        Node* found = find(key, hashOf(key));
        if (found == nullptr) {
            value = TValue{};
            return false;
        }
        value = found->Value;
        MoveToHead(found);
        return true;
    }

    // Takes the entry out of the index and the list; an absent key is ignored.
    template <typename K = TKey> void Remove(const K& key) {
        Node* found = find(key, hashOf(key));
        if (found == nullptr) return;
        unlink(found);
        eraseSlot(found);
        --count;
        found->Key = TKey{};
        found->Value = TValue{};
        found->Next = freeNodes;
        freeNodes = found;
    }

    // Moves a node of this cache to the front of the recency list.
    void MoveToHead(Node* node) {
        if (node == nullptr || node == head) return;
        unlink(node);
        linkAtHead(node);
    }

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    // Most recently used first; for inspection and tests.
    const Node* Head() const { return head; }
    const Node* Tail() const { return tail; }

private:
    static constexpr int BLOCK_BITS = 10;
    static constexpr uint32_t BLOCK_SIZE = 1u << BLOCK_BITS;

    // number 0 marks an empty slot.
    struct Slot {
        uint32_t hash = 0;
        uint32_t number = 0;
    };

    template <typename K> static uint32_t hashOf(const K& key) {
        if constexpr (std::is_same_v<TKey, std::string>)
            return static_cast<uint32_t>(std::hash<std::string_view>{}(std::string_view(key)));
        else
            return static_cast<uint32_t>(std::hash<TKey>{}(key));
    }

    Node* nodeAt(uint32_t number) const {
        const uint32_t i = number - 1;
        return &blocks[i >> BLOCK_BITS][i & (BLOCK_SIZE - 1)];
    }

    template <typename K> Node* find(const K& key, uint32_t h) const {
        if (slots.empty()) return nullptr;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.number == 0) return nullptr;
            if (slot.hash != h) continue;
            Node* node = nodeAt(slot.number);
            if (node->Key == key) return node;
        }
    }

    Node* newNode() {
        if (freeNodes != nullptr) {
            Node* node = freeNodes;
            freeNodes = node->Next;
            node->Next = nullptr;
            return node;
        }
        if (issued % BLOCK_SIZE == 0) blocks.push_back(std::make_unique<Node[]>(BLOCK_SIZE));
        Node* node = &blocks.back()[issued % BLOCK_SIZE];
        node->number = ++issued;
        return node;
    }

    // Keeps the index at most half full, so probe runs stay short.
    void insertSlot(Node* node) {
        if (2 * (static_cast<size_t>(count) + 1) > slots.size()) grow();
        size_t i = node->hash & mask;
        while (slots[i].number != 0) i = (i + 1) & mask;
        slots[i] = {node->hash, node->number};
    }

    void grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.number == 0) continue;
            size_t i = slot.hash & mask;
            while (slots[i].number != 0) i = (i + 1) & mask;
            slots[i] = slot;
        }
    }

    // Empties the node's slot and pulls later entries of the probe run back into the gap,
    // so that lookups can stop at the first empty slot.
    void eraseSlot(const Node* node) {
        size_t gap = node->hash & mask;
        while (slots[gap].number != node->number) gap = (gap + 1) & mask;
        for (size_t i = (gap + 1) & mask; slots[i].number != 0; i = (i + 1) & mask) {
            const size_t home = slots[i].hash & mask;
            // The entry at i may fill the gap unless its home lies cyclically in (gap, i].
            const bool homeBetween =
                gap <= i ? (gap < home && home <= i) : (gap < home || home <= i);
            if (homeBetween) continue;
            slots[gap] = slots[i];
            gap = i;
        }
        slots[gap] = Slot{};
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

    int capacity;
    int count = 0;
    Node* head = nullptr;
    Node* tail = nullptr;
    std::vector<std::unique_ptr<Node[]>> blocks;
    uint32_t issued = 0;       // nodes handed out from the blocks so far
    Node* freeNodes = nullptr; // removed nodes, chained through Next
    std::vector<Slot> slots;
    size_t mask = 0;
};

} // namespace marrowby
