// Lifecycle order of components: creation order, start before the first update, enable and
// disable, destroy at the end of the frame and handles that read as none afterwards.
#include "platform/core/Singleton.h"
#include "platform/headless/Harness.h"
#include "platform/support/Recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace marrowby;
using marrowby::testing::Journal;
using marrowby::testing::Recorder;

namespace {
// Every journal entry with the given suffix, in order (e.g. all ".update" calls).
Journal only(const Journal& j, const std::string& call) {
    Journal out;
    // The size check asks for a tag in front of the suffix and keeps the subtraction from wrapping
    // on short entries. For \"b1.update\" and \".update\" the comparison starts at 9 - 7 = 2.
    for (const auto& s : j)
        if (s.size() > call.size() && s.compare(s.size() - call.size(), call.size(), call) == 0)
            out.push_back(s);
    return out;
}
} // namespace

TEST(ComponentLifecycle, OneFrameRunsTheStepsInOrderAndComponentsInCreationOrder) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    Element* a = Element::create("a");
    Element* b = Element::create("b");
    // Added in the order b, a, b although element a was created first, so the expected journals
    // show that the components' order decides and not the elements'.
    Recorder::add(b, j, "b1");
    Recorder::add(a, j, "a1");
    Recorder::add(b, j, "b2");
    // Awake and enable run inside the adding call, before any frame. In a frame, each step then
    // finishes for all components before the next step begins.
    EXPECT_EQ(j,
              (Journal{"b1.awake", "b1.enable", "a1.awake", "a1.enable", "b2.awake", "b2.enable"}));
    j.clear();
    h.runFrames(1);
    EXPECT_EQ(j, (Journal{"b1.start", "a1.start", "b2.start", "b1.update", "a1.update", "b2.update",
                          "b1.late", "a1.late", "b2.late"}));
    j.clear();
    h.runFrames(1);
    // Start belongs to a component's first frame alone; the second frame goes straight to the
    // updates.
    EXPECT_EQ(only(j, ".start"), Journal{});
    EXPECT_EQ(only(j, ".update").size(), 3u);
}

TEST(ComponentLifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    struct Spawner : Component {
        Journal* j = nullptr;
        // Keeps the spawner to one late-comer, or the second frame would add another and its
        // entries to the journal.
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            Recorder::add(element(), *j, "late-comer");
        }
    };
    Element::create("e")->addComponent<Spawner>([&](Spawner& s) { s.j = &j; });
    h.runFrames(1);
    // Waking is immediate even in the middle of an update, but the newcomer gets neither start nor
    // update nor late in the frame that created it.
    EXPECT_EQ(j, (Journal{"late-comer.awake", "late-comer.enable"}));
    j.clear();
    h.runFrames(1);
    EXPECT_EQ(j, (Journal{"late-comer.start", "late-comer.update", "late-comer.late"}));
}

TEST(ComponentLifecycle, InactiveElementDefersAwakeUntilFirstActivation) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    Element* parent = Element::create("parent");
    // The child keeps its own active flag; it is the parent that makes it inactive in the
    // hierarchy, and so the recorder added to it does not wake.
    parent->setActive(false);
    Element* child = Element::create("child", parent);
    Recorder::add(child, j, "c");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(j.empty());
    h.runFrames(2);
    EXPECT_TRUE(j.empty());
    // Activation wakes the subtree within this call, without a frame; start still waits for the
    // next one.
    parent->setActive(true);
    EXPECT_EQ(j, (Journal{"c.awake", "c.enable"}));
    h.runFrames(1);
    EXPECT_EQ(only(j, ".start").size(), 1u);
}

TEST(ComponentLifecycle, DeactivatingAndDisablingStopUpdatesAndCallDisable) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    Element* parent = Element::create("parent");
    Element* child = Element::create("child", parent);
    Recorder* r = Recorder::add(child, j, "c");
    // Gets awake, enable and start out of the way, so that the journal below holds nothing but the
    // effects of the switches.
    h.runFrames(1);
    j.clear();

    // Only the parent is switched, yet the child's component is told, since what counts is being
    // active in the hierarchy.
    parent->setActive(false);
    EXPECT_EQ(j, Journal{"c.disable"});
    EXPECT_FALSE(r->isActiveAndEnabled());
    h.runFrames(3);
    EXPECT_EQ(j, Journal{"c.disable"});
    parent->setActive(true);
    // Coming back brings enable but no second awake.
    EXPECT_EQ(j, (Journal{"c.disable", "c.enable"}));
    j.clear();

    r->setEnabled(false);
    r->setEnabled(false); // no second call
    h.runFrames(1);
    EXPECT_EQ(j, Journal{"c.disable"});
    // Enabling while the element is inactive waits for the element.
    parent->setActive(false);
    // Sets the component's own flag while its element is inactive, so nothing is called yet.
    // Turning the parent off just before added no entry either, as the component was already
    // disabled.
    r->setEnabled(true);
    EXPECT_EQ(j, Journal{"c.disable"});
    parent->setActive(true);
    EXPECT_EQ(j, (Journal{"c.disable", "c.enable"}));
}

