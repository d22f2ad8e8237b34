// The scroll view: dragging (also from a child), the two overscroll modes, inertia, axes
// switched at run time, position listeners for every kind of move, and the clip it puts on its
// subtree for the pointer.
#include "platform/core/ScrollView.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowby;

namespace {

// A 200 × 250 viewport with its lower-left corner at (100, 100) on the screen, and a content
// 200 wide and 960 tall hanging from the viewport's top edge: a vertical list that starts at
// y = 0 and ends at y = 960 − 250 = 710.
struct Fixture {
    Harness h;
    Element* canvas;
    Element* viewport;
    Element* content;
    ScrollView* view;
    std::vector<Vec2> heard;
    std::vector<int64_t> heardFrames;

    explicit Fixture(ScrollView::Overscroll mode = ScrollView::Overscroll::Elastic) {
        canvas = Element::create("canvas");
        canvas->setAnchors({0, 0}, {1, 1});
        canvas->setSizeDelta({0, 0});
        viewport = Element::create("viewport", canvas);
        viewport->setAnchors({0, 0}, {0, 0});
        viewport->setPivot({0, 0});
        viewport->setSizeDelta({200, 250});
        viewport->setAnchoredPosition({100, 100});
        content = Element::create("content", viewport);
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0, 1});
        content->setSizeDelta({0, 960});
        content->setAnchoredPosition({0, 0});
        view = viewport->addComponent<ScrollView>([&](ScrollView& s) {
            s.content = content;
            s.horizontal = false;
            s.overscroll = mode;
        });
        view->addPositionListener([this](Vec2 p) {
            heard.push_back(p);
            heardFrames.push_back(h.engine().frameCount());
        });
        h.runFrames(1);
    }
    float y() const { return content->anchoredPosition().y; }
    // Presses at the viewport's middle and moves dy up over `steps` frames, still held.
    void pressAndPull(float dy, int steps) {
        const Vec2 from{200, 225};
        h.pointerDown(from);
        h.runFrames(1);
        for (int i = 1; i <= steps; ++i) {
            h.pointerMove(
                {from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
            h.runFrames(1);
        }
    }
    void release() {
        h.pointerUp();
        h.runFrames(1);
    }
};

} // namespace

TEST(ScrollView, ContentFollowsTheFingerAndTheListenersHearEachMove) {
    Fixture f;
    f.pressAndPull(100, 4);
    EXPECT_TRUE(f.view->dragging());
    EXPECT_FLOAT_EQ(f.y(), 100); // content under the finger, the drag threshold included
    f.release();
    EXPECT_FALSE(f.view->dragging());
    ASSERT_GE(f.heard.size(), 4u);
    EXPECT_FLOAT_EQ(f.heard[0].y, 25);
    EXPECT_FLOAT_EQ(f.heard[3].y, 100);
    for (size_t i = 1; i < f.heard.size(); ++i) EXPECT_NE(f.heard[i], f.heard[i - 1]);
}

TEST(ScrollView, ADragStartingOnAChildThatOnlyTakesClicksScrollsAndDoesNotClick) {
    Fixture f;
    f.view->inertia = false;
    Element* cell = Element::create("cell", f.content);
    cell->setAnchors({0, 1}, {1, 1});
    cell->setPivot({0, 1});
    cell->setSizeDelta({0, 100});
    int clicks = 0;
    cell->addComponent<EventTrigger>()->add(PointerEventKind::Click,
                                            [&](const PointerEvent&) { ++clicks; });
    f.h.dragAt({200, 300}, {200, 360}, 3); // starts on the cell (screen y 250..350)
    EXPECT_FLOAT_EQ(f.y(), 60);
    EXPECT_EQ(clicks, 0);
    f.h.tapAt({200, 330}); // the cell's lowest 40 units are still in view
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollView, PullingPastAnEndHoldsWhenClampedAndStretchesAndSpringsBackWhenElastic) {
    struct Case {
        ScrollView::Overscroll mode;
        float pull;   // upward pull; negative pulls the top down past the start
        float endsAt; // where the content rests after the release
    } cases[] = {{ScrollView::Overscroll::Clamped, -120, 0},
                 {ScrollView::Overscroll::Clamped, 900, 710},
                 {ScrollView::Overscroll::Elastic, -120, 0},
                 {ScrollView::Overscroll::Elastic, 900, 710}};
    for (const Case& c : cases) {
        Fixture f(c.mode);
        f.view->inertia = false;
        f.pressAndPull(c.pull, 6);
        const float held = f.y();
        if (c.mode == ScrollView::Overscroll::Clamped) {
            EXPECT_FLOAT_EQ(held, c.endsAt) << c.pull;
        } else {
            // Past the end, with resistance: less than the pull went beyond it.
            const float past = std::fabs(held - c.endsAt);
            const float pulledPast = std::fabs(c.pull - c.endsAt);
            EXPECT_GT(past, 10) << c.pull;
            EXPECT_LT(past, pulledPast * 0.6f) << c.pull;
        }
        f.release();
        f.heard.clear();
        f.h.runFrames(60);
        EXPECT_NEAR(f.y(), c.endsAt, 0.01f) << c.pull;
        if (c.mode == ScrollView::Overscroll::Elastic) {
            EXPECT_GT(f.heard.size(), 2u) << "the spring is heard";
            EXPECT_FLOAT_EQ(f.heard.back().y, f.y());
        } else {
            EXPECT_TRUE(f.heard.empty()) << "a clamped view does not move after the release";
        }
    }
}

