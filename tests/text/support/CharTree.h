// Small prediction trees for tests, written in the resource's own byte layout so that the real
// reader loads them: a node lists its follower counts and its children by context character.
#pragma once

#include "foundation/Message.h"
#include "text/CharNode.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace marrowby::test {

struct CharTree {
    // The character this node adds in front of its parent's context (unused at the root).
    char context = ' ';
    std::vector<std::pair<char, int>> counts;
    std::vector<CharTree> children;
};

inline void writeCharTree(Message& m, const CharTree& node) {
    m.writeByte(static_cast<int>(node.counts.size()));
    for (const auto& [c, n] : node.counts) {
        m.writeByte(c - 32);
        m.writeByte(n);
    }
    m.writeByte(static_cast<int>(node.children.size()));
    for (const CharTree& child : node.children) m.writeByte(child.context - 32);
    for (const CharTree& child : node.children) writeCharTree(m, child);
}

// The resource's bytes: the leading 4-byte value, then the tree.
inline std::vector<uint8_t> charTreeResource(const CharTree& root) {
    Message m;
    m.write4Bytes(1);
    writeCharTree(m, root);
    return m.returnBytes();
}

// The tree read back through the real reader, from bytes without the leading value.
inline void loadCharTree(CharNode& root, const CharTree& tree) {
    Message m;
    writeCharTree(m, tree);
    Message read(m.returnBytes());
    root.readExpectationsFromMessage(read);
}

// After "th" the tree expects "e" well above "r"; after a space it expects "t".
//   root:        ' ' 10, 'e' 20, 't' 30
//   "...h":      'e' 50, 'a' 10
//   "...th":     'e' 100, 'r' 5
//   "... ":      't' 80
//   "...q":      nothing at all
inline CharTree thTree() {
    return CharTree{
        ' ',
        {{' ', 10}, {'e', 20}, {'t', 30}},
        {CharTree{'h', {{'e', 50}, {'a', 10}}, {CharTree{'t', {{'e', 100}, {'r', 5}}, {}}}},
         CharTree{' ', {{'t', 80}}, {}}, CharTree{'q', {}, {}}}};
}

inline size_t idx(char c) {
    return static_cast<size_t>(c - 32);
}

} // namespace marrowby::test
