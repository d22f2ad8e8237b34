// The option toggles and small behaviours: multi-state buttons that persist every state, the
// picture grid, status lamps, the stepping spinner, the shared wait spinner, visibility
// switches, the frame-rate governor and the debug panel.
#include "components/ActivateOnAwake.h"
#include "components/BackgroundIdler.h"
#include "components/DisableIfNotApp.h"
#include "components/FPSPanel.h"
#include "components/HideOnStart.h"
#include "components/MultiButton.h"
#include "components/RotationLoop.h"
#include "components/StaticImageSelector.h"
#include "components/StatusCircle.h"
#include "components/WaitIndicator.h"
#include "platform/core/Visuals.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::test;

namespace {
// Each call makes new sprite objects, and the tests compare them by pointer, so a sprite from
// another fixture never passes for one of these.
std::vector<SpritePtr> pictures(int n) {
    std::vector<SpritePtr> out;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = "picture " + std::to_string(i);
        out.push_back(s);
    }
    return out;
}
} // namespace

// ---- MultiButton --------------------------------------------------------------------------------

namespace {
// A three-state button on a full-screen canvas. The harness is declared first, so it exists before
// the sprites and elements are made and is destroyed after the other members. No frame is run
// here, which lets a test change preferences or sprites before the button starts.
struct Toggle {
    Harness h;
    std::vector<SpritePtr> sprites = pictures(3);
    Element* button;
    MultiButton* multi;
    explicit Toggle(std::string key = "prefs_animation") {
        button = box(fullScreen(), "animation", 100, 100, 200, 80);
        button->addComponent<Image>();
        multi = button->addComponent<MultiButton>([&](MultiButton& m) {
            m.sprites = sprites;
            m.paramName = key;
        });
    }
    const SpritePtr& shown() const { return button->findComponent<Image>()->sprite; }
};
} // namespace

TEST(MultiButton, ThreeStatesCycleAndEachIsStoredAtOnce) {
    Toggle t;
    t.h.runFrames(1);
    EXPECT_EQ(t.multi->value, 0);
    EXPECT_EQ(t.shown(), t.sprites[0]);
    // Three taps go once round the states: 0 to 1, 1 to 2, and 2 back to 0.
    for (int expected : {1, 2, 0}) {
        const int saves = t.h.prefs().saveCount();
        ASSERT_TRUE(t.h.tap(*t.button));
        EXPECT_EQ(t.multi->value, expected);
        // The default of -1 matters on the third tap: a stored 0 could not be told from a missing
        // key if the default were 0 as well.
        EXPECT_EQ(t.h.prefs().GetInt("prefs_animation", -1), expected);
        EXPECT_EQ(t.h.prefs().saveCount(), saves + 1) << "saved with the change";
        EXPECT_EQ(t.shown(), t.sprites[static_cast<size_t>(expected)]);
        EXPECT_TRUE(t.h.logged("SETTING prefs_animation TO " + std::to_string(expected)));
    }
}

// A stored value outside the three states is shown as state 0, and the next toggle counts from
// there: 7 shows picture 0 and then stores 1, not 8 or a remainder of it. A valid 2 wraps to 0.
TEST(MultiButton, StartsFromTheStoredStateAndToleratesOneItDoesNotHave) {
    struct Case {
        int stored;
        int shownAs;
        int afterToggle;
    };
    for (Case c : {Case{2, 2, 0}, Case{7, 0, 1}, Case{-3, 0, 1}}) {
        Toggle t;
        // The preference is set after the button is built but before the first frame, so this also
        // holds the button to reading it no earlier than its start.
        t.h.prefs().SetInt("prefs_animation", c.stored);
        t.h.runFrames(1);
        EXPECT_EQ(t.multi->value, c.shownAs) << c.stored;
        EXPECT_EQ(t.shown(), t.sprites[static_cast<size_t>(c.shownAs)]) << c.stored;
        EXPECT_EQ(t.h.prefs().GetInt("prefs_animation"), c.stored) << "left until the user chooses";
        t.multi->toggle();
        EXPECT_EQ(t.h.prefs().GetInt("prefs_animation"), c.afterToggle) << c.stored;
    }
}

