// The hero's bot and the command-line autoplay: the bot plays through the real fold button,
// raise control and action button (and gets past dialogs), the command prints its summary
// lines, refuses bad arguments, repeats itself for a seed, re-buys through the lobby when the
// bankroll runs short, and plays on a store of its own.
#include "table/Autoplay.h"

#include "app/Autoplay.h"
#include "engine/PlayerStats.h"
#include "support/GameComponentFixture.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

struct CommandRun {
    int status = 0;
    std::string out, err;
};

CommandRun runCommand(std::vector<std::string_view> args) {
    CommandRun r;
    CliIo io{[&](std::string_view s) { r.out += s; }, [&](std::string_view s) { r.err += s; }};
    r.status = AutoplayCommand(args, io, MARROWBY_ASSETS_DIR);
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(Autoplay, TheBotPlaysTheHerosTurnsThroughTheRealControls) {
    TableFixture t;
    // Blind increases every five minutes of play bring up a dialog now and then.
    t.h.prefs().SetInt(TableVisit::PREFS_BLINDS, 1);
    t.h.prefs().SetInt("prefs_animation", 2);
    t.open(2);
    auto* bot = Element::create("Bot")->addComponent<Autoplay>([](Autoplay& a) {
        a.seed = 5;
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

TEST(Autoplay, TheCommandPrintsASummaryEveryHundredHandsAndAFinalLine) {
    const CommandRun r =
        runCommand({"--headless", "--autoplay", "--hands", "250", "--seed", "4", "--table", "1"});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    const std::vector<std::string> l = lines(r.out);
    ASSERT_EQ(l.size(), 3u) << r.out;
    EXPECT_EQ(l[0].rfind("hands 100: bankroll ", 0), 0u) << l[0];
    EXPECT_EQ(l[1].rfind("hands 200: bankroll ", 0), 0u) << l[1];
    EXPECT_EQ(l[2].rfind("autoplay: 250 hands at table 1 in ", 0), 0u) << l[2];
    EXPECT_NE(l[2].find("chips conserved every hand: yes"), std::string::npos) << l[2];
}

TEST(Autoplay, TheSameSeedPlaysTheSameRun) {
    const CommandRun a = runCommand({"--headless", "--autoplay", "--hands", "60", "--seed", "9"});
    const CommandRun b = runCommand({"--headless", "--autoplay", "--hands", "60", "--seed", "9"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST(Autoplay, AShortBankrollIsToppedUpToTheBuyInAndCounted) {
    // A new user's 1000 chips do not cover table 4's buy-in of 10000.
    const CommandRun r = runCommand({"--headless", "--autoplay", "--hands", "5", "--table", "4"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("(9000 added for re-buys)"), std::string::npos) << r.out;
}

TEST(Autoplay, TheRunKeepsToAStoreOfItsOwn) {
    Harness h;
    h.prefs().SetInt(PlayerStats::HANDS_PLAYED, 7);
    h.prefs().SetInt("bankroll", 123);
    const CommandRun r = runCommand({"--headless", "--autoplay", "--hands", "20"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(h.prefs().GetInt(PlayerStats::HANDS_PLAYED), 7);
    EXPECT_EQ(h.prefs().GetInt("bankroll"), 123);
}

TEST(Autoplay, BadArgumentsGetOneLineAndExitTwo) {
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"--headless", "--autoplay"},
             {"--headless", "--autoplay", "--hands"},
             {"--headless", "--autoplay", "--hands", "ten"},
             {"--headless", "--autoplay", "--hands", "0"},
             {"--headless", "--autoplay", "--hands", "5", "--table", "5"},
             {"--headless", "--autoplay", "--hands", "5", "--speed", "2"},
         }) {
        const CommandRun r = runCommand(args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_TRUE(r.err.starts_with("marrowby --headless: ")) << r.err;
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