TEST(ComponentLifecycle, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    Element* e = Element::create("e");
    // The initialiser runs before awake, which is why the tag is already there in \"r.awake\" and
    // why disabling here holds back the first enable.
    Recorder* r = e->addComponent<Recorder>([&](Recorder& rec) {
        rec.journal = &j;
        rec.tag = "r";
        rec.setEnabled(false);
    });
    EXPECT_EQ(j, Journal{"r.awake"});
    h.runFrames(2);
    EXPECT_EQ(j, Journal{"r.awake"});
    r->setEnabled(true);
    h.runFrames(1);
    // Enable comes from setEnabled() itself, start from the frame after it, ahead of the first
    // update.
    EXPECT_EQ(j, (Journal{"r.awake", "r.enable", "r.start", "r.update", "r.late"}));
}

// The killer is created last, so both recorders have updated when it strikes; their late entries
// prove that the victim lives on to the end of the frame. There the whole subtree is disabled,
// parent first, before the first destroy call.
TEST(ComponentLifecycle, DestroyInsideAFrameTakesEffectAtItsEnd) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    Element* victim = Element::create("victim");
    Element* child = Element::create("child", victim);
    Recorder::add(victim, j, "v");
    Recorder* inChild = Recorder::add(child, j, "c");
    struct Killer : Component {
        Ref<Element> target;
        bool sawAliveAfterDestroy = false;
        void update() override {
            // The handle reads as none once the target has gone, so a further frame would do
            // nothing here.
            if (!target) return;
            target->destroy();
            // Looks at the handle right after destroy(), while the removal is still pending; it
            // must still be set.
            sawAliveAfterDestroy = static_cast<bool>(target);
        }
    };
    auto* killer = Element::create("killer")->addComponent<Killer>();
    killer->target = victim;
    Ref<Element> victimRef(victim), childRef(child);
    Ref<Recorder> recorderRef(inChild);
    h.runFrames(1);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    // The whole subtree still ran this frame, then went away at its end.
    EXPECT_EQ(j, (Journal{"v.awake", "v.enable", "c.awake", "c.enable", "v.start", "c.start",
                          "v.update", "c.update", "v.late", "c.late", "v.disable", "c.disable",
                          "v.destroy", "c.destroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.get(), nullptr);
    // What remains is the killer's element and its one component.
    EXPECT_EQ(h.engine().roots().size(), 1u);
    EXPECT_EQ(h.engine().componentCount(), 1);
}

TEST(ComponentLifecycle, DestroyBetweenFramesIsImmediate) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    Element* e = Element::create("e");
    Recorder* r = Recorder::add(e, j, "r");
    Ref<Recorder> ref(r);
    // No frame is running, so there is no end of frame to wait for: the handle is empty when the
    // call returns.
    r->destroy();
    EXPECT_FALSE(ref);
    EXPECT_EQ(e->components().size(), 0u);
    EXPECT_EQ(j, (Journal{"r.awake", "r.enable", "r.disable", "r.destroy"}));
    // An extra frame shows that nothing was left queued; the recorder never started, so no start
    // or second destroy may turn up.
    h.runFrames(1);
    EXPECT_EQ(j.size(), 4u);
}

TEST(ComponentLifecycle, FocusReachesOnlyActiveEnabledComponents) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    Recorder::add(Element::create("on"), j, "on", false);
    Element* off = Element::create("off");
    Recorder::add(off, j, "off", false);
    off->setActive(false);
    // Drops the entries from setting up, among them the disable of the element just switched off.
    j.clear();
    h.engine().setFocus(false);
    h.engine().setFocus(true);
    EXPECT_EQ(j, (Journal{"on.blur", "on.focus"}));
}

