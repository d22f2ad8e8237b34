// The scene tree: hierarchy, world transforms, anchored rectangles, child order, lookups,
// Instantiate and handles that read as none after a destroy.
#include "platform/core/CanvasScaler.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "platform/support/Recorder.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::Journal;
using marrowby::testing::Recorder;

namespace {
// The tolerance absorbs the rounding of sines and cosines; a turn of 90° rarely gives an exact 0
// or 1.
void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
// Looser than expectNear because pixel values run to a thousand and more, where neighbouring
// floats are already about 1e-4 apart.
void expectRect(Rect a, Rect b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.width, b.width, 1e-3f) << what;
    EXPECT_NEAR(a.height, b.height, 1e-3f) << what;
}
} // namespace

// ---- transforms -------------------------------------------------------------------------------

TEST(ElementTransform, EulerAnglesApplyZThenXThenY) {
    // (1, 0, 0) turned 90° about z is (0, 1, 0); a following turn about y leaves it there.
    // Had y been applied first the result would be (0, 0, -1).
    expectNear(Quat::euler({0, 90, 90}).rotate({1, 0, 0}), {0, 1, 0}, "z then y");
    expectNear(Quat::euler({90, 0, 0}).rotate({0, 1, 0}), {0, 0, 1}, "x");
    // The angles themselves are not compared, since different triples can mean the same rotation:
    // {350, 45, 200} equals {-10, 45, -160}. Turning the three axes with both quaternions compares
    // what the rotations do.
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 45, 200}, Vec3{80, 300, 5}}) {
        Quat q = Quat::euler(e);
        Quat back = Quat::euler(q.eulerAngles());
        for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
            expectNear(back.rotate(v), q.rotate(v), "euler round trip");
    }
}

