// The promotion banners and the video panel: the tournament banner used once and gone for
// good, its message without an address, the shared placement over the reference rectangle on a
// narrow and a wide screen, the cross-promotion's store page, the video panel's fade and
// picture, and the push stub.
#include "shell/TournamentPromo.h"

#include "anim/CustomAnimator.h"
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "platform/headless/HeadlessVideoPlayer.h"
#include "shell/Bankroll.h"
#include "shell/CrossPromotion.h"
#include "shell/PushManager.h"
#include "shell/SceneStack.h"
#include "shell/ServerConfiguration.h"
#include "shell/StreamVideo.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace marrowby;

namespace {

// A page with the tournament banner on it, as the league screen carries it.
class TournamentPromoTest : public ::testing::Test {
protected:
    // The builder passed to AddScene runs again at each load of "Promo", so every visit and reload
    // gets a fresh banner and raises builds by one. Whatever must outlast a reload therefore has
    // to live outside the page, as the used mark in the preferences does.
    TournamentPromoTest() {
        InstallLayerHooks();
        AddScene(h.engine().scenes(), "Promo", [this] {
            ++builds;
            Element* banner = Element::create("Tournament banner");
            banner->setSizeDelta({300, 80});
            banner->addComponent<Image>();
            auto* promo = banner->addComponent<TournamentPromo>();
            // The click listener keeps a Ref and asks it for the component at the moment of the
            // click, so it does nothing once the component is gone; a plain pointer could dangle.
            Ref<TournamentPromo> held = promo;
            Util::AddEventTriggerListener(banner, PointerEventKind::Click, [held] {
                if (TournamentPromo* p = held.get()) p->GoToPromo();
            });
        });
    }
    void visit() {
        SceneStack::SwitchToScene("Promo");
        // SwitchToScene only asks for the load, which happens in a frame that follows; the second
        // frame lets the new page run before a test looks at it.
        h.runFrames(2);
    }
    // False covers both a banner that is hidden and one that is not found, so it does not prove by
    // itself that the page was built. The first test checks builds as well for that reason.
    bool bannerShown() {
        Element* e = h.engine().findElement("Tournament banner");
        return e && e->activeInHierarchy();
    }

    Harness h;
    int builds = 0;
};

TEST_F(TournamentPromoTest, WithNoAddressTheBannerSaysSoAndIsGoneOnceTheMessageCloses) {
    h.prefs().SetString(ServerConfiguration::PROMO_URL_KEY, "");
    visit();
    ASSERT_TRUE(bannerShown());
    ASSERT_TRUE(h.tap(*h.engine().findElement("Tournament banner")));
    h.runFrames(1);
    EXPECT_TRUE(h.logged("PROMO URL: ##"));
    ASSERT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text), TournamentPromo::NO_APP_TEXT);
    // The banner is already marked as used while the message is still open, so it stays spent even
    // if the player quits without closing the message.
    EXPECT_EQ(h.prefs().GetInt(TournamentPromo::NO_PROMO, 0), 1);
    EXPECT_TRUE(h.services().opened().empty());

    // Taken after the first build, so the difference of one belongs to the reload that closing the
    // message sets off.
    const int before = builds;
    ASSERT_TRUE(h.tap(*Iris::singleton->closebox));
    h.runFrames(2);
    EXPECT_EQ(builds, before + 1) << "the page reloads";
    EXPECT_FALSE(bannerShown());
}

