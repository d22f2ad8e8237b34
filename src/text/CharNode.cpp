/*
 * Loads a tree of follower counts from a binary resource and walks it to score which character
 * comes next. A query starts at the root and goes down one child for each character, taken
 * backwards from the caret, and each level can only raise the scores of the shallower ones.
 * Reading replaces the counts and children that queries use, so a tree must be read before it is
 * asked.
 */
#include "text/CharNode.h"

#include "foundation/Message.h"
#include "foundation/Util.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace marrowby {

namespace {

constexpr std::array<char, CharNode::numChars> makeChars() {
    std::array<char, CharNode::numChars> c{};
    for (int i = 0; i < CharNode::numChars; i++)
        c[static_cast<size_t>(i)] = static_cast<char>(32 + i);
    return c;
}

// Codes the loop doesn't reach keep the initial 0, the index of space; 'a' (97) maps to 65.
constexpr std::array<int, 255> makeCharMap() {
    std::array<int, 255> m{};
    for (int c = 32; c <= 126; c++) m[static_cast<size_t>(c)] = c - 32;
    return m;
}

// Text whose context reaches back this far is the start of the text: padded with spaces.
constexpr size_t MIN_CONTEXT = 6;
// Each deeper context starts from this share of the best value of the shorter one.
constexpr double SMOOTHING_SHARE = 0.6;

} // namespace

const std::array<char, CharNode::numChars> CharNode::chars = makeChars();
const std::array<int, 255> CharNode::charMap = makeCharMap();

CharNode::CharNode(CharNode* parent_) : parent(parent_) {}

// Looks one level down only: a child counts even when it holds nothing itself, so a load that
// broke off partway can leave the root non-empty.
bool CharNode::empty() const {
    return std::all_of(loadedExpectations.begin(), loadedExpectations.end(),
                       [](int v) { return v == 0; }) &&
           std::all_of(children.begin(), children.end(),
                       [](const auto& c) { return c == nullptr; });
}

bool CharNode::readExpectationsFromFile(std::string_view name) {
    std::optional<Message> m = Util::LoadResourceMessage(name);
    if (!m) {
        Log::line("CHAR NODES MISSING: " + std::string(name));
        return false;
    }
    try {
        readExpectationsFromMessage(*m);
    } catch (const MessageError& e) {
        // The message is declared outside the try block, so its position at the failure can still
        // be logged here.
        Log::line("CHAR NODES UNREADABLE AT BYTE " + std::to_string(m->index) + ": " +
                  std::string(name) + ": " + e.what());
        return false;
    }
    return true;
}

void CharNode::readExpectationsFromMessage(Message& m) {
    readNode(m, 0);
}

// A node is stored as a pair count, that many (index, count) byte pairs, a child count, the child
// indexes, and then the children's own nodes in the same order. The bytes 1, 33, 7, 0 are a leaf
// where 'A' followed 7 times.
void CharNode::readNode(Message& m, int depth) {
    if (depth > MAX_DEPTH)
        throw MessageError("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    const int pairCount = m.readByte();
    // Whatever the node held before is replaced, so a tree can be read again in place.
    loadedExpectations.fill(0);
    for (auto& child : children) child.reset();
    for (int p = 0; p < pairCount; p++) {
        const int index = m.readByte();
        const int count = m.readByte();
        // Must come before the store, since a byte can reach 255 and the array ends at 94. An
        // index that appears in two pairs keeps its last count.
        if (index >= numChars)
            throw MessageError("alphabet index " + std::to_string(index) + " out of range");
        loadedExpectations[static_cast<size_t>(index)] = count;
    }
    const int childCount = m.readByte();
    if (childCount == 0) return;
    std::array<int, 256> order{};
    for (int k = 0; k < childCount; k++) {
        const int index = m.readByte();
        // A repeated index would make the second subtree overwrite the first, so it is rejected as
        // corrupt.
        if (index >= numChars || children[static_cast<size_t>(index)])
            throw MessageError("child index " + std::to_string(index) +
                               " out of range or repeated");
        // The children array is sorted by alphabet index, so the file's order is kept here for
        // reading the subtrees that follow.
        order[static_cast<size_t>(k)] = index;
        children[static_cast<size_t>(index)] = std::make_unique<CharNode>(this);
    }
    for (int k = 0; k < childCount; k++)
        children[static_cast<size_t>(order[static_cast<size_t>(k)])]->readNode(m, depth + 1);
}

CharNode::Expectations CharNode::nextCharExpectations(std::u16string_view input,
                                                      int endIndex) const {
    const size_t end =
        std::clamp<size_t>(endIndex < 0 ? 0 : static_cast<size_t>(endIndex), 0, input.size());
    std::u16string_view s = input.substr(0, end);
    Expectations e{};
    if (s.size() >= MIN_CONTEXT) {
        predictNextChar(e, s, 0);
    } else {
        // "hi" becomes four spaces and "hi", so the walk can match contexts learned at the start
        // of a word.
        std::u16string padded(MIN_CONTEXT - s.size(), u' ');
        padded += s;
        predictNextChar(e, padded, 0);
    }
    return e;
}

void CharNode::predictNextChar(Expectations& charExpectations, std::u16string_view input,
                               double smoothing) const {
    // Walked as a loop: each level is one step down the tree and one character back.
    const CharNode* node = this;
    for (;;) {
        int best = 0;
        for (size_t i = 0; i < numChars; i++) {
            const double v = smoothing + node->loadedExpectations[i];
            // Takes the larger value, not the sum. If the root's best count is 10, the next level
            // starts at 0.6 * 10 = 6: a count of 5 there scores 11 and beats the 10, while a
            // character without a count gets at least 6.
            if (charExpectations[i] < v) charExpectations[i] = v;
            best = std::max(best, node->loadedExpectations[i]);
        }
        // The largest v of the level is its smoothing plus its largest count.
        const double m = smoothing + best;
        if (input.empty()) return;
        const char16_t c = input.back();
        if (c >= 0x100) {
            // An emoji or other glyph in the context: no character is likelier than another.
            charExpectations.fill(1);
            return;
        }
        node = node->children[static_cast<size_t>(charIndex(c))].get();
        // The tree knows no longer context, so the scores gathered so far stand.
        if (node == nullptr) return;
        input.remove_suffix(1);
        smoothing = SMOOTHING_SHARE * m;
    }
}

char CharNode::predictNextChar(std::u16string_view input) const {
    const Expectations e = nextCharExpectations(input, static_cast<int>(input.size()));
    size_t bestIndex = 0;
    // A tie goes to the lower code, so text ending in an emoji, where all scores are 1, yields a
    // space. 'X' needs every score to be zero.
    for (size_t i = 1; i < numChars; i++)
        if (e[i] > e[bestIndex]) bestIndex = i;
    return e[bestIndex] > 0 ? chars[bestIndex] : 'X';
}

} // namespace marrowby