TEST(ElementTransform, WorldIsParentWorldTimesLocalEvenWithNonUniformScale) {
    Harness h;
    Element* parent = Element::create("parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 1, 1});
    Element* child = Element::create("child", parent);
    child->setLocalPosition({1, 0, 0});
    // Scaled to (2, 0, 0), turned to (0, 2, 0), moved to (10, 2, 0).
    expectNear(child->position(), {10, 2, 0}, "child position");

    // A rotated child under a non-uniformly scaled parent is sheared, not just scaled:
    // its local x axis (turned onto y) is not stretched, its local y axis (turned onto -x) is.
    Element* stretched = Element::create("stretched");
    // The parent's stretch acts after the child's turn. The child's local y (0, 1, 0) is first
    // turned to (-1, 0, 0) and then doubled to (-2, 0, 0), while its local x lands on the parent's
    // y, which has scale 1.
    stretched->setLocalScale({2, 1, 1});
    Element* turned = Element::create("turned", stretched);
    turned->setLocalEulerAngles({0, 0, 90});
    expectNear(turned->transformPoint({1, 0, 0}), {0, 1, 0}, "local x");
    expectNear(turned->transformPoint({0, 1, 0}), {-2, 0, 0}, "local y");
    expectNear(turned->inverseTransformPoint({-2, 0, 0}), {0, 1, 0}, "inverse");
    // This matches the scales of the chain multiplied axis by axis, {2, 1, 1} times {1, 1, 1},
    // with the turn left out. It therefore does not say which local axis is stretched: here that
    // is y, as the points above show.
    expectNear(turned->lossyScale(), {2, 1, 1}, "lossy scale");
}

TEST(ElementTransform, WorldSettersAndReparentingKeepWhatTheyPromise) {
    Harness h;
    Element* a = Element::create("a");
    a->setLocalPosition({100, 50, 0});
    a->setLocalEulerAngles({0, 0, 30});
    a->setLocalScale({2, 2, 1});
    Element* b = Element::create("b", a);
    b->setPosition({7, 8, 9});
    expectNear(b->position(), {7, 8, 9}, "world position set under a parent");

    // To stay put under a, c must take on local values that undo a's: a turn of -30° and a scale
    // of {0.5, 0.5, 1}. This works exactly because a scales x and y alike, so no shear arises.
    Element* c = Element::create("c");
    c->setLocalPosition({5, 5, 0});
    c->setParent(a); // keeps its world values
    expectNear(c->position(), {5, 5, 0}, "kept world position");
    expectNear(c->lossyScale(), {1, 1, 1}, "kept world scale");
    expectNear(c->rotation().rotate({1, 0, 0}), {1, 0, 0}, "kept world rotation");

    Element* d = Element::create("d");
    d->setLocalPosition({5, 5, 0});
    d->setParent(a, false); // keeps its local values
    expectNear(d->localPosition(), {5, 5, 0}, "kept local position");
    // The kept local position now goes through a: (5, 5) is scaled to (10, 10), turned by 30° to
    // about (3.66, 13.66) and moved to about (103.66, 63.66).
    EXPECT_FALSE(approxEqual(d->position(), Vec3{5, 5, 0}));

    // Moving an element under its own descendant is refused.
    a->setParent(c);
    // c is a child of a by now, so accepting the move would have closed a loop. The refusal leaves
    // a as a root and only writes to the log.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(h.logged("cannot move under its own descendant"));
}

TEST(ElementTransform, MovingAParentMovesCachedChildren) {
    Harness h;
    Element* a = Element::create("a");
    Element* b = Element::create("b", a);
    Element* c = Element::create("c", b);
    c->setLocalPosition({1, 1, 0});
    // This read has to come before the move: it gives a cached world position the chance to be
    // filled in, so that a stale one would show up below.
    expectNear(c->position(), {1, 1, 0}, "before");
    a->setLocalPosition({10, 0, 0});
    expectNear(c->position(), {11, 1, 0}, "after moving the root");
    // c's local (1, 1) becomes (3, 3) under the scaled b, and a adds (10, 0), which gives (13, 3).
    b->setLocalScale({3, 3, 3});
    expectNear(c->position(), {13, 3, 0}, "after scaling the middle");
}

// ---- rectangles -------------------------------------------------------------------------------

TEST(ElementRect, LaysOutAgainstTheParentRectangle) {
    // The size is the anchor span plus sizeDelta, and the pivot lies at its own fraction of the
    // anchor span plus anchoredPosition. For "stretched with margins" on the 640 x 960 screen, the
    // size is 640 - 40 by 960 - 60, so 600 x 900. The pivot is at (320 - 10, 480 - 10) = (310,
    // 470), and the lower-left corner at (310 - 300, 470 - 450) = (10, 20).
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected; // in screen pixels
    } cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {270, 455, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -60},
         {-10, -10},
         {10, 20, 600, 900}},
        {"hung from the top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {200, 100},
         {5, -5},
         {5, 855, 200, 100}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 80}, {0, 10}, {10, 10, 620, 80}},
        {"half width, right pivot",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {1, 0.5f},
         {0, 40},
         {0, 0},
         {160, 460, 320, 40}},
        {"offset pivot moves the rectangle",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {0, 0},
         {320, 480, 100, 100}},
    };
    for (const Case& c : cases) {
        Harness h;
        Element* canvas = Element::create("canvas");
        // An element without a parent is laid out against the screen, so full anchors and a zero
        // sizeDelta make the canvas cover it exactly.
        canvas->setAnchors({0, 0}, {1, 1});
        canvas->setSizeDelta({0, 0});
        Element* e = Element::create(c.name, canvas);
        e->setAnchors(c.anchorMin, c.anchorMax);
        e->setPivot(c.pivot);
        e->setSizeDelta(c.sizeDelta);
        e->setAnchoredPosition(c.anchoredPosition);
        expectRect(e->worldRect(), c.expected, c.name);
        // The local rectangle has the pivot as its origin. For "centred" it is (-50, -25, 100,
        // 50), wherever the element lies on the screen.
        expectRect(e->rect(),
                   {-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height, c.expected.width,
                    c.expected.height},
                   std::string(c.name) + " local");
    }
}

