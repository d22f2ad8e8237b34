// Close boxes: a tap goes back in the history, and the count of boxes shown follows showing,
// hiding and the scene that takes its box away.
#include "shell/RedCloseBox.h"
#include "support/ShellScenes.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::ShellScenes;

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
    box->setActive(false);
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 0);
    box->setActive(true);
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 1);

    SceneStack::PushScene("Options");
    h.runFrames(1);
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 1) << "the cashier's box went with its scene";

    ASSERT_TRUE(h.tap(*scenes.page()->findChild("RedCloseBox")));
    h.runFrames(1);
    EXPECT_EQ(scenes.active(), "Cashier");
    EXPECT_EQ(SceneStack::scenes, (std::vector<std::string>{"Cashier", "Lobby"}));

    ASSERT_TRUE(h.tap(*scenes.page()->findChild("RedCloseBox")));
    h.runFrames(1);
    EXPECT_EQ(scenes.active(), "Lobby");
    EXPECT_EQ(RedCloseBox::numCloseBoxesEnabled, 0);
}
