// The keyboard's editing half in a small editing scene: typed and hardware input through the
// per-frame step, the accepted characters, the length limit, password and single-line boxes,
// deletion by character, word and sentence with its undo record, undo itself, and the delete
// key's auto-repeat. Texts are written with '|' for the caret.
#include "support/EditingScene.h"

#include "foundation/Utf.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

using namespace marrowby;
using namespace marrowby::test;

// Both input paths must apply the same filter, so each case runs once as hardware text and once as
// on-screen keys. The emoji outside the basic plane is the pair D83D DE00 in UTF-16, and neither
// half may be left in the text.
TEST(KeyboardEditing, OnlyTheAcceptedCharactersAreInserted) {
    struct Case {
        const char* what;
        std::u16string typed;
        std::u16string expected;
    };
    const Case cases[] = {
        {"e acute", u"\u00e9", u"a\u00e9|"},
        {"the last of the plain range", u"\u0100", u"a\u0100|"},
        {"the first after it", u"\u0101", u"a|"},
        {"the euro sign", u"\u20ac", u"a|"},
        {"the first and last emoji glyphs", u"\ue000\uea69", u"a\ue000\uea69|"},
        {"past the glyphs", u"\uea6a", u"a|"},
        {"a tab", u"\t", u"a\t|"},
        {"other control characters", u"\x01\x1f", u"a|"},
        {"a character outside the basic plane", u"\U0001F600", u"a|"},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends this scene before the on-screen one is built, so the two never
            // exist together.
            EditingScene s;
            s.edit(u"a|");
            s.h.type(toUtf8(c.typed));
            EXPECT_EQ(s.marked(), c.expected) << "hardware: " << c.what;
        }
        EditingScene s;
        s.edit(u"a|");
        s.press(c.typed);
        EXPECT_EQ(s.marked(), c.expected) << "on-screen: " << c.what;
        EXPECT_TRUE(s.suffixIntact()) << c.what;
    }
}

TEST(KeyboardEditing, HardwareTextComesBeforeThePendingKeysOfTheSameFrame) {
    EditingScene s;
    s.edit(u"|");
    // The "b" is queued before the "a" is typed, yet the result is "ab": the source of the input
    // decides the order, not its arrival.
    s.keyboard->AddStringFromMobileKeyboard(u"b");
    s.h.type("a");
    EXPECT_EQ(s.marked(), u"ab|");
}

TEST(KeyboardEditing, TheLengthLimitRefusesAKeyWhenTheTextIsFull) {
    struct Case {
        int length;
        bool inserted;
    };
    // The limit is the greatest length a text can reach: 29 characters still grow to 30, and 30
    // stay as they are.
    for (const Case& c : {Case{29, true}, Case{30, false}}) {
        EditingScene s;
        s.textBox->maxLength = 30;
        const std::u16string text(static_cast<size_t>(c.length), u'x');
        s.edit(text + u"|");
        s.press(u"y");
        EXPECT_EQ(s.userText(), c.inserted ? text + u"y" : text) << c.length;
    }
}

TEST(KeyboardEditing, BoxSettingsChangeWhatATypedKeyDoes) {
    struct Case {
        const char* what;
        bool password;
        bool singleLine;
        std::u16string typed;
        std::u16string expected;
    };
    // A dropped newline does not end the input: the "b" behind it is still inserted.
    const Case cases[] = {
        {"a password box turns a space into an underscore", true, false, u"a b", u"a_b|"},
        {"a plain box keeps the space", false, false, u"a b", u"a b|"},
        {"a single-line box drops a newline", false, true, u"a\nb", u"ab|"},
        {"a multi-line box inserts it", false, false, u"a\nb", u"a\nb|"},
    };
    for (const Case& c : cases) {
        EditingScene s;
        s.textBox->isPassword = c.password;
        s.textBox->isSingleLine = c.singleLine;
        s.edit(u"|");
        s.press(c.typed);
        EXPECT_EQ(s.marked(), c.expected) << c.what;
    }
}