TEST(ComponentLifecycle, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    Journal j; // outlives the harness, whose end destroys the recorders
    Harness h;
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    // Created before the good one, so an exception that got out of the update loop would keep
    // \"g.update\" from being recorded.
    Element::create("bad")->addComponent<Thrower>();
    Recorder::add(Element::create("good"), j, "g");
    h.runFrames(1);
    EXPECT_TRUE(h.logged("Exception in update of 'bad': boom"));
    EXPECT_EQ(only(j, ".update"), Journal{"g.update"});
}

TEST(ComponentLifecycle, GetComponentLogsWhatIsMissingFindComponentDoesNot) {
    Harness h;
    Element* e = Element::create("Panel");
    EXPECT_EQ(e->findComponent<Recorder>(), nullptr);
    // Has to be checked before getComponent() is called, since that call logs the very words
    // looked for here.
    EXPECT_FALSE(h.logged("has no"));
    EXPECT_EQ(e->getComponent<Recorder>(), nullptr);
    EXPECT_TRUE(h.logged("Element 'Panel' has no component testing::Recorder"));
}

namespace {
// Not a component itself: messages are addressed to the interface, and a component receives them
// by also deriving from it.
struct Receiver {
    virtual ~Receiver() = default;
    virtual void PointerHeld(const std::string& id) = 0;
};
struct Listener : Component, Receiver {
    std::vector<std::string> got;
    void PointerHeld(const std::string& id) override { got.push_back(id); }
};
} // namespace

TEST(ComponentLookups, TypedMessagesReachEveryReceiverOnTheElement) {
    Harness h;
    Element* parent = Element::create("parent");
    auto* l1 = parent->addComponent<Listener>();
    auto* l2 = parent->addComponent<Listener>();
    Element* child = Element::create("child", parent);
    auto* own = child->addComponent<Listener>();
    // Sent to the parent alone, so its two listeners are counted and the child's own is left out.
    int n = child->parent()->send<Receiver>([](Receiver& r) { r.PointerHeld("chip"); });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(l1->got, std::vector<std::string>{"chip"});
    EXPECT_EQ(l2->got, std::vector<std::string>{"chip"});
    EXPECT_TRUE(own->got.empty());
    // Going upwards starts with the element itself: one listener on the child and two on the
    // parent make 3.
    EXPECT_EQ(child->sendUpwards<Receiver>([](Receiver& r) { r.PointerHeld("x"); }), 3);
    // Both searches begin at the element they are called on, so the child finds its own listener
    // and the parent the first of its two.
    EXPECT_EQ(child->findComponentInParents<Receiver>(), own);
    EXPECT_EQ(parent->findComponentInChildren<Listener>(), l1);
}

namespace {
struct Sounds : Component {
    bool claimed = false;
    // Claiming happens in start, so the slot stays empty until a frame has run.
    void start() override { claimed = Singleton<Sounds>::claim(this); }
};
} // namespace

TEST(ComponentSingleton, SecondInstanceDeactivatesItsOwnElement) {
    Harness h;
    Element* first = Element::create("first");
    auto* s1 = first->addComponent<Sounds>();
    Element* second = Element::create("second");
    auto* s2 = second->addComponent<Sounds>();
    // Starts run in creation order, which makes the first claim win and the second one fail.
    h.runFrames(1);
    EXPECT_TRUE(s1->claimed);
    EXPECT_FALSE(s2->claimed);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(Singleton<Sounds>::instance(), s1);

    // Once the instance is gone the slot reads as none and a new one can claim it.
    first->destroy();
    // Destroyed between frames, the instance is gone at once, and the slot must not hand out a
    // dangling pointer.
    EXPECT_EQ(Singleton<Sounds>::instance(), nullptr);
    Element* third = Element::create("third");
    auto* s3 = third->addComponent<Sounds>();
    h.runFrames(1);
    EXPECT_TRUE(s3->claimed);
    EXPECT_EQ(Singleton<Sounds>::instance(), s3);
}

TEST(ComponentSingleton, AFreshHarnessStartsWithAnEmptySlot) {
    {
        // The scope ends the first harness before the second is made. The slot is reached through
        // the type and not through a harness, so a leftover instance would carry over into the
        // next test.
        Harness h;
        Element::create("s")->addComponent<Sounds>();
        h.runFrames(1);
        EXPECT_NE(Singleton<Sounds>::instance(), nullptr);
    }
    Harness h2;
    EXPECT_EQ(Singleton<Sounds>::instance(), nullptr);
}
