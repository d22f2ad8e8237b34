// The dialog's text prompts typing into the game's own text boxes, in the game's scenes with
// the layers wired as at start-up: the prompt's box takes the keyboard, the callback gets the
// typed text (accents and emoji glyphs included) without the caret's suffix, and on close the
// box that was being edited gets the keyboard back with the caret where it was.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/EndHack.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"
#include "text/Cursor.h"
#include "text/Keyboard.h"
#include "text/KeyboardBuilder.h"
#include "text/TextEntryBox.h"
#include "ui/Iris.h"
#include "ui/IrisPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace marrowby;

namespace {

struct Game {
    Harness h;
    std::optional<std::u16string> answer;

    // scene: a scene of the game, or none for a page with the dialog and the keyboard only.
    explicit Game(const char* scene) {
        InstallLayerHooks();
        if (scene) {
            RegisterScenes(h.engine().scenes());
            SceneStack::SwitchToScene(scene);
        } else {
            h.loadScene("Blank", [] {
                IrisPanel::Ensure();
                KeyboardBuilder::Ensure();
            });
        }
        h.runFrames(20); // past any box's initial focus
    }

    Keyboard& keyboard() const { return *Keyboard::singleton; }
    Cursor& caret() const { return *Cursor::singleton; }
    TextEntryBox* focused() const { return keyboard().textEntryBox.get(); }
    Iris& dialog() const { return *Iris::singleton; }

    void openPrompt() {
        Iris::ShowSingleInput("Your name", "Name:", "", "OK",
                              [this](const std::string& s) { answer = toUtf16(s); });
        h.runFrames(12); // the prompt's box takes the keyboard 0.1 s later
    }
    void press(const std::u16string& keys) {
        keyboard().AddStringFromMobileKeyboard(keys);
        h.runFrames(1);
    }
};

} // namespace

TEST(PromptText, ThePromptsBoxTakesTheKeyboardAndTheCallbackGetsTheTypedTextWithoutTheSuffix) {
    Game g(nullptr);
    g.openPrompt();
    TextEntryBox* box = g.focused();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(static_cast<Component*>(box), g.dialog().defaultSingleTextBox.get());
    EXPECT_TRUE(box->isSingleLine);
    EXPECT_TRUE(box->isInAlert);
    EXPECT_TRUE(Cursor::alertShowingCursor);

    // Accents from a hardware keyboard, emoji glyphs as the emoji panel sends them, and a
    // newline that a one-line box refuses.
    g.h.type(toUtf8(u"Jos\u00e9 M\u00fcller"));
    g.press(u" \ue04a\ue9ff\n");
    const std::u16string expected = u"Jos\u00e9 M\u00fcller \ue04a\ue9ff";
    EXPECT_EQ(Iris::RemoveEndHack(g.dialog().singleText->text), expected);

    g.dialog().PressButton(0);
    ASSERT_TRUE(g.answer.has_value());
    EXPECT_EQ(*g.answer, expected);
    EXPECT_EQ(g.answer->size(), 14u) << "one UTF-16 unit per character typed";
    EXPECT_FALSE(Cursor::alertShowingCursor);
    EXPECT_EQ(g.focused(), nullptr) << "no box had the keyboard before the prompt";
    EXPECT_EQ(Util::GetAlpha(g.caret().element()), 0) << "so the caret is hidden";
}

