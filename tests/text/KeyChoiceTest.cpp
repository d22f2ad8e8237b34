#include "text/KeyChoice.h"

#include "support/CharTree.h"
#include "text/CharNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;
using marrowby::test::idx;
using Icon = KeyChoice::IconKey;
using Text = KeyChoice::TextKey;

namespace {

CharNode::Expectations uniform(double v) {
    CharNode::Expectations e{};
    e.fill(v);
    return e;
}

} // namespace

TEST(KeyChoice, ATouchBetweenTwoKeysTakesTheLikelierNextCharacter) {
    CharNode root;
    marrowby::test::loadCharTree(root, marrowby::test::thTree());
    const std::vector<Text> keys = {
        {u'w', {-100, 0}}, {u'e', {-50, 0}}, {u'r', {0, 0}}, {u't', {50, 0}}};
    const std::vector<Icon> icons = {{u"shift", {-100, -100}}};
    const Vec2 between{-25, 0};

    const KeyChoice::Choice afterTh =
        KeyChoice::choose(between, icons, keys, root.nextCharExpectations(u"th", 2));
    EXPECT_EQ(afterTh.name, u"e");
    EXPECT_EQ(afterTh.position, Vec2(-50, 0));
    EXPECT_FALSE(afterTh.iconKey);

    // Where r is the likelier one, the same touch gives r.
    CharNode::Expectations rLikelier = uniform(1);
    rLikelier[idx('r')] = 2;
    EXPECT_EQ(KeyChoice::choose(between, icons, keys, rLikelier).name, u"r");
    // A likely character wins over a nearer unlikely one within reach.
    EXPECT_EQ(KeyChoice::choose({-40, 0}, icons, keys, rLikelier).name, u"r");
}

TEST(KeyChoice, IconKeysWinWhereNoNearerTextKeyScores) {
    const CharNode::Expectations e = uniform(50);
    struct Case {
        const char* what;
        Vec2 touch;
        std::vector<Icon> icons;
        std::vector<Text> keys;
        std::u16string expected;
        bool iconKey;
    };
    const std::vector<Case> cases = {
        {"a text key 100 px away scores nothing, so a farther icon key wins",
         {0, 0},
         {{u"delete", {101, 0}}},
         {{u'a', {-100, 0}}},
         u"delete",
         true},
        {"just within reach the nearer text key wins",
         {0, 0},
         {{u"delete", {101, 0}}},
         {{u'a', {-99, 0}}},
         u"a",
         false},
        {"a text key no nearer than the icon key cannot compete",
         {0, 0},
         {{u"return", {0, 30}}},
         {{u'a', {30, 0}}},
         u"return",
         true},
        {"the nearest of the icon keys",
         {0, 0},
         {{u"shift", {0, 80}}, {u"emoji", {0, -60}}},
         {},
         u"emoji",
         true},
        {"equally near icon keys: the first",
         {0, 0},
         {{u"shift", {0, 60}}, {u"emoji", {0, -60}}},
         {},
         u"shift",
         true},
        {"equal scores: the first text key",
         {0, 0},
         {},
         {{u'a', {-20, 0}}, {u'b', {20, 0}}},
         u"a",
         false},
        {"no key within reach and no icon key: nothing",
         {0, 0},
         {},
         {{u'a', {150, 0}}},
         u"",
         false},
        {"no keys at all: nothing", {0, 0}, {}, {}, u"", false},
    };
    for (const Case& c : cases) {
        const KeyChoice::Choice got = KeyChoice::choose(c.touch, c.icons, c.keys, e);
        EXPECT_EQ(got.name, c.expected) << c.what;
        EXPECT_EQ(got.iconKey, c.iconKey) << c.what;
    }
}

TEST(KeyChoice, ScoresAreComparedInSinglePrecision) {
    // The second key is likelier in double precision only: as floats the scores tie, and the
    // first key keeps the choice.
    CharNode::Expectations e = uniform(0);
    e[idx('a')] = 1.0;
    e[idx('b')] = 1.0 + 1e-12;
    const std::vector<Text> keys = {{u'a', {-10, 0}}, {u'b', {10, 0}}};
    ASSERT_EQ(KeyChoice::score(e[idx('a')], 10), KeyChoice::score(e[idx('b')], 10));
    EXPECT_EQ(KeyChoice::choose({0, 0}, {}, keys, e).name, u"a");
    EXPECT_FLOAT_EQ(KeyChoice::score(2.0, 40), 8.0f * 60 * 60);
    EXPECT_EQ(KeyChoice::score(1e6, 100), 0.0f);
}

TEST(KeyChoice, WithoutAnyPredictionTheNearestTextKeyIsTyped) {
    // No tree loaded (or a character it has never seen): every expectation is 0. The nearest
    // text key must still be typed rather than the icon key further off.
    const std::vector<Icon> icons = {{u"shift", {-90, -60}}, {u"delete", {90, -60}}};
    const std::vector<Text> keys = {
        {u'z', {-30, -60}}, {u'x', {0, -60}}, {u'c', {30, -60}}, {u'g', {0, 0}}};
    const CharNode::Expectations none{};
    struct Case {
        Vec2 touch;
        std::u16string expected;
    };
    for (const Case& c : std::vector<Case>{
             {{2, -55}, u"x"}, {{-28, -70}, u"z"}, {{5, -10}, u"g"}, {{88, -58}, u"delete"}})
        EXPECT_EQ(KeyChoice::choose(c.touch, icons, keys, none).name, c.expected);

    // A character the prediction has seen beats one it has not, within reach.
    CharNode::Expectations seen{};
    seen[idx('c')] = 1;
    EXPECT_EQ(KeyChoice::choose({2, -55}, icons, keys, seen).name, u"c");
}
