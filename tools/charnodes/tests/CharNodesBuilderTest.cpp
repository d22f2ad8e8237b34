#include "charnodes/CharNodesBuilder.h"

#include "foundation/Message.h"
#include "text/CharNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::charnodes;

namespace {

size_t idx(char c) {
    return static_cast<size_t>(c - 32);
}

// The tree of a built resource, read back through the keyboard's own reader.
CharNode load(const std::vector<uint8_t>& bytes) {
    CharNode root;
    Message m(bytes);
    m.read4Bytes();
    root.readExpectationsFromMessage(m);
    EXPECT_EQ(m.index, m.maxIndex) << "the tree fills the resource";
    return root;
}

std::vector<std::string> times(const std::string& text, int n) {
    return std::vector<std::string>(static_cast<size_t>(n), text);
}

class TempDir {
public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("charnodes-test-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(CharNodesCorpus, FortuneRecordsAreSplitAndNormalisedAsTheKeyboardSeesText) {
    const std::vector<std::string> records =
        splitFortunes("Hello,\tWorld!\r\n%\nA _\bb\bbold\n  move.\n%\n%\nCaf\xc3\xa9 au lait\n");
    ASSERT_EQ(records.size(), 3u);
    struct Case {
        std::string record, expected;
    };
    const std::vector<Case> cases = {
        {records[0], "hello, world!"},
        {records[1], "a bold move."}, // overstrikes keep the last character written
        {records[2], "caf au lait"},  // the bytes of a non-ASCII letter are one space
        {"  MiXeD\n\n\tCase  ", "mixed case"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(normalise(c.record), c.expected) << c.record;
}

TEST(CharNodesCorpus, EveryTenthRecordIsHeldOutAndPhrasesAreWeighted) {
    TempDir dir;
    std::string fortunes;
    for (int i = 0; i < 25; i++) fortunes += "record " + std::to_string(i) + "\n%\n";
    const auto file = dir.write("fortunes", fortunes);
    const auto phrases = dir.write("phrases", "# our own\nfree chips\n\nAll In\n");

    const Corpus c = readCorpus({file}, phrases, 10, 3);
    EXPECT_EQ(c.heldOut, (std::vector<std::string>{"record 0", "record 10", "record 20"}));
    EXPECT_EQ(c.training.size(), 22u + 2 * 3);
    EXPECT_EQ(std::count(c.training.begin(), c.training.end(), "all in"), 3);
    EXPECT_EQ(std::count(c.training.begin(), c.training.end(), "record 10"), 0);

    EXPECT_TRUE(readCorpus({file}, {}, 0, 3).heldOut.empty());
    try {
        readCorpus({dir.write("ok", "x\n"), "/nonexistent/fortunes"}, {}, 10, 1);
        FAIL() << "a missing file is refused";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fortunes"), std::string::npos);
    }
}

TEST(CharNodesTree, CountsFollowersOfEveryContextScaledToTheMostFrequent) {
    BuildOptions o;
    o.maxDepth = 2;
    o.minContextCount = 10;
    o.minValue = 1;
    // "xy" is followed by "z" 3 times out of 4 and by "w" once: the root sees every letter.
    TreeStats stats;
    const std::vector<uint8_t> bytes = buildCharNodes(times("xyz xyz xyz xyw", 20), o, &stats);
    const CharNode root = load(bytes);
    EXPECT_EQ(stats.bytes, bytes.size());
    EXPECT_EQ(stats.positions, 20u * 15);

    // The leading value is the count of the bytes after it.
    Message header(bytes);
    EXPECT_EQ(header.read4Bytes(), static_cast<int>(bytes.size()) - 4);

    // Root: "x", "y" and " " come 4 times in 15, "z" 3 times, "w" once; the unseen keep 1.
    EXPECT_EQ(root.loadedExpectations[idx('x')], 255);
    EXPECT_EQ(root.loadedExpectations[idx('z')], (255 * 3 + 2) / 4);
    EXPECT_EQ(root.loadedExpectations[idx('w')], (255 + 2) / 4);
    EXPECT_EQ(root.loadedExpectations[idx('~')], 1);
    const CharNode* y = root.children[idx('y')].get();
    ASSERT_NE(y, nullptr);
    const CharNode* xy = y->children[idx('x')].get();
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(xy->loadedExpectations[idx('z')], 255);
    EXPECT_EQ(xy->loadedExpectations[idx('w')], 85);
    EXPECT_EQ(xy->loadedExpectations[idx('a')], 0);
    // Capitals carry their letters' values, for keys that show them with shift on, one less so
    // that the letter itself stays the prediction.
    EXPECT_EQ(xy->loadedExpectations[idx('Z')], 254);
    EXPECT_EQ(xy->loadedExpectations[idx('W')], 84);
    // No context deeper than asked for.
    for (const auto& c : xy->children) EXPECT_EQ(c, nullptr);
    EXPECT_EQ(root.predictNextChar(u"xy"), 'z');
    EXPECT_EQ(root.predictNextChar(u"xyz"), ' ');
}

TEST(CharNodesTree, RareContextsAndSmallValuesArePruned) {
    BuildOptions o;
    o.maxDepth = 3;
    o.minContextCount = 30;
    o.minValue = 1;
    // "ab" 40 times, "cb" 20 times: the context "cb" is too rare for a node of its own.
    std::vector<std::string> texts = times("ab.", 40);
    for (const std::string& t : times("cbq", 20)) texts.push_back(t);
    const CharNode root = load(buildCharNodes(texts, o));
    const CharNode* b = root.children[idx('b')].get();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->children[idx('a')], nullptr);
    EXPECT_EQ(b->children[idx('c')], nullptr);
    EXPECT_EQ(root.children[idx('q')], nullptr);
    // After "b", "." is seen 40 times and "q" 20: half the value.
    EXPECT_EQ(b->loadedExpectations[idx('q')], 128);

    o.minValue = 200;
    const CharNode pruned = load(buildCharNodes(texts, o));
    EXPECT_EQ(pruned.children[idx('b')]->loadedExpectations[idx('q')], 0);
    EXPECT_EQ(pruned.children[idx('b')]->loadedExpectations[idx('.')], 255);
    EXPECT_GE(pruned.loadedExpectations[idx('q')], 1) << "the root keeps every character";
}

TEST(CharNodesTree, TheStartOfATextIsARunOfSpaces) {
    BuildOptions o;
    o.maxDepth = 6;
    o.minContextCount = 5;
    const CharNode root = load(buildCharNodes(times("hello", 10), o));
    // What starts a text is learnt under the context of six spaces, as the keyboard asks.
    EXPECT_EQ(root.predictNextChar(u""), 'h');
    EXPECT_EQ(root.predictNextChar(u"h"), 'e');
}

TEST(CharNodesTree, AnEmptyCorpusStillGivesATreeOfOnes) {
    const CharNode root = load(buildCharNodes({}, BuildOptions{}));
    for (int v : root.loadedExpectations) EXPECT_EQ(v, 1);
    for (const auto& c : root.children) EXPECT_EQ(c, nullptr);
}

TEST(CharNodesTree, TheBuiltResourceIsWholeAndPredictsEnglish) {
    std::ifstream in(MARROWBY_CHARNODES_RESOURCE, std::ios::binary);
    ASSERT_TRUE(in) << MARROWBY_CHARNODES_RESOURCE;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const CharNode root = load(bytes);
    for (int v : root.loadedExpectations) EXPECT_GE(v, 1) << "every character can be predicted";
    struct Case {
        std::u16string text;
        char next;
    };
    for (const Case& c :
         std::vector<Case>{{u"th", 'e'}, {u"thank yo", 'u'}, {u"questio", 'n'}, {u"whic", 'h'}})
        EXPECT_EQ(root.predictNextChar(c.text), c.next)
            << std::string(c.text.begin(), c.text.end());
}
