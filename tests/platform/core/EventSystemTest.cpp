// Pointer events on interface elements: routing to the topmost catcher, bubbling to the nearest
// taker, blocking, drag threshold, click against drag, enter and exit, and the EventTrigger.
#include "platform/core/EventTrigger.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

using namespace marrowby;

namespace {
using Journal = std::vector<std::string>;

// Takes every kind of pointer event and journals "<element>.<kind>".
struct Probe : Component,
               PointerDownHandler,
               PointerUpHandler,
               PointerClickHandler,
               PointerEnterHandler,
               PointerExitHandler,
               DragStartHandler,
               DragHandler,
               DragEndHandler {
    Journal* j = nullptr;
    void note(const char* k) { j->push_back(name() + "." + k); }
    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onPointerEnter(const PointerEvent&) override { note("enter"); }
    void onPointerExit(const PointerEvent&) override { note("exit"); }
    void onDragStart(const PointerEvent&) override { note("dragstart"); }
    void onDrag(const PointerEvent&) override { note("drag"); }
    void onDragEnd(const PointerEvent&) override { note("dragend"); }
};

// Takes clicks only.
struct ClickOnly : Component, PointerClickHandler {
    Journal* j = nullptr;
    void onPointerClick(const PointerEvent&) override { j->push_back(name() + ".click"); }
};

// Takes drags only, like a scroll view.
struct DragOnly : Component, DragStartHandler, DragHandler, DragEndHandler {
    Journal* j = nullptr;
    Vec2 lastPosition;
    void onDragStart(const PointerEvent&) override { j->push_back(name() + ".dragstart"); }
    void onDrag(const PointerEvent& e) override {
        lastPosition = e.position;
        j->push_back(name() + ".drag");
    }
    void onDragEnd(const PointerEvent&) override { j->push_back(name() + ".dragend"); }
};

struct Fixture {
    Journal j;
    Harness h;
    Element* canvas;
    Fixture() {
        canvas = Element::create("canvas");
        canvas->setAnchors({0, 0}, {1, 1});
        canvas->setSizeDelta({0, 0});
    }
    // A 200 × 100 box whose lower-left corner is (x, y) from its parent's lower-left corner.
    Element* box(const char* name, float x, float y, Element* parent = nullptr) {
        Element* e = Element::create(name, parent ? parent : canvas);
        e->setAnchors({0, 0}, {0, 0});
        e->setPivot({0, 0});
        e->setSizeDelta({200, 100});
        e->setAnchoredPosition({x, y});
        return e;
    }
    Probe* probe(Element* e) {
        return e->addComponent<Probe>([&](Probe& p) { p.j = &j; });
    }
    Journal take() { return std::exchange(j, {}); }
};
} // namespace