TEST(ScrollView, AFlingCoastsSlowerAndSlowerAndAClampedOneStopsAtTheEnd) {
    Fixture f(ScrollView::Overscroll::Clamped);
    f.pressAndPull(120, 4); // 30 units a frame
    f.release();
    std::vector<float> steps;
    float last = f.y();
    for (int i = 0; i < 20; ++i) {
        f.h.runFrames(1);
        steps.push_back(f.y() - last);
        last = f.y();
    }
    EXPECT_GT(steps[0], 10);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
    f.h.runFrames(600);
    const float rest = f.y();
    f.h.runFrames(10);
    EXPECT_EQ(f.y(), rest) << "it comes to a stop";
    EXPECT_EQ(f.view->velocity(), (Vec2{}));

    // A hard fling toward the end stops exactly there.
    f.pressAndPull(500, 2);
    f.release();
    f.h.runFrames(300);
    EXPECT_FLOAT_EQ(f.y(), 710);
    EXPECT_EQ(f.view->velocity(), (Vec2{}));
}

TEST(ScrollView, AFingerPutDownOnAMovingListStopsIt) {
    Fixture f;
    f.pressAndPull(120, 4);
    f.release();
    f.h.runFrames(2);
    f.h.pointerDown({200, 225});
    f.h.runFrames(1);
    const float stopped = f.y();
    f.h.runFrames(5);
    EXPECT_EQ(f.y(), stopped);
    f.release();
}

TEST(ScrollView, CodeMovingTheContentInUpdateIsHeardInTheSameFrame) {
    Fixture f;
    struct Mover : Component {
        Element* target = nullptr;
        int moveOnFrame = -1;
        void update() override {
            if (Engine::current().frameCount() == moveOnFrame) target->setAnchoredPosition({0, 42});
        }
    };
    // Created after the view, so its update() comes after the view's... and its lateUpdate too:
    // the check must still see the move.
    auto* mover =
        Element::create("mover")->addComponent<Mover>([&](Mover& m) { m.target = f.content; });
    mover->moveOnFrame = static_cast<int>(f.h.engine().frameCount()) + 2;
    f.h.runFrames(3);
    ASSERT_EQ(f.heard.size(), 1u);
    EXPECT_EQ(f.heard[0], (Vec2{0, 42}));
    EXPECT_EQ(f.heardFrames[0], mover->moveOnFrame);

    // setContentPosition and a change of the content's size are heard too; a still content not.
    f.view->setContentPosition({0, 300});
    f.h.runFrames(1);
    f.content->setSizeDelta({0, 1200});
    f.h.runFrames(1);
    f.h.runFrames(5);
    ASSERT_EQ(f.heard.size(), 3u);
    EXPECT_EQ(f.heard[1], (Vec2{0, 300}));
    EXPECT_EQ(f.heard[2], (Vec2{0, 300}));
}

TEST(ScrollView, SeveralListenersEachHearAndARemovedOneStops) {
    Fixture f;
    std::vector<float> second;
    const int id = f.view->addPositionListener([&](Vec2 p) { second.push_back(p.y); });
    f.view->setContentPosition({0, 10});
    f.h.runFrames(1);
    f.view->removePositionListener(id);
    f.view->setContentPosition({0, 20});
    f.h.runFrames(1);
    EXPECT_EQ(second, std::vector<float>{10});
    ASSERT_EQ(f.heard.size(), 2u);
    EXPECT_FLOAT_EQ(f.heard[1].y, 20);
}