TEST(KeyboardEditing, ThreeBackspacesAndUndoGiveTheTextBackWithTheCaretAfterIt) {
    EditingScene s;
    s.edit(u"abc|");
    for (int i = 0; i < 3; ++i) s.press(u"\b");
    EXPECT_EQ(s.marked(), u"|");
    // One undo has to bring back all three characters although they went in separate presses, and
    // it leaves nothing to undo, which also hides the button.
    s.keyboard->UndeleteAction();
    s.h.runFrames(1);
    EXPECT_EQ(s.marked(), u"abc|");
    EXPECT_TRUE(s.keyboard->deletedStrings.empty());
    EXPECT_FALSE(s.undoButton->activeSelf());
}

TEST(KeyboardEditing, ABackspaceAtTheStartDeletesNothing) {
    EditingScene s;
    s.edit(u"|abc");
    // U+00F8 is the answer when there is nothing in front of the caret. No record may be made
    // then, or undo would have an entry with nothing to restore.
    EXPECT_EQ(s.keyboard->DeleteAction(true), u"\u00f8");
    EXPECT_EQ(s.marked(), u"|abc");
    EXPECT_TRUE(s.keyboard->deletedStrings.empty());
}

TEST(KeyboardEditing, TypingAfterADeletionForgetsTheUndoRecord) {
    EditingScene s;
    s.edit(u"abc|");
    s.press(u"\b");
    s.press(u"x");
    EXPECT_TRUE(s.keyboard->deletedStrings.empty());
    // With the record gone, this undo must change nothing: the "c" does not come back behind the
    // "x".
    s.keyboard->UndeleteAction();
    s.h.runFrames(1);
    EXPECT_EQ(s.marked(), u"abx|");
}

namespace {
// One deletion and its undo: the marked text before and after, and the removed characters in
// reading order, although they are removed backwards from the caret.
struct Deletion {
    const char* what;
    std::u16string before;
    std::u16string after;
    std::u16string record;
};

// Runs one word or sentence deletion, then its undo. The member pointer lets both actions share
// the same checks.
void checkDeletion(const Deletion& c, void (Keyboard::*action)()) {
    EditingScene s;
    s.edit(c.before);
    (s.keyboard->*action)();
    EXPECT_EQ(s.marked(), c.after) << c.what;
    // The whole pass makes a single record, so one undo restores it all. This assertion stops the
    // function on failure because back() needs a non-empty list, and it comes before the undo,
    // which uses the record up.
    ASSERT_EQ(s.keyboard->deletedStrings.size(), 1u) << c.what;
    EXPECT_EQ(s.keyboard->deletedStrings.back(), c.record) << c.what;
    EXPECT_TRUE(s.suffixIntact()) << c.what;
    s.keyboard->UndeleteAction();
    s.h.runFrames(1);
    std::u16string restored = c.before;
    // Only the characters are compared, with the caret mark taken out of the expected text; where
    // undo leaves the caret is not checked here.
    EXPECT_EQ(s.userText(), restored.erase(restored.find(u'|'), 1)) << "undo: " << c.what;
}
} // namespace

// The whole word goes even with the caret inside it: "hel|lo world" loses "hello". The separator
// in front goes too, while the one behind stays, so "hello big| world" loses " big" and keeps one
// space.
TEST(KeyboardEditing, DeletingAWordTakesTheSeparatorInFrontAndUndoRestoresIt) {
    const Deletion cases[] = {
        {"a middle word", u"hello big| world", u"hello| world", u" big"},
        {"inside the first word", u"hel|lo world", u"| world", u"hello"},
        {"after a comma", u"one,two|", u"one|", u",two"},
        {"a real \u00f8 ends the pass and goes with the word", u"x\u00f8yz|", u"x|", u"\u00f8yz"},
        {"the last word, up to the end of the text", u"say hel|lo", u"say|", u" hello"},
    };
    for (const Deletion& c : cases) checkDeletion(c, &Keyboard::DeleteWordAction);
}

