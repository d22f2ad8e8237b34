// The test harness itself and the headless services: a clean start, captured log lines,
// recorded sounds and addresses, the temporary data folder, seeds, clocks and frame helpers.
#include "platform/headless/Harness.h"
#include "platform/core/Log.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Statics.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace marrowby;

namespace {
int g_tableWideCounter = 0;
// The initialiser runs before main, so the reset is registered before any test builds a Harness.
// The bool exists to give that call a place at namespace scope.
const bool g_registered = Statics::add([] { g_tableWideCounter = 0; });
} // namespace

TEST(Harness, StartsFromCleanStatics) {
    ASSERT_TRUE(g_registered);
    // A leftover as an earlier test might leave it; building the Harness has to run the registered
    // reset and bring it back to 0.
    g_tableWideCounter = 41;
    Harness h;
    EXPECT_EQ(g_tableWideCounter, 0);
    // The harness's engine is also the one found globally, which is why code such as
    // Element::create can be called without passing an engine.
    EXPECT_EQ(Engine::find(), &h.engine());
}

TEST(Harness, ProvidesThePhoneShapedHeadlessPlatform) {
    Harness h;
    Engine& e = h.engine();
    EXPECT_EQ(e.screen().width(), 640);
    EXPECT_EQ(e.screen().height(), 960);
    EXPECT_FLOAT_EQ(e.screen().dpi(), 100);
    EXPECT_EQ(e.screen().safeArea(), (Rect{0, 0, 640, 960}));
    EXPECT_EQ(e.fixedFrameRate(), 60);
    // Written through the engine and read through the harness, then the other way round for clock
    // and resources: both sides must reach the same objects.
    e.prefs().SetInt("bankroll", 500);
    EXPECT_EQ(h.prefs().GetInt("bankroll"), 500);
    h.clock().set(LocalDate{2021, 9, 20, 9, 3, 32, 0});
    EXPECT_EQ(e.clock().millis(), Clock::ToMillis(2021, 9, 20, 9, 3, 32));
    h.resources().Add("odds", std::string_view("abc"));
    ASSERT_TRUE(e.resources().Load("odds"));
    EXPECT_EQ(e.resources().Load("odds")->size(), 3u);
    EXPECT_FALSE(e.resources().Load("missing"));
}

TEST(Harness, CapturesLogLinesAndRestoresTheSinkAfter) {
    {
        Harness h;
        Log::line("GATHER CHIPS TO POT");
        Log::line("NEW CALL LEVEL: 40");
        EXPECT_TRUE(h.logged("NEW CALL LEVEL"));
        // Matching is by substring, and both lines contain a "C".
        EXPECT_EQ(h.countLogged("C"), 2);
        EXPECT_EQ(h.logLines().front(), "GATHER CHIPS TO POT");
        h.clearLog();
        EXPECT_FALSE(h.logged("GATHER"));
    }
    // A later harness sees nothing of the earlier one's lines.
    Harness h2;
    EXPECT_TRUE(h2.logLines().empty());
}

TEST(Harness, TemporaryDataFolderIsRemovedAtTheEnd) {
    std::filesystem::path folder;
    {
        Harness h;
        folder = h.dataFolder();
        EXPECT_EQ(h.engine().dataFolder(), folder);
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the folder goes. It also makes the folder non-empty, so the clean-up has to remove
        // contents too.
        std::ofstream(folder / "points") << "data";
        Harness other; // two harnesses never share a folder
        EXPECT_NE(other.dataFolder(), folder);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(Harness, SeedsAreAFixedSequenceInZeroToOne) {
    // Each call builds a harness of its own, so equal results can come only from the seed and not
    // from shared generator state.
    auto draw = [](uint64_t seed) {
        Harness::Options o;
        o.seed = seed;
        Harness h(o);
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(h.engine().randomSeed());
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    for (double d : draw(123)) {
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    Harness h;
    // Setting the seed on a running harness starts the same sequence as passing it in the options,
    // so the first value matches draw(7)[0].
    h.setSeed(7);
    EXPECT_EQ(h.engine().randomSeed(), draw(7)[0]);
}

TEST(Harness, RunUntilStopsAsSoonAsItHolds) {
    Harness h;
    // The condition holds at frame 5, so the other five of the ten allowed frames are not run. The
    // next call never succeeds and uses up its whole limit: 5 + 3 = 8.
    EXPECT_TRUE(h.runUntil([&] { return h.engine().frameCount() == 5; }, 10));
    EXPECT_EQ(h.engine().frameCount(), 5);
    EXPECT_FALSE(h.runUntil([] { return false; }, 3));
    EXPECT_EQ(h.engine().frameCount(), 8);
}

TEST(HeadlessAudio, RecordsWhatWasHeardWithItsFrame) {
    Harness h;
    auto* player = Element::create("click")->addComponent<SoundPlayer>([](SoundPlayer& p) {
        p.clip = "click_press";
        p.volume = 0.5f;
    });
    // The clip set in the initialiser is already prepared here, before any frame has run or
    // anything was played.
    EXPECT_EQ(h.audio().prepared(), std::vector<std::string>{"click_press"});
    h.runFrames(3);
    h.engine().audio().playClipAtPoint("deal1", {0, 0, -6});
    player->play();
    h.engine().audio().setMuted(true);
    h.engine().audio().playClipAtPoint("fold1", {0, 0, 1});
    player->play();
    h.engine().audio().setMuted(false);
    h.engine().audio().playClipAtPoint(AudioClip{}, {}); // no clip: nothing

    // Of the five calls above only two are recorded. Muted sounds are left out altogether, not
    // kept at volume zero, and lifting the mute does not bring them back.
    ASSERT_EQ(h.audio().played().size(), 2u);
    const PlayedSound& deal = h.audio().played()[0];
    EXPECT_EQ(deal.clip, "deal1");
    // Three frames had run when the sound was played.
    EXPECT_EQ(deal.frame, 3);
    EXPECT_TRUE(deal.positioned);
    EXPECT_EQ(deal.position, (Vec3{0, 0, -6}));
    const PlayedSound& click = h.audio().played()[1];
    EXPECT_EQ(click.clip, "click_press");
    EXPECT_FALSE(click.positioned);
    EXPECT_FLOAT_EQ(click.volume, 0.5f);
}

TEST(HeadlessServices, OpensOnlyTheAcceptedSchemes) {
    struct Case {
        const char* address;
        bool accepted;
    } cases[] = {
        {"market://details?id=org.example.poker", true},
        {"mailto:help@example.org?subject=Feedback&body=", true},
        {"https://example.org/survey?id=3", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:example.org", false},
        {"/bin/sh -c reboot", false},
        {"https://example.org/\nrm -rf /", false},
        {"", false},
    };
    Harness h;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(h.engine().services().openUrl(c.address), c.accepted) << c.address;
        if (c.accepted) expected.emplace_back(c.address);
    }
    EXPECT_EQ(h.services().opened(), expected);
    EXPECT_TRUE(h.logged("REFUSED TO OPEN ADDRESS: file:///etc/passwd"));
}

TEST(HeadlessDevice, ReportsItsSettingsAndCountsQuits) {
    Harness h;
    h.device().id = "abc-123";
    EXPECT_EQ(h.engine().device().deviceId(), "abc-123");
    EXPECT_TRUE(h.engine().device().isDebugBuild());
    EXPECT_FALSE(h.engine().quitRequested());
    h.engine().device().quit();
    // quit() counts and raises the engine's flag but does not end the process, so the test can go
    // on.
    EXPECT_EQ(h.device().quitCount(), 1);
    EXPECT_TRUE(h.engine().quitRequested());
}