TEST(ScrollView, AxesAndTheOverscrollModeSwitchAtRunTime) {
    Fixture f;
    f.view->inertia = false;
    f.view->vertical = false;
    f.h.dragAt({200, 225}, {200, 325}, 4);
    EXPECT_FLOAT_EQ(f.y(), 0) << "vertical scrolling off";
    f.view->vertical = true;
    f.h.dragAt({200, 225}, {200, 325}, 4);
    EXPECT_FLOAT_EQ(f.y(), 100);

    // Code puts the content past the end: elastic brings it back, clamped holds the end at
    // once.
    f.view->setContentPosition({0, 800});
    f.h.runFrames(1);
    EXPECT_GT(f.y(), 710);
    EXPECT_LT(f.y(), 800);
    f.view->overscroll = ScrollView::Overscroll::Clamped;
    f.view->setContentPosition({0, 800});
    f.h.runFrames(1);
    EXPECT_FLOAT_EQ(f.y(), 710);
}

TEST(ScrollView, HorizontalContentScrollsSidewaysWithNormalizedPositions) {
    Fixture f;
    // A 1000-wide strip over the viewport's full height, from its left edge.
    f.content->setAnchors({0, 0}, {0, 1});
    f.content->setPivot({0, 0});
    f.content->setSizeDelta({1000, 0});
    f.content->setAnchoredPosition({0, 0});
    f.view->horizontal = true;
    f.view->vertical = false;
    f.view->inertia = false;
    f.h.runFrames(1);
    f.h.dragAt({250, 200}, {150, 200}, 4);
    EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, -100);
    EXPECT_NEAR(f.view->normalizedPosition().x, 100.0f / 800.0f, 1e-5f);
    f.view->setNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, -800);
    f.view->setNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, 0);
}

TEST(ScrollView, AContentShorterThanTheViewportRestsWhereItsPivotPutsIt) {
    Fixture f;
    f.view->inertia = false;
    f.content->setSizeDelta({0, 100}); // a short list at the top
    f.h.dragAt({200, 225}, {200, 325}, 4);
    EXPECT_GT(f.y(), 0) << "elastic: pulled up a little";
    f.h.runFrames(60);
    EXPECT_NEAR(f.y(), 0, 0.01f) << "back at the top, not at the bottom";
}

TEST(ScrollView, ThePointerReachesNothingOfTheContentOutsideTheViewport) {
    Fixture f;
    // A button below the viewport on the screen (y 0..90), drawn before the list.
    Element* below = Element::create("below", f.canvas);
    below->setAnchors({0, 0}, {0, 0});
    below->setPivot({0, 0});
    below->setSizeDelta({200, 90});
    below->setAnchoredPosition({100, 0});
    below->setAsFirstSibling();
    int belowClicks = 0, cellClicks = 0;
    below->addComponent<EventTrigger>()->add(PointerEventKind::Click,
                                             [&](const PointerEvent&) { ++belowClicks; });
    // A cell of the list just below the viewport's bottom edge, over the button (y 10..100).
    Element* cell = Element::create("cell", f.content);
    cell->setAnchors({0, 1}, {1, 1});
    cell->setPivot({0, 1});
    cell->setSizeDelta({0, 90});
    cell->setAnchoredPosition({0, -250});
    cell->addComponent<EventTrigger>()->add(PointerEventKind::Click,
                                            [&](const PointerEvent&) { ++cellClicks; });
    f.h.tapAt({200, 50});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(cellClicks, 0);
    f.view->setContentPosition({0, 200}); // the cell scrolled into view (y 210..300)
    f.h.runFrames(1);
    f.h.tapAt({200, 250});
    EXPECT_EQ(cellClicks, 1);
    f.view->setContentPosition({0, 0});
    f.view->clipsContent = false;
    f.h.runFrames(1);
    f.h.tapAt({200, 50});
    EXPECT_EQ(cellClicks, 2) << "without the clip, the cell reaches out of the viewport";
    EXPECT_EQ(belowClicks, 1);
}

