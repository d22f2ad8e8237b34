// Scenes: loading replaces the current scene at the end of the frame, survivors stay, and the
// components a builder makes wake once the whole scene exists.
#include "platform/headless/Harness.h"
#include "platform/support/Recorder.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::Journal;
using marrowby::testing::Recorder;

namespace {
// Requests a scene from inside update(), so in the middle of a frame. The name is also the
// trigger: it is cleared after the request, so one assignment gives one load.
struct Loader : Component {
    std::string next;
    void update() override {
        if (!next.empty()) Engine::current().scenes().load(next);
        next.clear();
    }
};

struct Linked : Component {
    Ref<Element> partner; // set by the builder after addComponent
    // Stays false if awake() ran straight from addComponent, before the builder could assign the
    // partner.
    bool partnerSetAtAwake = false;
    void awake() override { partnerSetAtAwake = static_cast<bool>(partner); }
};

std::vector<std::string> rootNames(Engine& e) {
    std::vector<std::string> out;
    for (Element* r : e.roots()) out.push_back(r->name());
    return out;
}
} // namespace

TEST(Scenes, LoadingBetweenFramesBuildsAtOnceAndWakesAfterTheBuilder) {
    Harness h;
    Linked* linked = nullptr;
    h.loadScene("Lobby", [&] {
        Element* a = Element::create("a");
        linked = a->addComponent<Linked>();
        linked->partner = Element::create("b");
    });
    EXPECT_EQ(h.engine().scenes().activeName(), "Lobby");
    EXPECT_EQ(rootNames(h.engine()), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->partnerSetAtAwake);
}

TEST(Scenes, LoadDuringAFrameReplacesTheSceneAtItsEndAndKeepsSurvivors) {
    Journal j;
    Harness h;
    Loader* loader = nullptr;
    // Only registered here; the builder runs at the switch, so what it captures must live until
    // then.
    h.engine().scenes().add("Table", [&] { Recorder::add(Element::create("table"), j, "t"); });
    h.loadScene("Lobby", [&] {
        Element* lobby = Element::create("lobby");
        Recorder::add(lobby, j, "lobby", false);
        loader = lobby->addComponent<Loader>();
        Element* music = Element::create("music");
        Recorder::add(Element::create("player", music), j, "music", false);
        music->findChild("player")->surviveSceneLoads(); // marks the whole tree
    });
    // Made outside a builder and not marked to survive, so it must be gone from the roots after
    // the switch.
    EXPECT_TRUE(Element::create("stray")->alive());
    // Lets the first scene finish waking, so that after the clear the journal holds only what the
    // switch causes.
    h.runFrames(1);
    j.clear();

    loader->next = "Table";
    h.runFrames(1);
    EXPECT_EQ(h.engine().scenes().activeName(), "Table");
    EXPECT_EQ(rootNames(h.engine()), (std::vector<std::string>{"music", "table"}));
    // The old scene went away after the frame; the new one woke, and starts next frame.
    EXPECT_EQ(j, (Journal{"lobby.disable", "lobby.destroy", "t.awake", "t.enable"}));
    j.clear();
    h.runFrames(1);
    EXPECT_EQ(j, (Journal{"t.start", "t.update", "t.late"}));
}

TEST(Scenes, TheLastLoadOfAFrameWinsAndUnknownNamesAreRefused) {
    Harness h;
    h.engine().scenes().add("A", [] { Element::create("in A"); });
    h.engine().scenes().add("B", [] { Element::create("in B"); });
    struct TwoLoads : Component {
        void update() override {
            auto& s = Engine::current().scenes();
            s.load("A");
            s.load("B");
            // Removes the component after one update, so both requests fall into a single frame
            // and are not repeated.
            destroy();
        }
    };
    Element::create("x")->addComponent<TwoLoads>();
    // The refused call changes nothing: x is still there to make its two requests in the next
    // frame.
    EXPECT_FALSE(h.engine().scenes().load("Nowhere"));
    EXPECT_TRUE(h.logged("Scene 'Nowhere' was never added"));
    h.runFrames(1);
    EXPECT_EQ(h.engine().scenes().activeName(), "B");
    // Only B's element exists. The request for A was replaced before the frame ended, so its
    // builder left nothing behind, and x went with the old scene.
    EXPECT_EQ(rootNames(h.engine()), std::vector<std::string>{"in B"});
}
