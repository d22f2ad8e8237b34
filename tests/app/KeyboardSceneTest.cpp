// The Keyboard page as the game opens it, on the headless engine: its box has the keyboard
// shortly after the page opens, keys and a hardware keyboard type into it, and on a phone, a
// tablet and a desktop window the keyboard stands whole at the bottom with the box resting on it.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/EndHack.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"
#include "table/Player.h"
#include "text/Keyboard.h"
#include "text/KeyboardBuilder.h"
#include "text/TextEntryBox.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowby {
namespace {

Harness::Options sized(int w, int h) {
    Harness::Options o;
    o.width = w;
    o.height = h;
    o.assets = MARROWBY_ASSETS_DIR;
    return o;
}

// The game started as for the user, then the Keyboard page opened over the lobby, with time for
// the box's delayed focus.
void openKeyboardPage(Harness& h) {
    h.prefs().SetInt(Player::RAISE_HELP_PREF, 1);
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    StartGame();
    h.runFrames(1);
    SceneStack::PushScene(KEYBOARD_SCENE);
    h.runFrames(1);
    h.runFrames(12); // 0.2 s of frames
}

std::u16string userText(const TextEntryBox& box) {
    const std::u16string& s = box.label()->text;
    return s.substr(0, static_cast<size_t>(UserTextLength(s)));
}

} // namespace

TEST(KeyboardScene, TheBoxHasTheKeyboardAndKeysAndHardwareKeysTypeIntoIt) {
    Harness h(sized(540, 960));
    openKeyboardPage(h);
    TextEntryBox* box = TextEntryBox::activeBox.get();
    ASSERT_NE(box, nullptr);
    Keyboard* kb = Keyboard::singleton.get();
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->textEntryBox.get(), box);
    EXPECT_TRUE(kb->element()->activeInHierarchy());

    for (const char* key : {"Key h", "Key i"}) {
        const Element* e = h.engine().findElement(key);
        ASSERT_NE(e, nullptr) << key;
        h.tapAt(Harness::screenPoint(*e, e->rect().center()));
    }
    h.type(" there");
    h.runFrames(2);
    EXPECT_EQ(userText(*box), u"hi there");
}

TEST(KeyboardScene, TheKeyboardStandsWholeAtTheBottomWithTheBoxOnItsTopEdge) {
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{540, 960}, Shape{768, 1024}, Shape{1920, 1080}, Shape{960, 640}}) {
        Harness h(sized(s.w, s.h));
        openKeyboardPage(h);
        Keyboard* kb = Keyboard::singleton.get();
        ASSERT_NE(kb, nullptr);
        const Rect board = kb->element()->worldRect();
        const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        EXPECT_NEAR(board.y, 0, 0.5f) << shape;
        EXPECT_GE(board.x, -0.5f) << shape;
        EXPECT_LE(board.xMax(), static_cast<float>(s.w) + 0.5f) << shape;
        // Between a quarter and two fifths of the window, whatever its shape.
        EXPECT_GT(board.height / static_cast<float>(s.h), 0.25f) << shape;
        EXPECT_LT(board.height / static_cast<float>(s.h), 0.4f) << shape;

        const Rect box = TextEntryBox::activeBox->element()->worldRect();
        EXPECT_NEAR(box.y, board.yMax(), 0.5f) << shape;
        EXPECT_GT(box.height, 100.0f) << shape;
        EXPECT_LE(box.yMax(), static_cast<float>(s.h)) << shape;
    }
}

} // namespace marrowby
