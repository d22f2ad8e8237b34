// The caret driven frame by frame in a small editing scene: where taps put it (between lines,
// after the end, never in the suffix), moving at the ends of the text, scrolling it into view
// with its margin, presses that began on the keyboard, and the tap on the undo button.
#include "support/EditingScene.h"

#include "foundation/Utf.h"

#include <gtest/gtest.h>

using namespace marrowby;
using namespace marrowby::test;

namespace {
// Three lines alike, so that a column is the same on each: 0..3, 5..8, 10..13.
const std::u16string THREE_LINES = u"abcd\nabcd\nabcd";
} // namespace

TEST(Cursor, ATapGoesToTheNearerLineAndTheCharacterWhoseLeftEdgeIsNearest) {
    struct Case {
        const char* what;
        float lineShare;   // how far below the left edge of character 2, in lines
        float columnShare; // how far towards the left edge of character 3
        int expected;
    };
    const Case cases[] = {
        {"on the character", 0, 0, 2},
        {"less than half a line down", 0.4f, 0, 2},
        {"more than half a line down", 0.6f, 0, 7},
        {"a little right of the left edge", 0.6f, 0.4f, 7},
        {"nearer the next left edge", 0.6f, 0.6f, 8},
    };
    for (const Case& c : cases) {
        EditingScene s;
        s.edit(THREE_LINES + u"|");
        const Vec2 from = s.screenPointOf(2), to = s.screenPointOf(3);
        s.h.tapAt(from + Vec2{(to.x - from.x) * c.columnShare, -c.lineShare * s.lineHeight()});
        s.h.runFrames(1);
        EXPECT_EQ(s.caret->lastCharIndex, c.expected) << c.what;
    }
}

TEST(Cursor, ATapAfterTheEndOrBelowTheTextStopsAtTheEndOfTheUsersText) {
    const std::u16string text = u"ab\ncd";
    struct Case {
        const char* what;
        Vec2 offsetFromEnd;
    };
    const Case cases[] = {{"right of the last line", {200, 0}},
                          {"far below the text, where the suffix lies", {300, -150}}};
    for (const Case& c : cases) {
        EditingScene s;
        s.edit(u"|" + text);
        s.h.tapAt(s.screenPointOf(static_cast<int>(text.size()), c.offsetFromEnd));
        s.h.runFrames(1);
        EXPECT_EQ(s.marked(), text + u"|") << c.what;
        EXPECT_TRUE(s.suffixIntact()) << c.what;
    }
}

TEST(Cursor, ArrowKeysStopAtTheEndsOfTheText) {
    // The arrow codes as the hardware keyboard sends them (UTF-8 of U+F700..U+F703).
    const std::string up = toUtf8(u"\uF700"), down = toUtf8(u"\uF701");
    const std::string left = toUtf8(u"\uF702"), right = toUtf8(u"\uF703");
    struct Case {
        const char* what;
        std::u16string before;
        std::string keys;
        std::u16string after;
    };
    const Case cases[] = {
        {"down at the end does nothing", u"ab\ncd|", down, u"ab\ncd|"},
        {"down on the last line short of the end does nothing either", u"ab\nc|d", down,
         u"ab\nc|d"},
        {"down from the first line", u"a|b\ncd", down, u"ab\nc|d"},
        {"up from the last line", u"ab\ncd|", up, u"ab|\ncd"},
        {"up on the first line stays on it", u"a|b\ncd", up, u"a|b\ncd"},
        {"right at the end stays", u"abc|", right + right, u"abc|"},
        {"left at 0 stays", u"|abc", left, u"|abc"},
        {"left and right inside", u"ab|c", left + left + right, u"a|bc"},
    };
    for (const Case& c : cases) {
        EditingScene s;
        s.edit(c.before);
        s.h.type(c.keys);
        EXPECT_EQ(s.marked(), c.after) << c.what;
    }
}