TEST(PointerEvents, ATapGoesToTheTopmostElementInDrawingOrder) {
    Fixture f;
    Element* a = f.box("A", 100, 100);
    Element* b = f.box("B", 150, 120); // later sibling, drawn over A where they overlap
    f.probe(a);
    f.probe(b);
    f.h.tapAt({200, 150});
    EXPECT_EQ(f.take(), (Journal{"B.enter", "B.down", "B.up", "B.click", "B.exit"}));
    f.h.tapAt({110, 110}); // only A there
    EXPECT_EQ(f.take(), (Journal{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
    a->setAsLastSibling();
    f.h.tapAt({200, 150});
    EXPECT_EQ(f.take(), (Journal{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
    EXPECT_TRUE(f.h.tap(*a));
    EXPECT_FALSE(f.h.tap(*b)); // B's middle lies under A now
}

TEST(PointerEvents, AChildWinsOverItsParentAndEventsBubbleToTheNearestTaker) {
    Fixture f;
    Element* button = f.box("Button", 100, 100);
    f.probe(button);
    Element* icon = f.box("Icon", 10, 10, button); // a picture on the button, no handlers
    icon->addComponent<Image>();
    Element* badge = f.box("Badge", 150, 50, button);
    badge->setSizeDelta({40, 40});
    f.probe(badge);

    f.h.tapAt({120, 120}); // on the icon: the button takes it
    EXPECT_EQ(f.take(),
              (Journal{"Button.enter", "Button.down", "Button.up", "Button.click", "Button.exit"}));
    f.h.tapAt({260, 160}); // on the badge: the badge first, and the button is entered too
    EXPECT_EQ(f.take(), (Journal{"Badge.enter", "Button.enter", "Badge.down", "Badge.up",
                                 "Badge.click", "Badge.exit", "Button.exit"}));
}

TEST(PointerEvents, VisualsCatchThePointerUnlessTheyOrTheirGroupLetItThrough) {
    Fixture f;
    Element* button = f.box("Button", 100, 100);
    f.probe(button);
    Element* cover = f.box("Cover", 0, 0);
    cover->setSizeDelta({640, 960});
    auto* img = cover->addComponent<Image>();

    f.h.tapAt({150, 150});
    EXPECT_EQ(f.take(), Journal{}); // the cover hides the button
    img->raycastTarget = false;
    f.h.tapAt({150, 150});
    EXPECT_EQ(f.take().size(), 5u);
    img->raycastTarget = true;
    cover->addComponent<GroupAlpha>()->blocksRaycasts = false;
    f.h.tapAt({150, 150});
    EXPECT_EQ(f.take().size(), 5u);
    cover->setActive(false);
    button->findComponent<Probe>()->setEnabled(false);
    f.h.tapAt({150, 150});
    EXPECT_EQ(f.take(), Journal{});
}

TEST(PointerEvents, ADragStartsAtTheThresholdAndCancelsTheClick) {
    struct Case {
        int threshold;
        float move;
        bool drags;
    } cases[] = {{10, 9, false}, {10, 10, true}, {5, 4, false}, {5, 6, true}, {0, 1, true}};
    for (const Case& c : cases) {
        Fixture f;
        Element* a = f.box("A", 100, 100);
        f.probe(a);
        f.h.engine().events().setDragThreshold(c.threshold);
        f.h.dragAt({150, 150}, {150 + c.move, 150}, 1);
        Journal expected = c.drags ? Journal{"A.enter", "A.down",    "A.dragstart", "A.drag",
                                             "A.up",    "A.dragend", "A.exit"}
                                   : Journal{"A.enter", "A.down", "A.up", "A.click", "A.exit"};
        EXPECT_EQ(f.take(), expected) << c.threshold << " / " << c.move;
    }
}

TEST(PointerEvents, DraggingAListDoesNotClickTheButtonInIt) {
    Fixture f;
    Element* list = f.box("List", 0, 0);
    list->setSizeDelta({640, 960});
    auto* scroll = list->addComponent<DragOnly>([&](DragOnly& d) { d.j = &f.j; });
    list->addComponent<Image>();
    Element* row = f.box("Row", 100, 100, list);
    row->addComponent<ClickOnly>([&](ClickOnly& c) { c.j = &f.j; });

    f.h.dragAt({150, 150}, {150, 250}, 4);
    EXPECT_EQ(f.take(), (Journal{"List.dragstart", "List.drag", "List.drag", "List.drag",
                                 "List.drag", "List.dragend"}));
    EXPECT_EQ(scroll->lastPosition, (Vec2{150, 250}));
    f.h.tapAt({150, 150});
    EXPECT_EQ(f.take(), Journal{"Row.click"});
    // Released somewhere else: no click.
    f.h.dragAt({150, 150}, {150, 153}, 1);
    EXPECT_EQ(f.take(), Journal{"Row.click"});
    f.h.pointerDown({150, 150});
    f.h.runFrames(1);
    f.h.pointerMove({500, 800});
    f.h.pointerUp();
    f.h.runFrames(2);
    EXPECT_EQ(f.take(), (Journal{"List.dragstart", "List.drag", "List.dragend"}));
}

TEST(PointerEvents, HoveringEntersAndExitsOnlyWhatChanged) {
    Fixture f;
    Element* outer = f.box("Outer", 100, 100);
    outer->setSizeDelta({300, 300});
    f.probe(outer);
    Element* inner = f.box("Inner", 50, 50, outer);
    f.probe(inner);
    auto& in = f.h.engine().input();
    for (Vec2 p : {Vec2{20, 20}, Vec2{110, 110}, Vec2{160, 160}, Vec2{170, 170}, Vec2{110, 110},
                   Vec2{600, 900}}) {
        in.feedPointerMove(p);
        f.h.runFrames(1);
    }
    EXPECT_EQ(f.take(), (Journal{"Outer.enter", "Inner.enter", "Inner.exit", "Outer.exit"}));
    in.feedPointerMove({160, 160});
    in.feedPointerGone();
    f.h.runFrames(1);
    EXPECT_EQ(f.take(), Journal{}); // gone before the frame: never entered
}

TEST(PointerEvents, EventTriggerRunsItsEntriesAndLetsOtherKindsThrough) {
    Fixture f;
    Element* panel = f.box("Panel", 0, 0);
    panel->setSizeDelta({640, 960});
    panel->addComponent<DragOnly>([&](DragOnly& d) { d.j = &f.j; });
    Element* chip = f.box("Chip", 100, 100, panel);
    auto* trigger = chip->addComponent<EventTrigger>();
    trigger->add(PointerEventKind::Click, [&](const PointerEvent& e) {
        f.j.push_back("first click on " + e.target->name());
    });
    trigger->add(PointerEventKind::Click, [&](const PointerEvent&) { f.j.push_back("second"); });
    trigger->add(PointerEventKind::Down, [&](const PointerEvent&) { f.j.push_back("down"); });
    f.h.tap(*chip);
    EXPECT_EQ(f.take(), (Journal{"down", "first click on Chip", "second"}));
    f.h.drag(*chip, {0, 0}, {0, 50}, 1);
    EXPECT_EQ(f.take(), (Journal{"down", "Panel.dragstart", "Panel.drag", "Panel.dragend"}));
}

TEST(Input, EachPressAndReleaseIsVisibleForAFrame) {
    Harness h;
    auto& in = h.engine().input();
    in.feedPointerDown({10, 20});
    in.feedPointerUp({10, 20}); // both between the same two frames
    h.runFrames(1);
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 20}));
    h.runFrames(1);
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    h.runFrames(1);
    EXPECT_FALSE(in.pointerReleased());

    in.feedTouches({{1, 2}, {3, 4}});
    h.pressBack();
    EXPECT_TRUE(in.backPressed());
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touchPosition(1), (Vec2{3, 4}));
    EXPECT_EQ(in.touchPosition(2), (Vec2{}));
    h.type("né\b");
    EXPECT_EQ(in.typedText(), "né\b");
    EXPECT_FALSE(in.backPressed());
    h.runFrames(1);
    EXPECT_EQ(in.typedText(), "");
}

// A column of buttons made while the finger is down on a key, as an accent pop-up is: each
// hears Enter as the finger slides onto it and Exit as it leaves, for a finger and a mouse,
// and also once the press has become a drag of the list the key sits in.
TEST(PointerEvents, APressedPointerEntersAndExitsWhatItSlidesOnto) {
    struct Case {
        const char* what;
        bool inScrollList; // the key lies in a list that takes the drag
        bool mouse;        // a mouse stays present after the release; a finger does not
    } cases[] = {
        {"finger", false, false}, {"mouse", false, true}, {"finger dragging a list", true, false}};
    for (const Case& c : cases) {
        Fixture f;
        Element* parent = f.canvas;
        if (c.inScrollList) {
            parent = f.box("List", 0, 0);
            parent->setSizeDelta({640, 960});
            parent->addComponent<DragOnly>([&](DragOnly& d) { d.j = &f.j; });
        }
        Element* key = f.box("Key", 100, 100, parent);
        auto* trigger = key->addComponent<EventTrigger>();
        // On the press, the column appears: A over the key, B and C stacked above it.
        trigger->add(PointerEventKind::Down, [&](const PointerEvent&) {
            for (int i = 0; i < 3; ++i) {
                const std::string name(1, static_cast<char>('A' + i));
                Element* b = f.box(name.c_str(), 100, 100 + 100.0f * static_cast<float>(i), parent);
                auto* t = b->addComponent<EventTrigger>();
                t->add(PointerEventKind::Enter,
                       [&f, name](const PointerEvent&) { f.j.push_back(name + ".enter"); });
                t->add(PointerEventKind::Exit,
                       [&f, name](const PointerEvent&) { f.j.push_back(name + ".exit"); });
            }
        });
        f.h.pointerDown({150, 150});
        f.h.runFrames(1);
        for (float y : {160.0f, 210.0f, 260.0f, 310.0f, 360.0f, 250.0f}) {
            f.h.pointerMove({150, y});
            f.h.runFrames(1);
        }
        if (c.mouse) {
            f.h.engine().input().feedPointerUp({150, 250});
            f.h.runFrames(1);
        } else {
            f.h.pointerUp();
            f.h.runFrames(1);
        }
        Journal expected = {"A.enter", "A.exit", "B.enter", "B.exit",
                            "C.enter", "C.exit", "B.enter"};
        if (c.inScrollList)
            expected = {"A.enter",   "List.dragstart", "List.drag", "A.exit",    "B.enter",
                        "List.drag", "List.drag",      "B.exit",    "C.enter",   "List.drag",
                        "List.drag", "C.exit",         "B.enter",   "List.drag", "List.dragend"};
        if (!c.mouse) expected.push_back("B.exit"); // the finger lifted: nothing under it
        EXPECT_EQ(f.take(), expected) << c.what;
    }
}