TEST_F(TournamentPromoTest, AnAddressIsOpenedOnceAndAUsedBannerStaysHiddenWhateverComesLater) {
    h.prefs().SetString(ServerConfiguration::PROMO_URL_KEY, "https://tournament.example/app");
    visit();
    ASSERT_TRUE(h.tap(*h.engine().findElement("Tournament banner")));
    h.runFrames(2);
    // Comparing the whole list demands exactly one opening: a second one would fail here as much
    // as a wrong address.
    EXPECT_EQ(h.services().opened(), std::vector<std::string>{"https://tournament.example/app"});
    EXPECT_FALSE(Iris::alertVisible);
    EXPECT_FALSE(bannerShown()) << "reloaded without it";

    // A new configuration brings a new address: the banner stays gone.
    h.prefs().SetString(ServerConfiguration::PROMO_URL_KEY, "https://tournament.example/new");
    // Each visit builds a new banner component with a usable address in the preferences, so what
    // hides it can only be the stored mark and not something the old component remembered.
    for (int visitCount = 0; visitCount < 2; ++visitCount) {
        visit();
        EXPECT_FALSE(bannerShown());
    }
}

TEST(PromotionBanners, SitMidwayBetweenTheReferenceAndTheTopAndScaleForTheScreenShape) {
    // The shape is width over height: 640 / 1136 is about 0.56 and 768 / 1024 is 0.75. The two
    // banners differ in scale on the narrow screen only, and the lift is an extra height added on
    // the wide one.
    const struct {
        int width, height;
        float tournamentScale, crossScale, lift;
    } screens[] = {
        {640, 1136, 1.25f, 1.2f, 0}, // narrow: 0.56
        {768, 1024, 0.9f, 0.9f, 8},  // wide: 0.75
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Harness::Options o;
        o.width = s.width;
        o.height = s.height;
        Harness h(o);
        Element* reference = Element::create("mainRT");
        // With both anchors in the lower left corner the position counts from there, so the top
        // edge does not depend on the screen's size: 500 plus half of the height of 400 gives 700
        // on both screens.
        reference->setAnchors({0, 0}, {0, 0});
        reference->setSizeDelta({200, 400});
        reference->setAnchoredPosition({300, 500}); // top edge at y = 700
        Element* tournament = Element::create("Tournament");
        // An x other than the reference's 300, so that a placement which also centred the banner
        // over the reference would be noticed.
        tournament->setPosition({120, 10, 0});
        tournament->addComponent<TournamentPromo>()->mainRT = reference;
        Element* cross = Element::create("Cross");
        cross->setPosition({400, 10, 0});
        cross->addComponent<CrossPromotion>()->mainRT = reference;
        h.runFrames(1);

        const float top = reference->worldCorners()[2].y;
        ASSERT_NEAR(top, 700, 1e-3);
        // Halfway between the reference's top and the screen's top, plus the lift. Narrow: 1136 -
        // (1136 - 700) / 2 + 0 = 918. Wide: 1024 - (1024 - 700) / 2 + 8 = 870.
        const float y = s.height - (s.height - top) / 2 + s.lift;
        EXPECT_NEAR(tournament->position().y, y, 1e-3);
        EXPECT_NEAR(tournament->position().x, 120, 1e-3) << "only moved up";
        EXPECT_NEAR(tournament->localScale().x, s.tournamentScale, 1e-6);
        EXPECT_NEAR(cross->position().y, y, 1e-3);
        EXPECT_NEAR(cross->localScale().x, s.crossScale, 1e-6);

        // Placed once: moving the reference later leaves the banners where they are.
        reference->setAnchoredPosition({300, 100});
        // The reference's top is now at 300. Placing the banners again in this frame would bring
        // them down to 718 on the narrow screen and 670 on the wide one.
        h.runFrames(1);
        EXPECT_NEAR(tournament->position().y, y, 1e-3);

        EXPECT_TRUE(cross->findComponent<CrossPromotion>()->CrossPromo());
        EXPECT_EQ(h.services().opened(),
                  std::vector<std::string>{"market://details?id=" + h.settings().siblingAppBanner});
    }
}