// An empty key leaves even the value in memory at 0, so the button does not show a choice that
// could not be stored. With no sprites the toggle must not take a remainder by zero or write a
// state that does not exist.
TEST(MultiButton, WithoutAKeyOrWithoutStatesATapChangesNothing) {
    Toggle noKey("");
    noKey.h.runFrames(1);
    noKey.multi->toggle();
    EXPECT_EQ(noKey.multi->value, 0);
    EXPECT_EQ(noKey.h.prefs().saveCount(), 0);

    Toggle noStates;
    // The sprites have to go before the first frame, so that the button already starts without any
    // states.
    noStates.multi->sprites.clear();
    noStates.h.runFrames(1);
    noStates.multi->toggle();
    EXPECT_FALSE(noStates.h.prefs().HasKey("prefs_animation"));
    EXPECT_TRUE(noStates.h.logged("has no states"));
}

TEST(MultiButton, CaptionsNameTheStateInWords) {
    Harness h;
    Element* button = box(fullScreen(), "sound", 0, 0, 200, 80);
    Element* text = Element::create("text", button);
    auto* label = text->addComponent<Label>();
    auto* multi = button->addComponent<MultiButton>([](MultiButton& m) {
        m.captions = {u"Sound: on", u"Sound: off"};
        m.paramName = "prefs_sound";
    });
    // There are two captions and no sprites here, so the captions alone set the number of states:
    // the stored 1 is the last, and a toggle wraps it to 0.
    h.prefs().SetInt("prefs_sound", 1);
    h.runFrames(1);
    EXPECT_EQ(label->text, u"Sound: off");
    multi->toggle();
    EXPECT_EQ(label->text, u"Sound: on");
    EXPECT_EQ(h.prefs().GetInt("prefs_sound", -1), 0);
}

// ---- StaticImageSelector ------------------------------------------------------------------------

namespace {
// Stands in for a page that wants to hear of a choice. It has to be both a component, to sit on an
// element, and a receiver, to get the call.
struct Notified : Component, ImageSelectedReceiver {
    int count = 0;
    void ImageSelected() override { ++count; }
};

// A picker with its template, a preview to show and a page to tell. Without the preview option
// both of those targets stay unset. The first frame is run here, so the buttons, if any, are ready
// when the constructor returns.
struct Picker {
    Harness h;
    std::vector<SpritePtr> sprites;
    Element* selector;
    Element* preview;
    Element* page;
    StaticImageSelector* picker;
    explicit Picker(int n = 10, int perRow = 4, bool withPreview = true) : sprites(pictures(n)) {
        Element* canvas = fullScreen();
        Element* templ = Element::create("picture", canvas);
        templ->addComponent<Image>();
        templ->addComponent<ClickMessenger>();
        // The template itself stays hidden, yet the buttons made from it must come out active.
        templ->setActive(false);
        preview = Element::create("preview", canvas);
        preview->setActive(false);
        page = Element::create("page", canvas);
        page->addComponent<Notified>();
        selector = Element::create("selector", canvas);
        selector->setSizeDelta({640, 960});
        picker = selector->addComponent<StaticImageSelector>([&](StaticImageSelector& s) {
            s.buttonTemplate = templ;
            s.spritesPerRow = perRow;
            s.selectableSprites = sprites;
            s.name = "picked_avatar";
            if (withPreview) {
                s.toActivateOnSelection = preview;
                s.toNotifyOnSelection = page;
            }
        });
        h.runFrames(1);
    }
    Element* button(int i) const { return picker->buttons()[static_cast<size_t>(i)].get(); }
};
} // namespace

