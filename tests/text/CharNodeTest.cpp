/*
 * Checks a tree that predicts the next character from the ones before it. Each node holds counts
 * of followers, and the path to it spells the context backwards, so the context "th" is the root's
 * child 'h' and then that node's child 't'. The tests go from the character index through parsing
 * and prediction to loading from a resource, including damaged ones. Most of them share the tree
 * from thTree(), whose counts the expected numbers rely on.
 */
#include "text/CharNode.h"

#include "foundation/Message.h"
#include "platform/headless/Harness.h"
#include "support/CharTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;
using marrowby::test::CharTree;
using marrowby::test::idx;
using marrowby::test::loadCharTree;
using marrowby::test::thTree;

// An index is the character code minus 32, so space is 0, 'a' is 97 - 32 = 65 and '~' is 126 - 32
// = 94, the last one.
TEST(CharNode, AlphabetIsPrintableAsciiAndEverythingElseCountsAsSpace) {
    EXPECT_EQ(CharNode::chars[0], ' ');
    EXPECT_EQ(CharNode::chars[94], '~');
    EXPECT_EQ(CharNode::charMap['a'], 'a' - 32);
    EXPECT_EQ(CharNode::charMap['~'], 94);
    for (char16_t c :
         {u'\0', u'\t', u'\n', u'\x7f', u'\xe9', u'\xfe', u'\xff', u'\x100', u'\xe000'})
        EXPECT_EQ(CharNode::charIndex(c), 0) << static_cast<int>(c);
}

TEST(CharNode, ReadsNodesInPreOrderWithTheirParents) {
    CharNode root;
    Message m;
    marrowby::test::writeCharTree(m, thTree());
    m.writeByte(0xAB); // whatever follows the tree is left unread
    Message read(m.returnBytes());
    root.readExpectationsFromMessage(read);

    // Exactly the one extra byte remains, so the reader stopped at the end of the tree.
    EXPECT_EQ(read.index, read.maxIndex - 1);
    EXPECT_EQ(root.loadedExpectations[idx('t')], 30);
    EXPECT_EQ(root.loadedExpectations[idx('a')], 0);
    const CharNode* h = root.children[idx('h')].get();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->parent, &root);
    EXPECT_EQ(h->loadedExpectations[idx('e')], 50);
    const CharNode* th = h->children[idx('t')].get();
    ASSERT_NE(th, nullptr);
    EXPECT_EQ(th->parent, h);
    EXPECT_EQ(th->loadedExpectations[idx('r')], 5);
    EXPECT_EQ(root.children[idx('x')], nullptr);
    // 'q' has a node without contents, which differs from 'x', which has no node at all.
    EXPECT_TRUE(root.children[idx('q')]->empty());
}

// The best character so far sets the next floor, so a longer context outweighs a shorter one. At
// the root 't' leads with 30, but that is below the final floor of 40.8, so it ends level with
// 'z', which has no count.
TEST(CharNode, DeeperContextsAddTheirCountsOverSixtyPercentOfTheShorterBest) {
    CharNode root;
    loadCharTree(root, thTree());
    // Root: best 30. "h": floor 18, best 18 + 50. "th": floor 0.6 × 68 = 40.8.
    const CharNode::Expectations e = root.nextCharExpectations(u"th", 2);
    EXPECT_DOUBLE_EQ(e[idx('e')], 40.8 + 100);
    EXPECT_DOUBLE_EQ(e[idx('r')], 40.8 + 5);
    EXPECT_DOUBLE_EQ(e[idx('a')], 40.8);
    EXPECT_DOUBLE_EQ(e[idx('t')], 40.8);
    EXPECT_DOUBLE_EQ(e[idx('z')], 40.8);
    EXPECT_EQ(root.predictNextChar(u"th"), 'e');
    // The last character is the space, so the walk enters the space node, where 't' gains 80.
    EXPECT_EQ(root.predictNextChar(u"a "), 't');
}