// The video panel on a page, with a scripted player, and the league screen's queue when asked.
struct VideoPage {
    // The component takes ownership of the player; the page keeps a plain pointer to script it
    // with, which is good only while the component lives. The tests make their Harness first, so
    // that there is an engine to create the elements in.
    explicit VideoPage(bool leagueScreen) {
        Element* panel = Element::create("Video panel");
        raw = panel->addComponent<RawImage>();
        auto p = std::make_unique<HeadlessVideoPlayer>();
        // Read before the move further down, after which p is empty.
        player = p.get();
        auto* video = panel->addComponent<StreamVideo>();
        video->image = raw;
        video->videoPlayer = std::move(p);
        stream = video;
        // Whether Bankroll::leagueAnimator is set is the one difference between the two kinds of
        // page, and it decides whether the panel fades in or appears at once.
        if (leagueScreen)
            Bankroll::leagueAnimator = Element::create("League")->addComponent<CustomAnimator>();
    }
    RawImage* raw;
    HeadlessVideoPlayer* player;
    Ref<StreamVideo> stream;
};

TEST(StreamVideo, ThePanelStaysInvisibleUntilTheClipIsReadyThenFadesInAndFollowsThePicture) {
    for (const bool leagueScreen : {true, false}) {
        SCOPED_TRACE(leagueScreen ? "on the league screen" : "without a league screen");
        Harness h;
        VideoPage page(leagueScreen);
        // Ten frames with a clip that is not ready: preparing must be asked for once and not again
        // in each frame.
        h.runFrames(10);
        EXPECT_EQ(page.player->prepares, 1);
        EXPECT_EQ(page.raw->color.a, 0);
        EXPECT_EQ(page.raw->texture, nullptr);
        EXPECT_EQ(page.player->plays, 0);

        auto first = std::make_shared<Texture>();
        // The picture is set before the clip is reported ready, so the frame that notices the
        // readiness has a texture to show.
        page.player->picture = first;
        page.player->prepared = true;
        h.runFrames(1);
        EXPECT_EQ(h.countLogged("Done Preparing Video"), 1);
        EXPECT_EQ(page.player->plays, 1);
        EXPECT_EQ(page.raw->texture, first);
        // On the league screen one frame leaves the panel less than half visible and 61 more
        // complete the fade. Without it the panel must be opaque in the very frame in which the
        // clip became ready.
        if (leagueScreen) {
            EXPECT_LT(page.raw->color.a, 0.5f) << "fading in";
            h.runFrames(61);
        }
        EXPECT_NEAR(page.raw->color.a, 1, 1e-6);

        // A different texture while the clip plays shows that the panel takes the player's picture
        // again as it goes on, and not just once at the start.
        auto second = std::make_shared<Texture>();
        page.player->picture = second;
        h.runFrames(1);
        EXPECT_EQ(page.raw->texture, second);

        page.stream->StopVideo();
        EXPECT_EQ(page.player->stops, 1);
        EXPECT_FALSE(page.player->isPlaying());
    }
}

TEST(StreamVideo, AClipThatFailsLeavesThePanelEmptyAndNeverPlays) {
    Harness h;
    VideoPage page(true);
    // The failure is set before the first frame, and prepared is left alone, so the panel has
    // thirty frames in which it could wrongly show or play something.
    page.player->failed = true;
    h.runFrames(30);
    EXPECT_EQ(page.raw->color.a, 0);
    EXPECT_EQ(page.raw->texture, nullptr);
    EXPECT_EQ(page.player->plays, 0);
    EXPECT_FALSE(h.logged("Done Preparing Video"));
}

TEST(PushManager, AnnouncesItselfAndLeavesTheTokenEmpty) {
    Harness h;
    // The token is static, so a value can be planted before the component exists; finding it empty
    // afterwards shows that starting the component cleared it.
    PushManager::pushToken = "left over";
    Element::create("Push")->addComponent<PushManager>();
    h.runFrames(1);
    EXPECT_TRUE(h.logged("STARTING PUSH MANAGER"));
    EXPECT_EQ(PushManager::pushToken, "");
}

} // namespace