// The columns span 540 units, from -270 to 270, so four pictures leave three gaps of 180, and the
// rows step down by the same 180. Picture 9 has 9 % 4 = 1 and 9 / 4 = 2, which puts it at (-90,
// 20).
TEST(StaticImageSelector, TenPicturesFourToARowMakeThreeRowsTheLastHoldingTwo) {
    Picker p;
    ASSERT_EQ(p.picker->buttons().size(), 10u);
    const float xs[] = {-270, -90, 90, 270};
    const float ys[] = {380, 200, 20};
    for (int i = 0; i < 10; ++i) {
        Element* b = p.button(i);
        EXPECT_TRUE(approxEqual(b->localPosition(), {xs[i % 4], ys[i / 4], 0}, 1e-3f)) << i;
        EXPECT_NEAR(b->rect().width, 198, 1e-3f);
        EXPECT_NEAR(b->rect().height, 198, 1e-3f);
        EXPECT_EQ(b->findComponent<Image>()->sprite, p.sprites[static_cast<size_t>(i)]);
        EXPECT_EQ(b->findComponent<ClickMessenger>()->index, i);
        EXPECT_TRUE(b->activeInHierarchy());
    }
    EXPECT_NEAR(p.button(9)->localPosition().x, -90, 1e-3f) << "the last row holds two";
}

TEST(StaticImageSelector, ATapRecordsTheChoiceShowsAndTellsThenPutsThePickerAway) {
    Picker p;
    ASSERT_TRUE(p.h.tap(*p.button(5)));
    EXPECT_TRUE(p.h.logged("TAPPED: 5"));
    // The choice is kept in a static member, so it outlives this picker and is still set when a
    // later test begins.
    EXPECT_EQ(StaticImageSelector::lastSelectedSprite, p.sprites[5]);
    EXPECT_TRUE(p.preview->activeSelf());
    EXPECT_EQ(p.page->findComponent<Notified>()->count, 1);
    EXPECT_FALSE(p.selector->activeSelf());
    // The preference is 1 although picture 5 was tapped: it does not hold the index, and the
    // picture itself is read from lastSelectedSprite.
    EXPECT_EQ(p.h.prefs().GetInt("picked_avatar"), 1);
    EXPECT_GE(p.h.prefs().saveCount(), 1);
}

TEST(StaticImageSelector, WithNothingToShowNoOneIsTold) {
    Picker p(3, 4, false);
    // Clicked is called directly, without a tap. The choice must still be recorded and the picker
    // put away when there is no preview or page to act on.
    p.picker->Clicked(2);
    EXPECT_EQ(p.page->findComponent<Notified>()->count, 0);
    EXPECT_EQ(StaticImageSelector::lastSelectedSprite, p.sprites[2]);
    EXPECT_FALSE(p.selector->activeSelf());
}

// A single column has no gaps between pictures, so dividing the span by the gaps would divide by
// zero. The step is then the full 540, and the third picture lies at 380 - 1080 = -700. A row
// width of zero builds no buttons and logs the reason.
TEST(StaticImageSelector, OddRowWidthsBuildWithoutDividingByZero) {
    Picker one(3, 1);
    ASSERT_EQ(one.picker->buttons().size(), 3u);
    EXPECT_TRUE(approxEqual(one.button(2)->localPosition(), {-270, 380 - 2 * 540, 0}, 1e-3f));

    Picker none(3, 0);
    EXPECT_TRUE(none.picker->buttons().empty());
    EXPECT_TRUE(none.h.logged("needs at least one sprite per row"));
}

// ---- StatusCircle -------------------------------------------------------------------------------

TEST(StatusCircle, TintsItsCircleForEachState) {
    Harness h;
    Element* lamp = Element::create("lamp", fullScreen());
    auto* image = lamp->addComponent<Image>();
    auto* circle =
        lamp->addComponent<StatusCircle>([&](StatusCircle& s) { s.whiteCircle = image; });
    h.runFrames(1);
    EXPECT_EQ(image->color, Color::clear()) << "off at the start";
    // Pointers to the setters let one loop run through the states in turn on the same lamp, so
    // each colour must fully replace the one before, alpha included.
    struct Case {
        void (StatusCircle::*set)();
        Color color;
    };
    const Case cases[] = {{&StatusCircle::SetGray, {1, 1, 1, 0.4f}},
                          {&StatusCircle::SetRed, {1, 0, 0, 0.66f}},
                          {&StatusCircle::SetGreen, {0, 1, 0, 0.5f}},
                          {&StatusCircle::SetBlack, Color::clear()}};
    for (const Case& c : cases) {
        (circle->*c.set)();
        EXPECT_EQ(image->color, c.color);
    }
}

