// Close boxes: a tap clicks and goes back in the history, and the count of boxes shown follows
// showing, hiding and the scene that takes its box away.
#include "shell/RedCloseBox.h"
#include "platform/core/SoundPlayer.h"
#include "support/ShellScenes.h"
#include "table/PersistentSound.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::ShellScenes;

// The count is static and shared by all scenes, so every box that is shown has to be matched by
// one that is hidden or destroyed. A missed step would leave windowIsOpen wrong for the pages that
// follow.
TEST(RedCloseBox, ATapGoesBackAndTheCountFollowsTheBoxesShown) {
    Harness h;
    ShellScenes scenes(h);
    scenes.start();
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 0) << "the lobby has none";
    EXPECT_FALSE(RedCloseBox::windowIsOpen());

    SceneStack::PushScene("Cashier");
    h.runFrames(1);
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 1);
    EXPECT_TRUE(RedCloseBox::windowIsOpen());

    Element* box = scenes.page()->findChild("RedCloseBox");
    ASSERT_NE(box, nullptr);
    // No frame runs between hiding, showing and the checks: the count has to follow within the
    // call itself.
    box->setActive(false);
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 0);
    box->setActive(true);
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 1);

    // Options brings a box of its own while the cashier's is destroyed, so the count stays at one;
    // it would read two if destruction did not take a box off.
    SceneStack::PushScene("Options");
    h.runFrames(1);
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 1) << "the cashier's box went with its scene";

    // The box is looked up on the current page each time, because the pointer found earlier went
    // with the first cashier.
    ASSERT_TRUE(h.tap(*scenes.page()->findChild("RedCloseBox")));
    h.runFrames(1);
    EXPECT_EQ(scenes.active(), "Cashier");
    EXPECT_EQ(SceneStack::scenes, (std::vector<std::string>{"Cashier", "Lobby"}));

    ASSERT_TRUE(h.tap(*scenes.page()->findChild("RedCloseBox")));
    h.runFrames(1);
    EXPECT_EQ(scenes.active(), "Lobby");
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 0);
}

TEST(RedCloseBox, PressAndReleaseClickUnlessTheSoundIsOff) {
    Harness h;
    ShellScenes scenes(h);
    scenes.start();
    // The two players are children of this element, so they stay with it when it outlives a scene
    // load, and the pointers given to PersistentSound stay good.
    Element* sounds = Element::create("Sounds");
    auto player = [&](const char* clip) {
        return Element::create(clip, sounds)->addComponent<SoundPlayer>([&](SoundPlayer& p) {
            p.clip = AudioClip(clip);
        });
    };
    SoundPlayer* press = player("click_press");
    SoundPlayer* release = player("click_release");
    sounds->addComponent<PersistentSound>([&](PersistentSound& s) {
        s.clickPress = press;
        s.clickRelease = release;
    });
    h.runFrames(1); // it takes its place, and survives scene loads, from its first frame
    SceneStack::PushScene("Cashier");
    h.runFrames(1);

    ASSERT_TRUE(h.tap(*scenes.page()->findChild("RedCloseBox")));
    // Checked before another frame runs: both clicks belong to the tap itself, press first, and do
    // not wait for the scene change.
    EXPECT_EQ(h.audio().playedNames(), (std::vector<std::string>{"click_press", "click_release"}));
    h.runFrames(1);
    EXPECT_EQ(scenes.active(), "Lobby");

    // Emptied so that the last check sees the second tap alone. In this preference 1 means that
    // the sound is off.
    h.audio().clear();
    h.prefs().SetInt("prefs_sound", 1);
    SceneStack::PushScene("Cashier");
    h.runFrames(1);
    ASSERT_TRUE(h.tap(*scenes.page()->findChild("RedCloseBox")));
    EXPECT_TRUE(h.audio().playedNames().empty());
}