TEST(ScrollView, NestedViewportsIntersectTheirClips) {
    Fixture f;
    // A horizontal strip inside the list, 150 wide, from x = 120 to 270 on the screen, whose
    // top half sticks out of the viewport's top edge at 350.
    Element* inner = Element::create("inner", f.content);
    inner->setAnchors({0, 1}, {0, 1});
    inner->setPivot({0, 0});
    inner->setSizeDelta({150, 100});
    inner->setAnchoredPosition({20, -50});
    inner->addComponent<ScrollView>();
    Element* leaf = Element::create("leaf", inner);

    EXPECT_EQ(ScrollView::clipRectOf(*f.viewport), ClipRect{});
    EXPECT_EQ(ScrollView::clipRectOf(*f.content), (ClipRect{true, Rect(100, 100, 200, 250)}));
    EXPECT_EQ(ScrollView::clipRectOf(*inner), (ClipRect{true, Rect(100, 100, 200, 250)}));
    EXPECT_EQ(ScrollView::clipRectOf(*leaf), (ClipRect{true, Rect(120, 300, 150, 50)}));

    // Scrolled so the strip lies wholly above the viewport: nothing of it shows.
    f.view->setContentPosition({0, 100});
    const ClipRect gone = ScrollView::clipRectOf(*leaf);
    EXPECT_TRUE(gone.active);
    EXPECT_EQ(gone.rect.height, 0);
    EXPECT_FALSE(gone.contains({150, 350}));
}

TEST(ScrollView, TheMouseWheelMovesTheViewUnderThePointerANotchAtATimeAndNeverPastAnEnd) {
    struct Case {
        const char* name;
        bool horizontalStrip;
        Vec2 pointer;
        std::vector<Vec2> turns; // one frame each
        float expected;          // the content's y (a list) or x (a strip) afterwards
    };
    const float notch = ScrollView::WHEEL_NOTCH;
    const Case cases[] = {
        {"toward the user moves down the list", false, {200, 225}, {{0, -1}}, notch},
        {"and back up again", false, {200, 225}, {{0, -2}, {0, 1}}, notch},
        {"away from the user at the top stays at the top", false, {200, 225}, {{0, 3}}, 0},
        {"a long turn stops at the bottom end", false, {200, 225}, {{0, -40}}, 710},
        {"a fraction of a notch from a touchpad", false, {200, 225}, {{0, -0.5f}}, notch / 2},
        {"the pointer outside the viewport moves nothing", false, {50, 225}, {{0, -1}}, 0},
        {"a strip moves along with the wheel", true, {200, 225}, {{0, -1}}, -notch},
        {"and with a sideways turn", true, {200, 225}, {{2, 0}}, -2 * notch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f; // elastic: the wheel still never pulls past an end
        if (c.horizontalStrip) {
            f.content->setAnchors({0, 0}, {0, 1});
            f.content->setPivot({0, 0});
            f.content->setSizeDelta({1000, 0});
            f.content->setAnchoredPosition({0, 0});
            f.view->horizontal = true;
            f.view->vertical = false;
            f.h.runFrames(1);
        }
        f.h.pointerMove(c.pointer);
        f.h.runFrames(1);
        for (Vec2 turn : c.turns) {
            f.h.engine().input().feedWheel(turn);
            f.h.runFrames(1);
        }
        // Nothing springs or coasts afterwards.
        f.h.runFrames(30);
        const Vec2 p = f.content->anchoredPosition();
        EXPECT_FLOAT_EQ(c.horizontalStrip ? p.x : p.y, c.expected);
    }
}

TEST(ScrollView, OnlyTheInnermostViewUnderThePointerTurnsWithTheWheel) {
    Fixture f;
    // A vertical list of its own inside the outer list, from x = 120 to 270 and y = 200 to 300.
    Element* inner = Element::create("inner", f.content);
    inner->setAnchors({0, 1}, {0, 1});
    inner->setPivot({0, 0});
    inner->setSizeDelta({150, 100});
    inner->setAnchoredPosition({20, -150});
    Element* innerContent = Element::create("innerContent", inner);
    innerContent->setAnchors({0, 1}, {1, 1});
    innerContent->setPivot({0, 1});
    innerContent->setSizeDelta({0, 400});
    inner->addComponent<ScrollView>([&](ScrollView& s) {
        s.content = innerContent;
        s.horizontal = false;
    });
    f.h.runFrames(1);

    f.h.pointerMove({200, 250}); // over the inner list
    f.h.runFrames(1);
    f.h.engine().input().feedWheel({0, -1});
    f.h.runFrames(1);
    EXPECT_FLOAT_EQ(innerContent->anchoredPosition().y, ScrollView::WHEEL_NOTCH);
    EXPECT_FLOAT_EQ(f.y(), 0);

    f.h.pointerMove({200, 150}); // over the outer list only
    f.h.runFrames(1);
    f.h.engine().input().feedWheel({0, -1});
    f.h.runFrames(1);
    EXPECT_FLOAT_EQ(f.y(), ScrollView::WHEEL_NOTCH);
    EXPECT_FLOAT_EQ(innerContent->anchoredPosition().y, ScrollView::WHEEL_NOTCH);
}
