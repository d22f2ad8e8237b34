// The game's scenes when the window changes size while they run: every interface element ends
// up exactly where a scene opened on the new shape puts it, from a portrait window to a wide
// one, full screen and back; in the middle of a hand the hero's controls stay on screen and
// answer taps. The pieces each scene carries for the whole screen (drag threshold, frame-rate
// readout, background idler, match status, the hero's stack place) are checked through the
// same builders.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "components/BackgroundIdler.h"
#include "components/FPSPanel.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/EventSystem.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/MatchStatus.h"
#include "table/Player.h"
#include "table/PlayerStack.h"
#include "table/SeatBuilder.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace marrowby {
namespace {

struct Size {
    int w, h;
};

Harness::Options sized(Size s) {
    Harness::Options o;
    o.width = s.w;
    o.height = s.h;
    o.assets = MARROWBY_ASSETS_DIR;
    return o;
}

// The game started as it starts for the user, then the scene asked for opened over the lobby.
void open(Harness& h, const std::string& scene) {
    h.prefs().SetInt(Player::RAISE_HELP_PREF, 1);
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    StartGame();
    h.runFrames(1);
    if (scene == TableVisit::GAME_BOARD_SCENE) {
        Bankroll::SetBankroll(100000);
        h.clock().advance(TableVisit::DOUBLE_TAP_MS);
        TableVisit::OpenTable(0);
    } else if (scene != LOBBY_SCENE) {
        SceneStack::PushScene(scene);
    }
    h.runFrames(1);
}

// Every active interface element of the scene by its path of names and sibling places, with its
// rectangle on the screen. The dialog's tree and the other run-wide elements are left out.
void collect(const Element& e, const std::string& path, std::map<std::string, Rect>& out) {
    if (!e.activeInHierarchy()) return;
    if (e.hasRect()) out[path] = e.worldRect();
    for (const Element* c : e.children())
        collect(*c, path + "/" + c->name() + "#" + std::to_string(c->siblingIndex()), out);
}

std::map<std::string, Rect> layout(Harness& h) {
    std::map<std::string, Rect> out;
    int i = 0;
    for (const Element* root : h.engine().roots()) {
        ++i;
        if (!root->survivesSceneLoads())
            collect(*root, root->name() + "#" + std::to_string(i), out);
    }
    return out;
}

void expectSameLayout(const std::map<std::string, Rect>& got,
                      const std::map<std::string, Rect>& want) {
    EXPECT_EQ(got.size(), want.size());
    for (const auto& [path, r] : want) {
        auto it = got.find(path);
        if (it == got.end()) {
            ADD_FAILURE() << path << " is missing";
            continue;
        }
        const Rect& g = it->second;
        const bool same = std::abs(g.x - r.x) < 0.05f && std::abs(g.y - r.y) < 0.05f &&
                          std::abs(g.width - r.width) < 0.05f &&
                          std::abs(g.height - r.height) < 0.05f;
        EXPECT_TRUE(same) << path << ": at (" << g.x << ", " << g.y << ") " << g.width << " x "
                          << g.height << ", opened on this shape (" << r.x << ", " << r.y << ") "
                          << r.width << " x " << r.height;
    }
}

bool showsText(const Element& e, std::string_view text) {
    if (!e.activeInHierarchy()) return false;
    if (const Label* l = e.findComponent<Label>(); l && toUtf8(l->text) == text) return true;
    for (const Element* c : e.children())
        if (showsText(*c, text)) return true;
    return false;
}

bool showsText(Harness& h, std::string_view text) {
    for (const Element* root : h.engine().roots())
        if (showsText(*root, text)) return true;
    return false;
}

const char* const SCENES[] = {LOBBY_SCENE,
                              SceneSwitcher::MENU,
                              SceneSwitcher::OPTIONS,
                              SceneSwitcher::CASHIER,
                              SceneSwitcher::RANKINGS,
                              SceneSwitcher::ONLINE_PROFILE,
                              TableVisit::GAME_BOARD_SCENE};

} // namespace