// Where an earlier stop exists, it stays and the sentence's own goes: "One. Two three|. Four."
// loses " Two three.". The first sentence has none before it, so its own stop stays. A newline
// also bounds a sentence and is kept.
TEST(KeyboardEditing, DeletingASentenceLeavesItsStopInPlaceOfThePreviousOne) {
    const Deletion cases[] = {
        {"a middle sentence", u"One. Two three|. Four.", u"One.| Four.", u" Two three."},
        {"the first sentence", u"Two three|. Four.", u"|. Four.", u"Two three"},
        // With no stop after the caret, the previous sentence keeps its own and the suffix
        // behind the text is left alone.
        {"no stop after the caret", u"One. Two three|", u"One.|", u" Two three"},
        {"the only sentence, without a stop", u"Two th|ree", u"|", u"Two three"},
        {"the previous sentence's own stop stays", u"Hi! Yo|u.", u"Hi!|", u" You."},
        {"a line is a sentence", u"Dear Sir\nI wri|te. Bye", u"Dear Sir\n| Bye", u"I write."},
    };
    for (const Deletion& c : cases) checkDeletion(c, &Keyboard::DeleteSentenceAction);
}

TEST(KeyboardEditing, HoldingDeleteRepeatsAfterThirtyFramesAndThenEveryFive) {
    EditingScene s;
    std::u16string text(40, u'x');
    text += u'|'; // appended, not concatenated: GCC 12 at -O2 misreads the inlined copy
    s.edit(text);
    s.keyboard->deleteButtonDown = true;
    struct Step {
        int frames;  // run this many more frames
        int deleted; // characters gone since the press
    };
    // The frames add up to 29, 30, 34, 35, 40 and 50. The first character goes at frame 30 and the
    // next ones at 35, 40, 45 and 50, which makes five.
    const Step steps[] = {{29, 0}, {1, 1}, {4, 1}, {1, 2}, {5, 3}, {10, 5}};
    int frames = 0;
    for (const Step& step : steps) {
        s.h.runFrames(step.frames);
        frames += step.frames;
        EXPECT_EQ(40 - static_cast<int>(s.userText().size()), step.deleted) << frames;
    }
    // Let go: the next hold waits thirty frames again.
    s.keyboard->deleteButtonDown = false;
    s.keyboard->deleteFrameDelay = 30;
    s.h.runFrames(1);
    s.keyboard->deleteButtonDown = true;
    s.h.runFrames(29);
    // Five of the 40 characters went in the first hold, so 35 must still be there after 29 frames
    // of the second; the thirtieth takes one more.
    EXPECT_EQ(s.userText().size(), 35u);
    s.h.runFrames(1);
    EXPECT_EQ(s.userText().size(), 34u);
}

TEST(KeyboardEditing, NothingIsEditedWhileADialogIsUpOverABoxOutsideIt) {
    EditingScene s;
    s.edit(u"a|");
    Iris::alertVisible = true;
    // The key is held back, not thrown away: once the next flag allows editing, "b" goes in ahead
    // of the later "c".
    s.press(u"b");
    EXPECT_EQ(s.marked(), u"a|");
    Cursor::alertShowingCursor = true; // the focused box is inside the dialog
    s.press(u"c");
    EXPECT_EQ(s.marked(), u"abc|") << "the keys pressed meanwhile waited";
}

TEST(KeyboardEditing, SettingTheTextPutsTheCaretAtItsEnd) {
    EditingScene s;
    s.edit(u"old|");
    // The old caret stood after 3 characters. It must move to 14, the length of the new text, and
    // stay in front of the suffix.
    s.keyboard->SetTextForActiveBoxAndMoveCursorToEnd(u"suggested name");
    EXPECT_EQ(s.marked(), u"suggested name|");
    EXPECT_TRUE(s.suffixIntact());
}
