// The match status panel: placed once, after the first frame, in the middle of the space above
// the main panel, at the phone or tablet scale; one instance per scene.
#include "table/MatchStatus.h"
#include "platform/core/Element.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

using namespace marrowby;

namespace {

// A screen-wide main panel along the bottom of the screen, reaching up to top pixels.
Element* mainPanel(float top) {
    Element* panel = Element::create("Main");
    panel->setAnchors({0, 0}, {1, 0});
    panel->setPivot({0.5f, 0});
    panel->setSizeDelta({0, top});
    panel->setAnchoredPosition({0, 0});
    return panel;
}

// A Ref, because a second instance removes its element while it is being made.
Ref<Element> status(Element* panel, Vec2 at = {300, 100}) {
    Element* e = Element::create("Status");
    Ref<Element> ref(e);
    e->setAnchors({0, 0}, {0, 0});
    e->setSizeDelta({400, 80});
    e->setAnchoredPosition(at);
    e->addComponent<MatchStatus>([&](MatchStatus& m) { m.mainRT = panel; });
    return ref;
}

} // namespace

TEST(MatchStatus, SitsInTheMiddleOfTheSpaceAboveThePanel) {
    struct Case {
        int width, height;
        float top;
        float expectedY;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 1500, 1710, 1.25f}, // a phone: 420 pixels free above the panel
        {640, 960, 900, 930, 0.9f},      // the reference screen counts as wide
        {1536, 2048, 1048, 1548, 0.9f},  // a tablet's proportions
    };
    for (const Case& c : cases) {
        Harness::Options o;
        o.width = c.width;
        o.height = c.height;
        Harness h(o);
        Element* e = status(mainPanel(c.top), {300, 100}).get();
        const float x = e->position().x;
        h.runFrames(1);
        EXPECT_FLOAT_EQ(e->position().y, c.expectedY) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(e->position().x, x);
        EXPECT_EQ(e->localScale(), (Vec3{c.scale, c.scale, 1}));
        EXPECT_TRUE(h.logged("UPPER SPACE: "));
    }
}

TEST(MatchStatus, PlacesItselfOnlyOnce) {
    Harness::Options o;
    o.width = 1080;
    o.height = 1920;
    Harness h(o);
    Element* panel = mainPanel(1500);
    Element* e = status(panel).get();
    h.runFrames(1);
    panel->setSizeDelta({0, 1000});
    h.runFrames(3);
    EXPECT_FLOAT_EQ(e->position().y, 1710);
    EXPECT_EQ(h.countLogged("LOCAL TOP: "), 1);
}

TEST(MatchStatus, ASecondInstanceRemovesItsOwnElement) {
    Harness h;
    Element* panel = mainPanel(800);
    Element* first = status(panel).get();
    Ref<Element> second = status(panel);
    h.runFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(MatchStatus::singleton.get(), first->findComponent<MatchStatus>());
}

TEST(MatchStatus, PlacesItselfAgainForAResizedScreen) {
    Harness::Options o;
    o.width = 1080;
    o.height = 1920;
    Harness h(o);
    Element* panel = mainPanel(1500);
    Element* e = status(panel).get();
    h.runFrames(1);
    // A window made wider and shorter: the panel keeps its height, the space above it shrinks.
    h.screen().setSize(1536, 1700);
    h.runFrames(1);
    EXPECT_FLOAT_EQ(e->position().y, 1600);
    EXPECT_EQ(e->localScale(), (Vec3{MatchStatus::TABLET_SCALE, MatchStatus::TABLET_SCALE, 1}));
    h.runFrames(3);
    EXPECT_EQ(h.countLogged("LOCAL TOP: "), 2);
}
