// The league screen's top on every shape of screen the game is played on: the heading, the
// league bar, the tournament banner and the video panel one under another and apart, the
// page under them and nothing off the screen, with the banner used or not and with video
// or without; a tapped banner is gone after the page reloads and leaves no hole.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "engine/PlayerStats.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/VideoPlayer.h"
#include "platform/headless/Harness.h"
#include "platform/headless/HeadlessVideoPlayer.h"
#include "shell/LeagueRanking.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "shell/ServerConfiguration.h"
#include "shell/TournamentPromo.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace marrowby {
namespace {

struct Shape {
    const char* what;
    int w, h;
};
const Shape SCREENS[] = {
    {"phone", 540, 960},     {"tall phone", 1080, 2340}, {"tablet", 768, 1024},
    {"desktop", 1920, 1080}, {"landscape", 960, 640},
};

// Video players for the scene while it lives, as the desktop build gives it.
struct VideoOn {
    explicit VideoOn(bool on) {
        if (on)
            VideoPlayer::installFactory(
                [](std::string_view) { return std::make_unique<HeadlessVideoPlayer>(); });
    }
    ~VideoOn() { VideoPlayer::installFactory({}); }
};

// The Rankings scene opened over the lobby, for a user who has seen the introduction.
void openRankings(Harness& h, bool promoUsed) {
    h.prefs().SetInt(LeagueRanking::LEAGUE_INTRO, 1);
    h.prefs().SetString(PlayerStats::USERNAME, "You");
    if (promoUsed) h.prefs().SetInt(TournamentPromo::NO_PROMO, 1);
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    StartGame();
    h.runFrames(1);
    SceneStack::PushScene(SceneSwitcher::RANKINGS);
    h.runFrames(3);
}

Element* shownElement(Harness& h, const char* name) {
    Element* e = h.engine().findElement(name);
    return e && e->activeInHierarchy() ? e : nullptr;
}

std::string describe(const Rect& r) {
    return "y " + std::to_string(r.yMin()) + " to " + std::to_string(r.yMax());
}

} // namespace

TEST(RankingsScene, TheBarAndThePromotionsShareTheTopWithoutCoveringAnythingOnAnyScreen) {
    for (const Shape& s : SCREENS) {
        for (const bool promoUsed : {false, true}) {
            for (const bool video : {true, false}) {
                SCOPED_TRACE(std::string(s.what) + (promoUsed ? ", banner used" : ", banner") +
                             (video ? ", video" : ", no video"));
                VideoOn players(video);
                Harness::Options o;
                o.width = s.w;
                o.height = s.h;
                o.assets = MARROWBY_ASSETS_DIR;
                Harness h(o);
                openRankings(h, promoUsed);

                Element* title = shownElement(h, "Title");
                Element* bar = shownElement(h, "LeagueBar");
                Element* banner = shownElement(h, "TournamentPromo");
                Element* panel = shownElement(h, "StreamVideo");
                Element* close = shownElement(h, "RedCloseBox");
                ASSERT_TRUE(title && bar && close);
                EXPECT_EQ(banner != nullptr, !promoUsed);
                EXPECT_EQ(panel != nullptr, video);

                // From the top of the screen down: each wholly below the one before.
                std::vector<Element*> column = {title, bar};
                if (banner) column.push_back(banner);
                if (panel) column.push_back(panel);
                for (const char* part : {"Badge", "Bankroll", "Explanation", "See the Rankings"})
                    column.push_back(shownElement(h, part));
                float above = static_cast<float>(s.h) + 0.01f;
                for (Element* e : column) {
                    ASSERT_NE(e, nullptr);
                    const Rect r = e->worldRect();
                    SCOPED_TRACE(e->name() + ": " + describe(r));
                    EXPECT_LE(r.yMax(), above + 0.01f) << "covers what is above it";
                    EXPECT_GE(r.yMin(), -0.01f) << "runs off the bottom";
                    EXPECT_GE(r.xMin(), -0.01f) << "runs off the left";
                    EXPECT_LE(r.xMax(), static_cast<float>(s.w) + 0.01f) << "runs off the right";
                    above = r.yMin();
                }
                // The close box beside the heading stays clear of the bar.
                EXPECT_GE(close->worldRect().yMin(), bar->worldRect().yMax() - 0.01f);
            }
        }
    }
}

TEST(RankingsScene, ATappedBannerIsGoneAfterThePageReloadsAndTheVideoTakesItsRoom) {
    // The league screen's panels survive the reload, banner and all: it must still go.
    for (const char* address : {"https://example.org/tournaments", ""}) {
        SCOPED_TRACE(*address ? "with an address" : "without one");
        VideoOn players(true);
        Harness::Options o;
        o.assets = MARROWBY_ASSETS_DIR;
        Harness h(o);
        h.prefs().SetString(ServerConfiguration::PROMO_URL_KEY, address);
        openRankings(h, false);
        Element* banner = shownElement(h, "TournamentPromo");
        ASSERT_NE(banner, nullptr);
        const float bannerHeight = banner->worldRect().height;
        ASSERT_TRUE(h.tap(*banner));
        h.runFrames(2);
        if (*address) {
            EXPECT_EQ(h.services().opened(), std::vector<std::string>{address});
        } else {
            ASSERT_TRUE(Iris::alertVisible);
            ASSERT_TRUE(h.tap(*Iris::singleton->closebox));
        }
        h.runFrames(3);

        EXPECT_EQ(shownElement(h, "TournamentPromo"), nullptr);
        Element* bar = shownElement(h, "LeagueBar");
        Element* panel = shownElement(h, "StreamVideo");
        ASSERT_TRUE(bar && panel);
        const float hole = bar->worldRect().yMin() - panel->worldRect().yMax();
        EXPECT_GE(hole, -0.01f) << "the video covers the bar";
        EXPECT_LT(hole, bannerHeight / 2) << "the video stays where the banner was";
    }
}

} // namespace marrowby