TEST(CharNode, ContextEdgeCases) {
    CharNode root;
    loadCharTree(root, thTree());
    const auto expect = [&](std::u16string_view text, int end) {
        return root.nextCharExpectations(text, end);
    };
    const CharNode::Expectations afterSpace = expect(u"ab ", 3);
    // Without this check the rows for e acute, newline and tab could match merely because neither
    // side found a child to enter.
    ASSERT_DOUBLE_EQ(afterSpace[idx('t')], 18 + 80); // the space child was walked

    struct Case {
        const char* what;
        std::u16string text;
        int end;
        CharNode::Expectations expected;
    };
    const std::vector<Case> cases = {
        {"empty text is six spaces", u"", 0, expect(u"      ", 6)},
        {"short text is padded with spaces", u"h", 1, expect(u"     h", 6)},
        {"only the text before the end counts", u"thx", 2, expect(u"th", 2)},
        {"an end past the text is the whole text", u"th", 99, expect(u"th", 2)},
        {"e acute descends as a space", u"ab\u00e9", 3, afterSpace},
        {"newline descends as a space", u"ab\n", 3, afterSpace},
        {"tab descends as a space", u"ab\t", 3, afterSpace},
        {"U+00FF descends as a space", u"ab\u00ff", 3, afterSpace},
        {"a node with nothing in it gives only the floor", u"q", 1,
         [] {
             // The empty node adds no counts. 'e' with 20 and 't' with 30 are already above the
             // floor of 18 and stay, and the others end at 18.
             CharNode::Expectations e{};
             e.fill(0.6 * 30);
             e[idx(' ')] = 18;
             e[idx('e')] = 20;
             e[idx('t')] = 30;
             return e;
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(expect(c.text, c.end), c.expected) << c.what;
}

TEST(CharNode, AGlyphAtOrAbovePlainLatinMakesEveryCharacterWeighTheSame) {
    CharNode root;
    loadCharTree(root, thTree());
    CharNode::Expectations ones{};
    ones.fill(1);
    // U+0100 is the lowest value treated this way; U+00FF still counts as a space. The emoji takes
    // two UTF-16 units, both above that limit. In the last string the glyph is reached only after
    // 'h' and 't' have been walked, and it still overrides what they gave.
    for (const std::u16string& text : {std::u16string(u"hi \ue000"), std::u16string(u"\U0001F642"),
                                       std::u16string(u"\u0100"), std::u16string(u"\ue000th")}) {
        EXPECT_EQ(root.nextCharExpectations(text, static_cast<int>(text.size())), ones);
    }
    // The glyph counts only once the walk reaches it: text after it is predicted as usual
    // while the tree is shallower than the distance back to the glyph.
    EXPECT_EQ(root.nextCharExpectations(u"\ue000 abc h", 10), root.nextCharExpectations(u"h", 1));
}

// With no counts the best is 0 and so is each floor, which leaves all values at zero. 'X' is the
// answer when no character stands out.
TEST(CharNode, AnEmptyTreePredictsNothing) {
    CharNode root;
    EXPECT_TRUE(root.empty());
    EXPECT_EQ(root.nextCharExpectations(u"hello", 5), CharNode::Expectations{});
    EXPECT_EQ(root.predictNextChar(u"hello"), 'X');
}

TEST(CharNode, LoadsTheResourcePastItsLeadingValue) {
    Harness h;
    h.resources().Add("char_nodes_exp", marrowby::test::charTreeResource(thTree()));
    CharNode root;
    EXPECT_TRUE(root.readExpectationsFromFile("char_nodes_exp"));
    EXPECT_EQ(root.predictNextChar(u"th"), 'e');
    EXPECT_FALSE(h.logged("CHAR NODES"));

    // Read again into the same root, another tree replaces the first one whole.
    h.resources().Add("char_nodes_exp",
                      marrowby::test::charTreeResource(CharTree{' ', {{'z', 9}}, {}}));
    EXPECT_TRUE(root.readExpectationsFromFile("char_nodes_exp"));
    EXPECT_EQ(root.predictNextChar(u"th"), 'z');
    // The second tree has no 'h', so a child left from the first read would show here and would
    // also skew the prediction above.
    EXPECT_EQ(root.children[idx('h')], nullptr);
}

// Parsing fills the nodes as it goes and does not roll back, so a failure leaves whatever came
// before the bad byte. After the four leading bytes, a node is a follower count, that many index
// and count pairs, a child count, the child indices, and then the child nodes.
TEST(CharNode, ABadResourceKeepsWhatWasReadAndLogsOneLine) {
    const std::vector<uint8_t> good = marrowby::test::charTreeResource(thTree());
    // A chain of single children deeper than any real tree.
    std::vector<uint8_t> deep = {0, 0, 0, 1};
    // Each link is a node with no followers and one child, 'a'. The loop adds MAX_DEPTH + 2 links,
    // enough to pass the depth limit, and the two zeros after it close the innermost node.
    for (int i = 0; i <= CharNode::MAX_DEPTH + 1; i++) deep.insert(deep.end(), {0, 1, 'a' - 32});
    deep.insert(deep.end(), {0, 0});

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes; // empty: no resource at all
        bool keepsRootCounts;
        bool keepsThNode;
    };
    const std::vector<Case> cases = {
        {"missing", {}, false, false},
        {"only the leading value", {0, 0, 0, 1}, false, false},
        {"cut inside the last child", std::vector<uint8_t>(good.begin(), good.end() - 3), true,
         true},
        {"cut after the root's counts",
         std::vector<uint8_t>(good.begin(), good.begin() + 4 + 1 + 6), true, false},
        {"follower index out of the alphabet", {0, 0, 0, 1, 1, 95, 7, 0}, false, false},
        {"child index out of the alphabet", {0, 0, 0, 1, 0, 1, 200, 0, 0}, false, false},
        {"the same child twice", {0, 0, 0, 1, 0, 2, 65, 65, 0, 0, 0, 0}, false, false},
        {"nested without end", deep, false, false},
    };
    for (const Case& c : cases) {
        // A fresh harness and root for each case keep the log count and the leftover nodes from
        // carrying over.
        Harness h;
        if (!c.bytes.empty()) h.resources().Add("char_nodes_exp", c.bytes);
        CharNode root;
        EXPECT_FALSE(root.readExpectationsFromFile("char_nodes_exp")) << c.what;
        EXPECT_EQ(h.countLogged("CHAR NODES"), 1) << c.what;
        EXPECT_EQ(root.loadedExpectations[idx('t')], c.keepsRootCounts ? 30 : 0) << c.what;
        const CharNode* hNode = root.children[idx('h')].get();
        // The null checks come first because several cases leave no 'h' node. Asking for the count
        // of 100 shows that the "th" node was filled and not just created.
        EXPECT_EQ(hNode != nullptr && hNode->children[idx('t')] != nullptr &&
                      hNode->children[idx('t')]->loadedExpectations[idx('e')] == 100,
                  c.keepsThNode)
            << c.what;
    }
}
