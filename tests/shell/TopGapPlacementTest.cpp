// The gap above a page shared by several elements: one alone lands where the single placement
// puts it; a stack is kept under the heading, in order and apart; a band too low for it
// shrinks it evenly instead of letting it run into the page; hidden elements give their room
// to the others, also when one goes while the page is up.
#include "shell/TopGapPlacement.h"

#include "platform/core/Element.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;

namespace {

// A screen with a page whose top is `refBelowTop` under the screen's top, a heading whose
// bottom is 60 under it, and a bar (200 x 50), a banner (200 x 40) and a video panel
// (160 x 90) parked at the bottom.
struct Gap {
    Gap(int w, int h, float refBelowTop) : harness(options(w, h)) {
        const auto height = static_cast<float>(h);
        page = Element::create("Page");
        page->setAnchors({0, 0}, {0, 0});
        page->setPivot({0, 0});
        page->setSizeDelta({300, height - refBelowTop});
        heading = Element::create("Heading");
        heading->setAnchors({0, 0}, {0, 0});
        heading->setPivot({0, 0});
        heading->setAnchoredPosition({0, height - 60});
        heading->setSizeDelta({300, 60});
        bar = item("Bar", {200, 50}, 100);
        banner = item("Banner", {200, 40}, 110);
        video = item("Video", {160, 90}, 120);
    }
    static Harness::Options options(int w, int h) {
        Harness::Options o;
        o.width = w;
        o.height = h;
        return o;
    }
    static Element* item(const std::string& name, Vec2 size, float x) {
        Element* e = Element::create(name);
        e->setSizeDelta(size);
        e->setPosition({x, 5, 0});
        return e;
    }
    std::vector<TopGapPlacement::Slot> slots() const {
        return {{bar, 1.2f}, {banner, 1.25f}, {video, 1.0f}};
    }

    Harness harness;
    Element *page, *heading, *bar, *banner, *video;
};

// The shown elements, top first, each fully inside [bottom, top], apart from the next one,
// and where they were sideways.
void expectStacked(const std::vector<Element*>& shown, float bottom, float top) {
    float above = top + 0.01f;
    for (Element* e : shown) {
        SCOPED_TRACE(e->name());
        const Rect r = e->worldRect();
        EXPECT_LE(r.yMax(), above) << "overlaps what is above it";
        EXPECT_GE(r.yMin(), bottom - 0.01f) << "runs into the page";
        above = r.yMin();
    }
}

} // namespace

TEST(TopGapPlacementStack, OneElementAloneLandsWhereTheSinglePlacementPutsIt) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Gap g(w, h, 300);
        g.banner->setActive(false);
        g.video->setActive(false);
        TopGapPlacement::PlaceStack(g.slots(), g.page, nullptr);
        const Vec3 stacked = g.bar->position();
        const Vec3 scale = g.bar->localScale();
        TopGapPlacement::Place(g.bar, g.page);
        EXPECT_FLOAT_EQ(stacked.y, g.bar->position().y);
        EXPECT_FLOAT_EQ(stacked.x, 100);
        EXPECT_FLOAT_EQ(scale.x, g.bar->localScale().x);
    }
}

TEST(TopGapPlacementStack, AStackStaysUnderTheHeadingInOrderAndShrinksOnlyWhenItMust) {
    struct Case {
        const char* what;
        int w, h;
        float refBelowTop;
        bool barShown, bannerShown;
        // Expected centres of the shown elements, top first, and the bar's scale.
        std::vector<float> centres;
        float barScale;
    } cases[] = {
        // Heights 60 + 50 + 90 and two spacings of 12: 224 of a 240 band. Centred at 810 it
        // would reach 922, past the heading's bottom at 900: it is moved down to it.
        {"phone, all three", 540, 960, 300, true, true, {870, 803, 721}, 1.2f},
        // Without the banner: 60 + 90 + 12 = 162; centred at 810 it fits as it is.
        {"phone, no tournament banner", 540, 960, 300, true, false, {861, 774}, 1.2f},
        // Without the bar (no league on the page): the banner and the video.
        {"phone, no league bar", 540, 960, 300, false, true, {861, 779}, 0},
        // A wide screen: everything at 0.9, so 45 + 36 + 81 + 24 = 186; centred 8 higher, at
        // 626, it would reach 719, past the heading's bottom at 708.
        {"wide, all three", 1024, 768, 300, true, true, {685.5f, 633, 562.5f}, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gap g(c.w, c.h, c.refBelowTop);
        g.bar->setActive(c.barShown);
        g.banner->setActive(c.bannerShown);
        std::vector<Element*> shown;
        std::vector<float> xs;
        for (Element* e : {g.bar, g.banner, g.video}) {
            if (!e->activeSelf()) continue;
            shown.push_back(e);
            xs.push_back(e->position().x);
        }
        TopGapPlacement::PlaceStack(g.slots(), g.page, g.heading);
        ASSERT_EQ(shown.size(), c.centres.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i]->worldRect().center().y, c.centres[i], 0.01f) << shown[i]->name();
            EXPECT_FLOAT_EQ(shown[i]->position().x, xs[i]) << "only moved up or down";
        }
        if (c.barShown) {
            EXPECT_FLOAT_EQ(g.bar->localScale().x, c.barScale);
        }
        const auto height = static_cast<float>(c.h);
        expectStacked(shown, height - c.refBelowTop, height - 60);
    }
}

TEST(TopGapPlacementStack, ABandTooLowShrinksTheWholeStackEvenlyToFillIt) {
    // The page's top 160 under the screen's top leaves 100 under the heading for 224.
    Gap g(540, 960, 160);
    TopGapPlacement::PlaceStack(g.slots(), g.page, g.heading);
    const float shrink = g.bar->localScale().x / 1.2f;
    EXPECT_NEAR(shrink, 100.0f / 224, 1e-4);
    EXPECT_NEAR(g.banner->localScale().x / 1.25f, shrink, 1e-5);
    EXPECT_NEAR(g.video->localScale().x, shrink, 1e-5);
    expectStacked({g.bar, g.banner, g.video}, 800, 900);
    EXPECT_NEAR(g.bar->worldRect().yMax(), 900, 0.01f);
    EXPECT_NEAR(g.video->worldRect().yMin(), 800, 0.01f);
}

TEST(TopGapPlacementStack, TheComponentStacksAgainWhenAnElementGoesOrTheWindowChanges) {
    Gap g(540, 960, 300);
    g.bar->addComponent<TopGapPlacement>([&](TopGapPlacement& t) {
        t.reference = g.page;
        t.ceiling = g.heading;
        t.stack = g.slots();
    });
    g.harness.runFrames(1);
    EXPECT_NEAR(g.video->worldRect().center().y, 721, 0.01f);

    // The banner is used and hidden: the video moves up into its room.
    g.banner->setActive(false);
    g.harness.runFrames(1);
    EXPECT_NEAR(g.video->worldRect().center().y, 774, 0.01f);
    expectStacked({g.bar, g.video}, 660, 900);

    // A taller window: the page (anchored at the bottom) keeps its height, the gap grows.
    g.heading->setAnchoredPosition({0, 1140});
    g.harness.screen().setSize(540, 1200);
    g.harness.runFrames(1);
    expectStacked({g.bar, g.video}, 660, 1140);
    EXPECT_NEAR(g.bar->worldRect().center().y, 930 + 81 - 30, 0.01f);
}
