// The hidden bonus: arming first, one reward per device shared by both reward buttons, and a
// reloaded scene that must be armed again. Button names come from the build's settings.
#include "shell/Bonus.h"

#include "foundation/Utf.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "support/ShellScenes.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::ShellScenes;

namespace {
class BonusTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.settings().bonusArmName = "Crest";
        h.settings().bonusFirstRewardName = "Ace";
        h.settings().bonusSecondRewardName = "King";
        scenes.add("Menu", [](Element* page) { page->addComponent<Bonus>(); });
        scenes.start();
        SceneStack::PushScene("Menu");
        h.runFrames(1);
    }
    Bonus& bonus() { return *scenes.page()->findComponent<Bonus>(); }
    // The message on the dialog if it is up, else "".
    std::string notice() {
        Iris* d = Iris::singleton.get();
        return d && d->element()->activeSelf() ? toUtf8(d->message->text) : "";
    }
    void closeNotice() {
        Iris* d = Iris::singleton.get();
        if (d->element()->activeSelf()) {
            ASSERT_TRUE(h.tap(*d->closebox));
        }
    }

    Harness h;
    ShellScenes scenes{h};
};
} // namespace

TEST_F(BonusTest, ARewardPaysOnlyAfterArmingAndOnlyOncePerDevice) {
    bonus().buttonPressed("Ace"); // before arming: nothing, and the marker stays unused
    EXPECT_EQ(Bankroll::ReturnBankroll(), 1000);
    EXPECT_FALSE(h.prefs().HasKey(Bonus::MARKER));
    EXPECT_EQ(bonus().state, 0);

    bonus().buttonPressed("Crest");
    EXPECT_EQ(bonus().state, 1);
    bonus().buttonPressed("Ace");
    h.runFrames(1);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 101000);
    EXPECT_EQ(notice(), "100000 chips have been added to your bankroll");
    EXPECT_FALSE(Iris::reloadSceneOnClose);
    closeNotice();

    bonus().buttonPressed("King");
    bonus().buttonPressed("Ace");
    h.runFrames(1);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 101000);
    EXPECT_EQ(notice(), "");
    EXPECT_TRUE(h.logged("BONUS PRESSED: King"));

    // A reloaded scene starts idle again, and the device has had its reward.
    SceneStack::ReloadScene();
    h.runFrames(1);
    EXPECT_EQ(bonus().state, 0);
    bonus().buttonPressed("King");
    EXPECT_EQ(bonus().state, 0);
    bonus().buttonPressed("Crest");
    bonus().buttonPressed("King");
    EXPECT_EQ(Bankroll::ReturnBankroll(), 101000);
}

TEST_F(BonusTest, TheSecondRewardPaysItsOwnAmountWhenItIsTheFirstEarned) {
    bonus().buttonPressed("Crest");
    bonus().buttonPressed("Crest"); // stays armed
    bonus().buttonPressed("King");
    h.runFrames(1);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 501000);
    EXPECT_EQ(notice(), "500000 chips have been added to your bankroll");
    closeNotice();
    bonus().buttonPressed("Ace");
    EXPECT_EQ(Bankroll::ReturnBankroll(), 501000);
}

TEST_F(BonusTest, NamesOtherThanTheSettingsDoNothing) {
    for (const char* name : {"Logo", "AceOfSpades", "KingOfHearts", ""})
        bonus().buttonPressed(name);
    EXPECT_EQ(bonus().state, 0);
    bonus().buttonPressed("Crest");
    bonus().buttonPressed("KingOfHearts");
    EXPECT_EQ(Bankroll::ReturnBankroll(), 1000);
}
