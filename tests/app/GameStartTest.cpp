// The game as it starts for the user: the interface sounds exist from the first frame and last
// the whole run, so a page's close box clicks and a table opens with its sound, through scene
// after scene, with the clicks following the sound option and the opening sound regardless.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/headless/Harness.h"
#include "shell/Bankroll.h"
#include "shell/Cashier.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "table/PersistentSound.h"
#include "table/Player.h"
#include "table/TableVisit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowby {
namespace {

struct Started {
    Harness h;
    explicit Started(int soundOff = 0) {
        h.prefs().SetInt("prefs_sound", soundOff);
        h.prefs().SetInt(Player::RAISE_HELP_PREF, 1);
        // The cashier's one-time question has been answered, so no dialog covers its page.
        h.prefs().SetInt(Cashier::SEARCH_MARKER, 1);
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
        StartGame();
        h.runFrames(1);
    }

    // The current page's close box, tapped: it clicks and goes back.
    void close() {
        Element* box = h.engine().findElement("RedCloseBox");
        ASSERT_NE(box, nullptr) << "no close box in " << h.engine().scenes().activeName();
        ASSERT_TRUE(h.tap(*box));
        h.runFrames(1);
    }
};

} // namespace

TEST(GameStart, ClosingAPageClicksInEveryPageOfTheRun) {
    Started g;
    EXPECT_EQ(g.h.engine().scenes().activeName(), LOBBY_SCENE);
    PersistentSound* sounds = PersistentSound::instance();
    ASSERT_NE(sounds, nullptr);
    for (const char* page : {SceneSwitcher::MENU, SceneSwitcher::OPTIONS, SceneSwitcher::CASHIER,
                             SceneSwitcher::MENU}) {
        SCOPED_TRACE(page);
        g.h.audio().clear();
        SceneStack::PushScene(page);
        g.h.runFrames(1);
        g.close();
        EXPECT_EQ(g.h.engine().scenes().activeName(), LOBBY_SCENE);
        // One player for the run: each press and release is heard once.
        EXPECT_EQ(g.h.audio().playedNames(),
                  (std::vector<std::string>{"clickPress", "clickRelease"}));
    }
    EXPECT_EQ(PersistentSound::instance(), sounds);
}

TEST(GameStart, OpeningATableSoundsAQuarterSecondLaterEvenWithTheClicksOff) {
    for (int soundOff : {0, 1}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        Started g(soundOff);
        Bankroll::SetBankroll(100000);
        g.h.clock().advance(TableVisit::DOUBLE_TAP_MS);
        g.h.audio().clear();
        const int64_t asked = g.h.engine().frameCount();
        TableVisit::OpenTable(0);
        ASSERT_TRUE(g.h.runUntil(
            [&] {
                for (const PlayedSound& s : g.h.audio().played())
                    if (s.clip == "openScene") return true;
                return false;
            },
            60));
        EXPECT_EQ(g.h.engine().scenes().activeName(), TableVisit::GAME_BOARD_SCENE);
        for (const PlayedSound& s : g.h.audio().played()) {
            if (s.clip != "openScene") continue;
            EXPECT_EQ(s.frame, asked + 15); // 0.25 s at 60 fps
        }

        // Back in the lobby and into a page: its close box follows the sound option.
        SceneStack::PopTopScene();
        SceneStack::PushScene(SceneSwitcher::OPTIONS);
        g.h.runFrames(1);
        g.h.audio().clear();
        g.close();
        const std::vector<std::string> clicks =
            soundOff ? std::vector<std::string>{}
                     : std::vector<std::string>{"clickPress", "clickRelease"};
        EXPECT_EQ(g.h.audio().playedNames(), clicks);
    }
}

} // namespace marrowby