TEST(ElementRect, OffsetsAreTheCornersAndSettingOneStretches) {
    Harness h;
    Element* e = Element::create("e");
    e->setAnchors({0, 0}, {1, 1});
    e->setOffsetMin({10, 20});
    e->setOffsetMax({-30, -40});
    EXPECT_EQ(e->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(e->offsetMax(), (Vec2{-30, -40}));
    // sizeDelta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60. It is negative
    // because the element is smaller than its anchor span.
    EXPECT_EQ(e->sizeDelta(), (Vec2{-40, -60}));
    expectRect(e->worldRect(), {10, 20, 600, 900}, "stretched");
    // Holding the upper edge at 920 means that size and position must change together: the height
    // drops from 900 to 800 as the lower edge rises from 20 to 120.
    e->setOffsetMin({10, 120}); // the upper-right corner stays
    expectRect(e->worldRect(), {10, 120, 600, 800}, "after moving the lower-left corner");
}

TEST(ElementRect, ChildrenFollowWhenTheParentOrScreenResizes) {
    Harness h;
    Element* panel = Element::create("panel");
    // A new interface element is anchored and pivoted at the centre, so the panel spans 120 to 520
    // by 380 to 580. The badge is centred on the corner (520, 580), which puts its own corner at
    // (510, 570).
    panel->setSizeDelta({400, 200});
    Element* badge = Element::create("badge", panel);
    badge->setAnchors({1, 1}, {1, 1}); // pinned to the panel's upper-right corner
    badge->setSizeDelta({20, 20});
    expectRect(badge->worldRect(), {510, 570, 20, 20}, "before");
    panel->setSizeDelta({200, 200});
    expectRect(badge->worldRect(), {410, 570, 20, 20}, "after the panel shrank");

    Element* full = Element::create("full");
    full->setAnchors({0, 0}, {1, 1});
    full->setSizeDelta({0, 0});
    // No frame runs between the resize and the checks, so rectangles must be right as soon as they
    // are read, not just after the next frame.
    h.screen().setSize(1080, 1920);
    expectRect(full->worldRect(), {0, 0, 1080, 1920}, "after the screen grew");
    expectRect(panel->worldRect(), {440, 860, 200, 200}, "centred panel on the new screen");
}

TEST(ElementRect, LocalPositionOfAnInterfaceElementIsThePivotInItsParent) {
    Harness h;
    Element* parent = Element::create("parent");
    parent->setSizeDelta({200, 100});
    Element* e = Element::create("e", parent);
    e->setAnchors({0, 0}, {0, 0});
    e->setAnchoredPosition({30, 40});
    // The parent's lower-left corner is at (-100, -50) in its own space.
    expectNear(e->localPosition(), {-70, -10, 0}, "derived local position");
    // Setting the local position is translated back into the anchored one: the pivot is now at the
    // parent's centre, which is (100, 50) from the lower-left corner where e is anchored. Depth
    // has no anchored counterpart and is kept as given.
    e->setLocalPosition({0, 0, 5});
    EXPECT_EQ(e->anchoredPosition(), (Vec2{100, 50}));
    EXPECT_FLOAT_EQ(e->localPosition().z, 5);

    // A plain element that gets a rectangle starts from the default one, centred on its parent,
    // and keeps only its depth.
    Element* plain = Element::create("plain", parent);
    plain->setLocalPosition({12, 34, 2});
    // Setting a size is what turns the plain element into an interface element, and the x and y
    // set before are dropped at that moment. Code that wants both has to place the element after
    // this call.
    plain->setSizeDelta({10, 10});
    expectNear(plain->localPosition(), {0, 0, 2}, "centred on becoming an interface element");
}

TEST(ElementRect, RotatedRectangleContainsPointsInItsOwnSpace) {
    Harness h;
    Element* bar = Element::create("bar");
    bar->setSizeDelta({200, 20});
    bar->setLocalEulerAngles({0, 0, 90}); // now a vertical bar through the screen's centre
    EXPECT_TRUE(bar->containsWorldPoint({320, 560}));
    // The unturned bar would cover this point, as it would span 220 to 420 by 470 to 490. The test
    // therefore has to be made in the bar's own space.
    EXPECT_FALSE(bar->containsWorldPoint({400, 480}));
    // worldRect is the upright box around the turned corners. At 90° it fits the bar exactly; at
    // other angles it also takes in points outside the bar, so it cannot replace
    // containsWorldPoint.
    expectRect(bar->worldRect(), {310, 380, 20, 200}, "bounds of the turned corners");

    // Left and bottom edges are inside, right and top edges are not.
    Element* box = Element::create("box");
    box->setAnchors({0, 0}, {0, 0});
    box->setPivot({0, 0});
    box->setSizeDelta({10, 10});
    // With half-open edges, two boxes side by side never both claim a point on the edge they
    // share.
    EXPECT_TRUE(box->containsWorldPoint({0, 0}));
    EXPECT_FALSE(box->containsWorldPoint({10, 5}));
    EXPECT_FALSE(box->containsWorldPoint({5, 10}));
}

// ---- hierarchy --------------------------------------------------------------------------------

TEST(ElementHierarchy, ChildOrderCanBeChanged) {
    Harness h;
    Element* p = Element::create("p");
    Element* a = Element::create("a", p);
    Element* b = Element::create("b", p);
    Element* c = Element::create("c", p);
    a->setAsLastSibling();
    EXPECT_EQ(p->children(), (std::vector<Element*>{b, c, a}));
    EXPECT_EQ(a->siblingIndex(), 2);
    // The index is the place the element has after the move, and the others close up around it: b,
    // c, a becomes c, b, a.
    c->setSiblingIndex(0);
    EXPECT_EQ(p->children(), (std::vector<Element*>{c, b, a}));
    b->setAsFirstSibling();
    EXPECT_EQ(p->child(0), b);
    // Three children have the indexes 0 to 2; one past the end gives null.
    EXPECT_EQ(p->child(3), nullptr);
}

TEST(ElementHierarchy, LookupsByPathAndName) {
    Harness h;
    Element* root = Element::create("Dialog");
    Element* panel = Element::create("Panel", root);
    Element* ok = Element::create("OK", panel);
    // Each part of the path names a direct child, so a bare "OK" is not found from the root
    // although it exists two levels down.
    EXPECT_EQ(root->findChild("Panel/OK"), ok);
    EXPECT_EQ(root->findChild("OK"), nullptr);
    // getChild also returns null for a miss, but logs it with the element's name and the whole
    // path. It suits children that are expected to exist.
    EXPECT_EQ(root->getChild("Panel/Cancel"), nullptr);
    EXPECT_TRUE(h.logged("Element 'Dialog' has no child Panel/Cancel"));
    // Unlike findChild, this search goes by name alone and reaches any depth.
    EXPECT_EQ(h.engine().findElement("OK"), ok);
    panel->setActive(false);
    EXPECT_EQ(h.engine().findElement("OK"), nullptr); // only active elements
    EXPECT_EQ(root->findChild("Panel/OK"), ok);       // paths see inactive ones too
    // The element's own flag stays set when an ancestor is switched off, so switching the panel on
    // again would bring the button back without touching it.
    EXPECT_FALSE(ok->activeInHierarchy());
    EXPECT_TRUE(ok->activeSelf());
}

TEST(ElementHierarchy, RefsToADestroyedSubtreeReadAsNone) {
    Harness h;
    Element* root = Element::create("root");
    Element* mid = Element::create("mid", root);
    Element* leaf = Element::create("leaf", mid);
    auto* img = leaf->addComponent<Image>();
    Ref<Element> rootRef(root), leafRef(leaf);
    Ref<Image> imgRef(img);
    // A ref to a component's base type can be made from a ref to the derived one and has to go
    // empty along with it.
    Ref<Component> asComponent = imgRef;
    EXPECT_EQ(leafRef.get(), leaf);
    // Destroying mid takes leaf and its image along. From here on only the refs and root are used,
    // never the raw pointers into the destroyed subtree.
    mid->destroy();
    EXPECT_TRUE(rootRef);
    EXPECT_FALSE(leafRef);
    EXPECT_FALSE(imgRef);
    EXPECT_FALSE(asComponent);
    // The parent has already let go of the child, without a frame having run.
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_TRUE(leafRef == nullptr);
}

// ---- instantiate ------------------------------------------------------------------------------

namespace {
// Records what a component can see at the moment it wakes, so that the test can tell whether a
// copy was complete by then.
struct Holder : Component {
    int value = 0;
    Ref<Element> pointsInside;  // remapped to the copy
    Ref<Element> pointsOutside; // left alone
    // -1 is neither the default value 0 nor the 7 the test sets, so it shows that awake has not
    // run.
    int awokeWithValue = -1;
    bool sawChildLabel = false;
    void awake() override {
        awokeWithValue = value;
        sawChildLabel = pointsInside && pointsInside->findComponent<Label>() != nullptr;
    }
    // Only refs handed to the map are redirected. A new field that points into the component's own
    // tree needs a line here too, or the copy goes on pointing at the template's elements.
    void remapRefs(const CloneMap& map) override { map.remap(pointsInside); }
};
} // namespace

TEST(ElementInstantiate, CopiesTheWholeTreeWithComponents) {
    Harness h;
    Element* outside = Element::create("outside");
    Element* tmpl = Element::create("Chip");
    tmpl->setLocalPosition({1, 2, 3});
    tmpl->setLocalScale({2, 2, 2});
    Element* face = Element::create("Face", tmpl);
    face->setSizeDelta({30, 40});
    face->addComponent<Label>([](Label& l) {
        l.text = u"25";
        l.fontSize = 22;
    });
    // An inactive child has to be copied as well and stay inactive; it would be lost if the copy
    // walked active elements only.
    Element* hidden = Element::create("Hidden", tmpl);
    hidden->setActive(false);
    auto* holder = tmpl->addComponent<Holder>([&](Holder& hd) {
        hd.value = 7;
        hd.pointsInside = face;
        hd.pointsOutside = outside;
    });
    Element* parent = Element::create("parent");

    Element* copy = Element::instantiate(*tmpl, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->name(), "Chip");
    EXPECT_EQ(copy->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->localScale(), (Vec3{2, 2, 2}));
    Element* copyFace = copy->findChild("Face");
    ASSERT_NE(copyFace, nullptr);
    EXPECT_NE(copyFace, face);
    EXPECT_EQ(copyFace->sizeDelta(), (Vec2{30, 40}));
    Label* copyLabel = copyFace->findComponent<Label>();
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_EQ(copyLabel->text, u"25");
    EXPECT_FLOAT_EQ(copyLabel->fontSize, 22);
    EXPECT_FALSE(copy->findChild("Hidden")->activeSelf());

    auto* copyHolder = copy->findComponent<Holder>();
    ASSERT_NE(copyHolder, nullptr);
    EXPECT_NE(copyHolder, holder);
    EXPECT_EQ(copyHolder->value, 7);
    // Inside the copy the ref leads to the copy's own Face, while the ref to an element outside
    // the template still leads to the original.
    EXPECT_EQ(copyHolder->pointsInside.get(), copyFace);
    EXPECT_EQ(copyHolder->pointsOutside.get(), outside);
    // It woke after the whole copy existed and its references were remapped.
    EXPECT_EQ(copyHolder->awokeWithValue, 7);
    // awake looked through the remapped ref and found the Label, so the child and its components
    // had been built before the first component woke.
    EXPECT_TRUE(copyHolder->sawChildLabel);

    // The copy is independent of its template.
    copyLabel->text = u"100";
    EXPECT_EQ(face->findComponent<Label>()->text, u"25");
    // Any ref in the copy that still led to the template's Face would read as none after this,
    // which is why pointsInside is checked once more.
    tmpl->destroy();
    EXPECT_TRUE(Ref<Element>(copy));
    EXPECT_EQ(copyHolder->pointsInside.get(), copyFace);
}

TEST(ElementInstantiate, CopyOfAnInactiveTemplateSleepsUntilActivated) {
    Journal j;
    Harness h;
    Element* tmpl = Element::create("tmpl");
    Recorder::add(tmpl, j, "r", false);
    tmpl->setActive(false);
    // Setting up the template may have written entries of its own; clearing them leaves only what
    // the copy does.
    j.clear();
    Element* copy = Element::instantiate(*tmpl);
    EXPECT_TRUE(j.empty());
    copy->setActive(true);
    // The copy takes over the inactive flag, which puts off awake as well as enable. The first
    // activation then runs both, awake first.
    EXPECT_EQ(j, (Journal{"r.awake", "r.enable"}));
}

// ---- canvas -----------------------------------------------------------------------------------

TEST(CanvasScaler, LaysOutReferenceUnitsOverAnyScreen) {
    Harness h;
    Element* canvas = Element::create("Canvas");
    auto* scaler = canvas->addComponent<CanvasScaler>();
    Element* corner = Element::create("corner", canvas);
    corner->setAnchors({1, 1}, {1, 1});
    corner->setPivot({1, 1});
    corner->setSizeDelta({100, 100});
    // rect() is measured from the pivot, so an origin of (0, 0) means the canvas has its pivot in
    // the lower-left corner and not in the centre, where a new element has it.
    expectRect(canvas->rect(), {0, 0, 640, 960}, "reference screen");
    expectRect(corner->worldRect(), {540, 860, 100, 100}, "corner on the reference screen");

    h.screen().setSize(1080, 1920); // a taller phone, matched by width
    h.runFrames(1);
    // Matched by width, 1080 / 640 = 1.6875. Matched by height it would be 1920 / 960 = 2, and the
    // canvas would be only 540 units wide.
    EXPECT_FLOAT_EQ(scaler->scaleFactor(), 1.6875f);
    expectRect(canvas->rect(), {0, 0, 640, 1920 / 1.6875f}, "canvas in reference units");
    // The 100 units of the corner cover 168.75 pixels, so it reaches from 911.25 to 1080 across
    // and from 1751.25 to 1920 up.
    expectRect(corner->worldRect(), {1080 - 168.75f, 1920 - 168.75f, 168.75f, 168.75f},
               "corner in screen pixels");
    // Pointer positions are screen pixels, so they meet the scaled canvas where it is drawn.
    corner->addComponent<Image>();
    // (1070, 1910) lies within those pixels, while (1070, 1740) is just below 1751.25. The canvas
    // has no visual of its own, so nothing catches the second point.
    EXPECT_EQ(h.engine().events().hitTest({1070, 1910}), corner);
    EXPECT_EQ(h.engine().events().hitTest({1070, 1740}), nullptr);
}

TEST(CanvasScaler, ExpandKeepsTheWholeReferenceOnScreenThroughResizes) {
    Harness h;
    Element* canvas = Element::create("Canvas");
    auto* scaler = canvas->addComponent<CanvasScaler>(
        [](CanvasScaler& c) { c.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; });
    Element* middle = Element::create("middle", canvas);
    // As large as the reference itself, so its world rectangle shows where the whole reference
    // ends up on the screen.
    middle->setSizeDelta({640, 960});
    struct Case {
        int w, h;
        float scale;
    };
    // A portrait phone, a landscape window, full screen, and back to the window it started as:
    // each time the 640 x 960 reference lies whole and centred on the screen.
    const Case cases[] = {{540, 960, 540 / 640.0f},
                          {900, 600, 600 / 960.0f},
                          {1920, 1080, 1080 / 960.0f},
                          {640, 960, 1}};
    // One canvas goes through all the sizes, so a scale left over from the size before would be
    // noticed.
    for (const Case& c : cases) {
        h.screen().setSize(c.w, c.h);
        h.runFrames(1);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Expand takes the smaller of the two ratios. For 900 x 600 these are 900 / 640 = 1.40625
        // and 600 / 960 = 0.625; the larger one would push the reference off the top and bottom.
        EXPECT_FLOAT_EQ(scaler->scaleFactor(), c.scale);
        const float w = 640 * c.scale, ht = 960 * c.scale;
        // At 900 x 600 the reference shrinks to 400 x 600, which leaves (900 - 400) / 2 = 250
        // pixels free on either side and none above or below.
        expectRect(middle->worldRect(), {(c.w - w) / 2, (c.h - ht) / 2, w, ht}, "reference");
    }
}