// ---- RotationLoop -------------------------------------------------------------------------------

TEST(RotationLoop, StepsClockwiseEveryFewFramesAndWrapsAt360) {
    Harness h;
    Element* spinner = Element::create("spinner");
    spinner->addComponent<RotationLoop>([](RotationLoop& r) {
        r.loopAmount = 90;
        r.frameDelay = 3;
    });
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        h.runFrames(1);
        seen.push_back(spinner->localEulerAngles().z);
    }
    // A step comes on every third frame, so the first two still read 0. Turning clockwise lowers
    // the angle: 0 - 90 wraps to 270, and the fourth step, from 90, reads 360 rather than 0. The
    // comparison is exact, which suits these whole-number angles.
    EXPECT_EQ(seen, (std::vector<float>{0, 0, 270, 270, 270, 180, 180, 180, 90, 90, 90, 360}));
}

// ---- WaitIndicator ------------------------------------------------------------------------------

TEST(WaitIndicator, ShowsWhileAnyoneWaitsAndNeverCountsBelowZero) {
    Harness h;
    Element* spinner = Element::create("spinner");
    auto* wait = spinner->addComponent<WaitIndicator>();
    spinner->setActive(false);

    wait->RemoveWaiter();
    EXPECT_EQ(wait->numWaiting(), 0);
    EXPECT_FALSE(spinner->activeSelf());

    wait->AddWaiter();
    wait->AddWaiter();
    EXPECT_TRUE(spinner->activeSelf());
    wait->RemoveWaiter();
    EXPECT_TRUE(spinner->activeSelf()) << "one request still pending";
    wait->RemoveWaiter();
    // Two waiters and three removals: the last finds the count at 0 and must leave it there. If it
    // went to -1, the next waiter would only bring it back to 0 and the spinner would stay hidden.
    wait->RemoveWaiter();
    EXPECT_EQ(wait->numWaiting(), 0);
    EXPECT_FALSE(spinner->activeSelf());

    wait->AddWaiter();
    EXPECT_EQ(wait->numWaiting(), 1) << "the extra removal was not banked";
    EXPECT_TRUE(spinner->activeSelf());
}

// ---- visibility switches ------------------------------------------------------------------------

namespace {
// Counts the updates its element receives, which shows whether the element was still active when a
// frame's updates ran.
struct Counter : Component {
    int updates = 0;
    void update() override { ++updates; }
};
} // namespace

TEST(HideOnStart, HidesAfterTheFirstFramesUpdatesAndOnlyOnce) {
    Harness h;
    Element* panel = Element::create("panel");
    auto* counter = panel->addComponent<Counter>();
    panel->addComponent<HideOnStart>();
    h.runFrames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(counter->updates, 1) << "laid out once before hiding";
    // Showing the panel again must not set the hiding off a second time, or a panel opened later
    // by the game would vanish at once.
    panel->setActive(true);
    h.runFrames(3);
    EXPECT_TRUE(panel->activeSelf());
}

TEST(ActivateOnAwake, ShowsItsTargetWhenCreated) {
    Harness h;
    Element* hidden = Element::create("hidden");
    hidden->setActive(false);
    // No frame is run before the check, so the target has to appear during addComponent itself.
    // That works only if the setup function names the target before the component wakes.
    Element::create("opener")->addComponent<ActivateOnAwake>(
        [&](ActivateOnAwake& a) { a.objectToActivate = hidden; });
    EXPECT_TRUE(hidden->activeSelf());
}

