// The hero's bot plays through the real fold button, raise control and action button, and gets
// past the dialogs that come up.
#include "table/HeroBot.h"

#include "engine/PlayerStats.h"
#include "support/GameComponentFixture.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

TEST(HeroBot, PlaysTheHerosTurnsThroughTheRealControls) {
    TableFixture t;
    // Blind increases every five minutes of play bring up a dialog now and then.
    t.h.prefs().SetInt(TableVisit::PREFS_BLINDS, 1);
    t.h.prefs().SetInt("prefs_animation", 2);
    t.open(2);
    auto* bot = Element::create("Bot")->addComponent<HeroBot>([](HeroBot& a) {
        a.seed = 6;
        a.leaveWhenOver = false;
    });
    int dialogs = 0;
    bool dialogUp = false;
    for (int frame = 0; frame < 60 * 60 * 20 && t.gc().handsEnded() < 40; ++frame) {
        t.h.clock().advance(1000 / 60);
        t.h.runFrames(1);
        if (Iris::alertVisible && !dialogUp) ++dialogs;
        dialogUp = Iris::alertVisible;
        if (t.shown(t.gc().leaveTableButton)) break;
    }
    EXPECT_GE(t.gc().handsEnded(), 10);
    // Every tap on the start area or the new-hand button started a hand (the last one may
    // still be on its way).
    EXPECT_GE(bot->handsStarted(), t.gc().handsStarted());
    EXPECT_LE(bot->handsStarted(), t.gc().handsStarted() + 1);
    EXPECT_GT(bot->turnsPlayed(), 10);
    EXPECT_GT(bot->raisesDragged(), 0);
    // Folds through the fold button, raises through the drag, calls and checks through the
    // action button all reached the rules.
    EXPECT_GT(t.h.countLogged("HERO JUST FOLDED"), 0);
    EXPECT_GT(t.h.prefs().GetInt(PlayerStats::BET_OR_RAISED), 0);
    EXPECT_GT(t.h.prefs().GetInt(PlayerStats::CALLED), 0);
    EXPECT_GT(dialogs, 0);
}

} // namespace