TEST(PromptText, ClosingThePromptGivesTheKeyboardBackToTheBoxWithTheCaretWhereItWas) {
    Game g(KEYBOARD_SCENE);
    TextEntryBox* sceneBox = g.focused();
    ASSERT_NE(sceneBox, nullptr) << "the page's box has the keyboard from the start";
    g.h.type("hello world");
    const std::string left = toUtf8(u"\uF702");
    g.h.type(left + left + left);
    ASSERT_EQ(g.caret().lastCharIndex, 8);

    g.openPrompt();
    ASSERT_NE(g.focused(), sceneBox);
    g.h.type("abc");
    EXPECT_EQ(Iris::RemoveEndHack(sceneBox->label()->text), u"hello world")
        << "typing in the prompt leaves the page's text alone";

    struct Round {
        const char* how;
        bool button;
        int caretBefore;
        std::u16string after; // the page's text once "X" is typed on it again
    };
    const Round rounds[] = {{"closed by its button", true, 8, u"hello woXrld"},
                            {"closed by its close box", false, 9, u"hello woXXrld"}};
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.how);
        if (!r.button) {
            g.openPrompt();
            g.h.type("xyz");
        }
        g.answer.reset();
        if (r.button)
            g.dialog().PressButton(0);
        else
            g.dialog().Hide(false);
        g.h.runFrames(2);
        EXPECT_EQ(g.answer.has_value(), r.button) << "only the button delivers the text";
        EXPECT_EQ(g.focused(), sceneBox);
        EXPECT_EQ(g.caret().lastCharIndex, r.caretBefore);
        EXPECT_FALSE(Cursor::alertShowingCursor);
        g.h.type("X");
        EXPECT_EQ(Iris::RemoveEndHack(sceneBox->label()->text), r.after);
    }
}

TEST(PromptText, ThePromptsTextStartsAtTheFieldsLeftEdge) {
    Game g(nullptr);
    g.openPrompt();
    g.h.type("Ann");
    g.h.runFrames(1);
    const Label& text = *g.dialog().singleText;
    Element* field = text.element()->findComponentInParents<TextEntryBox>()->element();
    const Rect fieldRect = field->worldRect();
    const Rect textRect = text.element()->worldRect();
    // Left-aligned inside the field, whatever the suffix behind the text does.
    EXPECT_GT(textRect.xMin(), fieldRect.xMin());
    EXPECT_LT(textRect.xMin() - fieldRect.xMin(), fieldRect.width * 0.1f);
    const Vec3 caretAt = g.caret().element()->position();
    EXPECT_GT(caretAt.y, fieldRect.yMin());
    EXPECT_LT(caretAt.y, fieldRect.yMax()) << "the caret stands inside the field";
}

TEST(PromptText, APromptOpenedOverAPromptStillGivesTheKeyboardBackToThePagesBox) {
    Game g(KEYBOARD_SCENE);
    TextEntryBox* sceneBox = g.focused();
    ASSERT_NE(sceneBox, nullptr);
    g.h.type("abc");
    g.openPrompt();
    ASSERT_TRUE(Cursor::alertShowingCursor) << "the first prompt's field has the keyboard";
    g.openPrompt(); // a second question before the first is answered
    g.dialog().PressButton(0);
    g.h.runFrames(2);
    EXPECT_EQ(g.focused(), sceneBox) << "not the hidden field of the first prompt";
    EXPECT_EQ(g.caret().lastCharIndex, 3);
}

// The keyboard's layer outlives scenes: a box that goes away with the keyboard (its panel
// hidden, its scene left) takes the keyboard down, or it would stay over what comes next and
// take its taps. Another box going away leaves the keyboard to the one that has it.
TEST(PromptText, TheKeyboardGoesDownWithTheBoxThatHasIt) {
    Game g(nullptr);
    auto makeBox = [](const char* name) {
        Element* e = Element::create(name);
        e->addComponent<Label>();
        return e->addComponent<TextEntryBox>();
    };
    TextEntryBox* kept = makeBox("Kept");
    TextEntryBox* other = makeBox("Other");
    Element* typing = g.dialog().typing.get();
    ASSERT_NE(typing, nullptr);

    kept->GainFocus();
    g.h.runFrames(1);
    ASSERT_TRUE(typing->activeSelf());
    other->element()->setActive(false);
    g.h.runFrames(1);
    EXPECT_TRUE(typing->activeSelf()) << "a box without the keyboard went away";

    kept->element()->setActive(false);
    g.h.runFrames(1);
    EXPECT_FALSE(typing->activeSelf());
    EXPECT_EQ(TextEntryBox::activeBox.get(), nullptr);

    // The same when the box goes with its element.
    other->element()->setActive(true);
    other->GainFocus();
    g.h.runFrames(1);
    ASSERT_TRUE(typing->activeSelf());
    other->element()->destroy();
    g.h.runFrames(1);
    EXPECT_FALSE(typing->activeSelf());
}