TEST(DisableIfNotApp, KeepsItsElementOnlyInTheNamedApp) {
    for (const auto& [id, keeps] :
         {std::pair{"org.marrowby.holdem", true}, std::pair{"org.marrowby.tournament", false}}) {
        // Plain copies: clang before 16 cannot capture a structured binding in a lambda.
        const char* required = id;
        const bool kept = keeps;
        Harness h;
        Element* banner = Element::create("banner");
        banner->addComponent<DisableIfNotApp>(
            [&](DisableIfNotApp& d) { d.requiredAppID = required; });
        EXPECT_TRUE(banner->activeSelf()) << "nothing before the first frame";
        h.runFrames(1);
        EXPECT_EQ(banner->activeSelf(), kept) << required;
    }
}

// ---- BackgroundIdler ----------------------------------------------------------------------------

TEST(BackgroundIdler, SixtyInFrontFiveBehindAndOneIdlerForTheRun) {
    Harness h;
    auto scene = [] {
        Element* canvas = fullScreen();
        Element::create("idler", canvas)->addComponent<BackgroundIdler>();
    };
    h.loadScene("Lobby", scene);
    h.runFrames(1);
    BackgroundIdler* first = BackgroundIdler::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(h.engine().targetFrameRate(), 60);
    EXPECT_TRUE(h.logged("FRAME RATE: 60"));
    // The idler has to leave the canvas, because a child would be destroyed together with the
    // scene it sits in.
    EXPECT_EQ(first->element()->parent(), nullptr) << "kept apart from the scene's tree";

    h.engine().setFocus(false);
    EXPECT_EQ(h.engine().targetFrameRate(), 5);
    EXPECT_TRUE(h.logged("FRAME RATE: 5"));
    h.engine().setFocus(true);
    EXPECT_EQ(h.engine().targetFrameRate(), 60);

    // The Ref turns false if the idler is destroyed, which the raw pointer could not show. The
    // second load runs the same scene function, so it creates another idler beside the kept one.
    Ref<BackgroundIdler> kept = first;
    h.loadScene("Options", scene);
    h.runFrames(2);
    EXPECT_TRUE(kept) << "survives the scene load";
    EXPECT_EQ(BackgroundIdler::instance(), first);
    // Regaining focus above restored 60 without a new line, so the single line is from the first
    // idler's start; a second would mean the new idler had started too.
    EXPECT_EQ(h.countLogged("FRAME RATE: 60"), 1) << "the second scene's idler stays inert";
    h.engine().setFocus(false);
    // One loss came before the second scene and one after it, which makes two lines in all; a
    // second idler that also listened would make it three.
    EXPECT_EQ(h.countLogged("FRAME RATE: 5"), 2) << "one line per focus loss, not one per idler";
}

// ---- FPSPanel -----------------------------------------------------------------------------------

TEST(FPSPanel, ShowsTheRateInDebugBuildsAndGoesAwayInOthers) {
    for (bool debug : {true, false}) {
        Harness h;
        h.device().debugBuild = debug;
        Element* panel = Element::create("fps");
        auto* label = panel->addComponent<Label>();
        Ref<FPSPanel> fps = panel->addComponent<FPSPanel>();
        // In a release build the whole element is destroyed, not just hidden, so the raw panel and
        // label pointers must not be used afterwards. The Ref reports the removal, and the loop
        // then moves on.
        Ref<Element> kept = panel;
        h.runFrames(1);
        if (!debug) {
            EXPECT_FALSE(kept) << "removed";
            continue;
        }
        // The scale follows the harness's screen height of 960: 960 / 35 / 28 is about 0.98, the
        // same on both axes so that the text keeps its proportions.
        EXPECT_NEAR(panel->localScale().x, 960.0f / 35 / 28, 1e-5f);
        EXPECT_NEAR(panel->localScale().y, 960.0f / 35 / 28, 1e-5f);
        // The rate is checked only after 40 more frames, which gives the readout time to measure
        // and refresh its text.
        h.runFrames(40);
        EXPECT_NEAR(fps->shownRate(), 60, 0.5f);
        EXPECT_EQ(label->text, u"FPS: 60");
    }
}
