// One node of the keyboard's character-prediction tree, and the walk that turns the text before
// the caret into the expectation of each printable ASCII character coming next.
// The tree is keyed by the preceding characters read backwards from the caret: the root is the
// empty context, its child k the context whose last character is chars[k], and so on. A node owns
// its children; the keyboard owns the root. The tree is read once from a resource and then only
// queried.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace marrowby {

class Message;

class CharNode {
public:
    // ---- the alphabet: the 95 printable ASCII characters, space to "~" -----------------------
    static constexpr int numChars = 95;
    // chars[i] is the character with code 32 + i.
    static const std::array<char, numChars> chars;
    // charMap[c] = c - 32 for codes 32..126 and 0 (space) for every other code 0..254.
    static const std::array<int, 255> charMap;
    // The alphabet index a character counts as. U+00FF, the one Latin-1 code charMap has no
    // entry for, counts as a space like every other non-ASCII Latin-1 character; so does
    // anything above it (the walk stops earlier at those, see predictNextChar).
    static int charIndex(char16_t c) { return c < charMap.size() ? charMap[c] : 0; }

    using Expectations = std::array<double, numChars>;

    // Deeper than this a resource is taken as corrupt: the trees we ship are a handful of
    // levels deep, and reading must not recurse without bound on a damaged file.
    static constexpr int MAX_DEPTH = 64;

    explicit CharNode(CharNode* parent = nullptr);

    // Loads the resource `name` and reads this node and its subtree from it. A missing,
    // truncated or corrupt resource logs one line and leaves the tree as far as it was read
    // (nothing, when missing); returns whether the whole tree was read.
    bool readExpectationsFromFile(std::string_view name);
    // Reads this node and its subtree from m at its current position. Throws MessageError
    // when the data ends early or breaks the format; what was read so far stays in place.
    void readExpectationsFromMessage(Message& m);

    // The expectation of each alphabet character coming next after the first endIndex
    // characters (UTF-16 units) of input. The start of the text counts as a run of spaces.
    Expectations nextCharExpectations(std::u16string_view input, int endIndex) const;
    // The single most likely next character after the whole of input; 'X' when nothing is.
    char predictNextChar(std::u16string_view input) const;
    // The recursive step: raises charExpectations with this node's counts over smoothing, then
    // descends by the last character of input with 60 % of this level's best value.
    void predictNextChar(Expectations& charExpectations, std::u16string_view input,
                         double smoothing) const;

    // True when the node holds neither counts nor children (as a root: no tree was loaded).
    bool empty() const;

    CharNode* parent = nullptr;
    std::array<std::unique_ptr<CharNode>, numChars> children;
    // Follower counts for this context, 0..255 each.
    std::array<int, numChars> loadedExpectations{};

private:
    void readNode(Message& m, int depth);
};

} // namespace marrowby