TEST(Cursor, ACaretBelowTheViewScrollsTheContentToStandTenUnitsInsideTheBottomEdge) {
    EditingScene s(120);
    s.edit(u"|");
    const Rect view = s.view->element()->worldRect();
    for (int line = 0; line < 6; ++line) s.press(u"line\n");
    s.h.runFrames(1);
    const Vec3 at = s.caret->element()->position();
    EXPECT_NEAR(at.y, view.yMin() + 10, 0.01f) << "the caret stands 10 units above the bottom";
    EXPECT_GT(s.content->anchoredPosition().y, 120.0f) << "the content moved up";
    EXPECT_EQ(s.view->overscroll, ScrollView::Overscroll::Clamped) << "held while it jumps";
    runTimed(s.h, 11);
    EXPECT_EQ(s.view->overscroll, ScrollView::Overscroll::Elastic) << "elastic again after 0.1 s";
}

TEST(Cursor, APressThatBeganOnTheKeyboardNeitherTapsNorDragsTheText) {
    EditingScene s;
    s.edit(THREE_LINES + u"|");
    s.h.pointerDown({320, 100}); // on the keyboard
    s.h.runFrames(1);
    s.h.pointerMove(s.screenPointOf(3));
    s.h.runFrames(2);
    s.h.pointerUp();
    s.h.runFrames(2);
    EXPECT_EQ(s.caret->lastCharIndex, static_cast<int>(THREE_LINES.size()));
    EXPECT_FALSE(Cursor::mouseWasDragged);

    // The same release after a press on the text is a tap that moves the caret.
    s.h.tapAt(s.screenPointOf(3));
    s.h.runFrames(1);
    EXPECT_EQ(s.caret->lastCharIndex, 3);
}

TEST(Cursor, ATapOnTheVisibleUndoButtonLeavesTheCaretWhereTheUndoPutsIt) {
    EditingScene s;
    s.edit(u"he|llo");
    const Vec2 onUndo = s.undoButton->worldRect().center(); // over the text's far right
    s.press(u"\b\b");
    ASSERT_TRUE(s.undoButton->activeSelf()) << "a deletion shows the undo button";
    s.h.tapAt(onUndo);
    s.h.runFrames(1);
    EXPECT_EQ(s.marked(), u"he|llo");

    // Once the undo is over and its button hidden, the same tap is a tap on the text.
    s.h.runFrames(12);
    ASSERT_FALSE(s.undoButton->activeSelf());
    s.h.tapAt(onUndo);
    s.h.runFrames(1);
    EXPECT_EQ(s.marked(), u"hello|");
}

TEST(Cursor, TheHandleDraggedOverTheTextMovesTheCaretAndSnapsBackUnderIt) {
    EditingScene s;
    s.edit(THREE_LINES + u"|");
    s.droplet->SetShown(true);
    s.droplet->element()->setPosition(s.caret->element()->position() + Cursor::dropletOffset);
    s.droplet->OnBeginDrag({0, 0});
    // Half the handle's offset below the caret's place over character 3.
    const Vec2 target = s.screenPointOf(3) + Vec2{Cursor::dropletOffset.x, Cursor::dropletOffset.y};
    s.droplet->OnDrag(target - Vec2{s.droplet->initialLocation.x, s.droplet->initialLocation.y});
    s.h.runFrames(1);
    EXPECT_EQ(s.caret->lastCharIndex, 3);
    s.droplet->OnEndDrag({0, 0});
    const Vec3 under = s.caret->element()->position() + Cursor::dropletOffset;
    EXPECT_NEAR(s.droplet->element()->position().x, under.x, 0.01f);
    EXPECT_NEAR(s.droplet->element()->position().y, under.y, 0.01f);
}

TEST(Cursor, TheCaretFollowsTheTextWhenItScrollsAndIsNotDrawnOutsideTheBox) {
    EditingScene s(120);
    s.edit(u"|");
    for (int line = 0; line < 6; ++line) s.press(u"line\n");
    runTimed(s.h, 2);
    ASSERT_GT(Util::GetAlpha(s.caret->element()), 0);

    // The caret is on the last line, near the bottom: pushing the text down takes it out of
    // the box.
    const Rect view = s.view->element()->worldRect();
    s.h.dragAt({300, view.yMax() - 20}, {300, view.yMax() - 100}, 5);
    runTimed(s.h, 1);
    const Vec2 onText = s.screenPointOf(s.caret->lastCharIndex);
    EXPECT_NEAR(s.caret->element()->position().y, onText.y, 0.01f) << "it stays on its line";
    EXPECT_LT(onText.y, view.yMin()) << "the line is below the box now";
    EXPECT_EQ(Util::GetAlpha(s.caret->element()), 0);
}