TEST(SceneLayout, EverySceneFollowsTheWindowAsItChangesSize) {
    // From the default portrait window: wide, full screen, and back to where it started.
    const Size start{540, 960};
    const Size steps[] = {{900, 600}, {1920, 1080}, {540, 960}};
    for (const char* scene : SCENES) {
        SCOPED_TRACE(scene);
        Harness live(sized(start));
        open(live, scene);
        for (const Size& s : steps) {
            SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
            live.screen().setSize(s.w, s.h);
            live.runFrames(2);
            const std::map<std::string, Rect> got = layout(live);
            Harness fresh(sized(s));
            open(fresh, scene);
            // The live scene has run longer; the fresh one catches up to the same frame.
            fresh.runFrames(
                static_cast<int>(live.engine().frameCount() - fresh.engine().frameCount()));
            expectSameLayout(got, layout(fresh));
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(SceneLayout, AWindowMadeWideInTheMiddleOfAHandLeavesTheHeroItsControls) {
    Harness h(sized({540, 960}));
    open(h, TableVisit::GAME_BOARD_SCENE);
    GameComponent* table = GameComponent::singleton.get();
    ASSERT_NE(table, nullptr);
    auto heroTurn = [&] {
        return table->game().heroTurnPending() && table->actionButton &&
               table->actionButton->activeInHierarchy();
    };
    ASSERT_TRUE(h.tap(*table->tapToStart));
    ASSERT_TRUE(h.runUntil(heroTurn, 3000));

    h.screen().setSize(900, 600);
    h.runFrames(1);
    const Rect screen(0, 0, 900, 600);
    Player& hero = *table->player;
    for (const Element* e :
         {table->actionButton.get(), hero.foldButton.get(), hero.raiseButton.get()}) {
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(e->name());
        EXPECT_TRUE(e->activeInHierarchy());
        const Rect r = e->worldRect();
        EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= screen.width &&
                    r.yMax() <= screen.height)
            << "at (" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
        EXPECT_EQ(h.engine().events().hitTest(r.center()), e) << "something else takes the tap";
    }
    // The hero can still act.
    ASSERT_TRUE(h.tap(*hero.foldButton));
    EXPECT_TRUE(table->game().folded[0]);
}

TEST(SceneLayout, EveryPageAndTheTableSetTheDragThresholdForTheScreensDensity) {
    for (const char* scene : SCENES) {
        SCOPED_TRACE(scene);
        Harness::Options o = sized({1080, 1920});
        o.dpi = 420;
        Harness h(o);
        open(h, scene);
        EXPECT_EQ(h.engine().events().dragThreshold(), 21); // 5 px at 100 dpi
    }
}

TEST(SceneLayout, TheFrameRateReadoutShowsOnlyInDebugBuildsAndKeepsToTheScreensHeight) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug build" : "release build");
        Harness h(sized({540, 960}));
        h.device().debugBuild = debug;
        open(h, LOBBY_SCENE);
        Element* panel = h.engine().findElement("FPSPanel");
        if (!debug) {
            EXPECT_EQ(panel, nullptr);
            continue;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_NEAR(panel->worldRect().height, 960 / 35.0f, 1e-3f);
        h.screen().setSize(1080, 1920);
        h.runFrames(40);
        EXPECT_NEAR(panel->worldRect().height, 1920 / 35.0f, 1e-3f);
        const Rect r = panel->worldRect();
        EXPECT_TRUE(r.xMin() >= 0 && r.xMin() < 30 && r.yMax() <= 1920 && r.yMax() > 1890)
            << "in the top-left corner: (" << r.x << ", " << r.y << ")";
        EXPECT_GT(panel->findComponent<FPSPanel>()->shownRate(), 0);
    }
}

TEST(SceneLayout, TheLobbysIdlerKeepsTheFrameRateAndSlowsItWithoutFocusInEveryScene) {
    Harness h(sized({540, 960}));
    open(h, LOBBY_SCENE);
    ASSERT_NE(BackgroundIdler::instance(), nullptr);
    EXPECT_EQ(h.engine().targetFrameRate(), BackgroundIdler::FOREGROUND_FPS);
    // The idler of the first lobby stays the one for the whole run, at the table too.
    Bankroll::SetBankroll(100000);
    h.clock().advance(TableVisit::DOUBLE_TAP_MS);
    TableVisit::OpenTable(0);
    h.runFrames(2);
    ASSERT_NE(GameComponent::singleton.get(), nullptr);
    h.engine().setFocus(false);
    EXPECT_EQ(h.engine().targetFrameRate(), BackgroundIdler::BACKGROUND_FPS);
    h.engine().setFocus(true);
    EXPECT_EQ(h.engine().targetFrameRate(), BackgroundIdler::FOREGROUND_FPS);
    EXPECT_EQ(h.countLogged("FRAME RATE: 60"), 1);
}

TEST(SceneLayout, TheTablesStatusSitsAboveTheTableAndOpensTheRules) {
    struct Case {
        Size size;
        float scale;
    };
    // A tall phone has room above the table; on the reference shape the status keeps to the
    // top right, clear of the top seat.
    for (const Case& c : {Case{{1080, 2340}, MatchStatus::PHONE_SCALE},
                          Case{{640, 960}, MatchStatus::TABLET_SCALE}}) {
        SCOPED_TRACE(std::to_string(c.size.w) + " x " + std::to_string(c.size.h));
        Harness h(sized(c.size));
        open(h, TableVisit::GAME_BOARD_SCENE);
        MatchStatus* status = MatchStatus::singleton.get();
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(status->placed());
        Element* panel = status->mainRT.get();
        ASSERT_NE(panel, nullptr);
        const float top = panel->worldRect().yMax();
        const Rect r = status->element()->worldRect();
        EXPECT_NEAR(r.center().y, (c.size.h + top) / 2, 0.01f);
        EXPECT_GE(r.yMin(), top - 0.01f);
        EXPECT_LE(r.yMax(), static_cast<float>(c.size.h) + 0.01f);
        EXPECT_FLOAT_EQ(status->element()->localScale().x, c.scale);

        ASSERT_TRUE(h.tap(*status->element()));
        h.runFrames(1);
        EXPECT_TRUE(Iris::alertVisible);
        EXPECT_TRUE(showsText(h, "Tournament Rules"));
    }
}

TEST(SceneLayout, TheHerosStackLabelGoesLowerOnTallScreensAndBackWhenTheWindowWidens) {
    Harness h(sized({1080, 2340}));
    open(h, TableVisit::GAME_BOARD_SCENE);
    Element* stack = GameComponent::singleton->player->stackText->element();
    ASSERT_NE(stack->findComponent<PlayerStack>(), nullptr);
    EXPECT_NEAR(stack->localPosition().y, PlayerStack::TallScreenY(1080, 2340), 1e-3f);
    // Inside the screen, below the hero's controls.
    const Rect r = stack->worldRect();
    EXPECT_GE(r.yMin(), 0);
    EXPECT_LT(r.yMax(), GameComponent::singleton->player->foldButton->worldRect().yMin());

    h.screen().setSize(1536, 2048);
    h.runFrames(1);
    EXPECT_NEAR(stack->localPosition().y, SeatBuilder::HERO_STACK_TEXT.y, 1e-3f)
        << "where the scene put it";
}

} // namespace marrowby
