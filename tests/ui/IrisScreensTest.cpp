// The dialog on phones, tablets, wide and landscape windows: the panel keeps the size the pages
// have there (the whole 640 x 960 reference on screen), lies with its buttons and close box
// inside the safe area, and its close box closes it; a panel too tall for the screen is shown
// smaller, and a window that changes shape under an open dialog takes it along.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"
#include "ui/Iris.h"
#include "ui/IrisPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

struct Shape {
    const char* name;
    int w, h;
    Rect safe;
};

const Shape SHAPES[] = {
    {"phone 540 x 960", 540, 960, {0, 0, 540, 960}},
    {"tall phone with a notch 1080 x 2340", 1080, 2340, {0, 102, 1080, 2106}},
    {"tablet 1536 x 2048", 1536, 2048, {0, 40, 1536, 1968}},
    {"wide 1920 x 1080", 1920, 1080, {0, 0, 1920, 1080}},
    {"landscape 960 x 640", 960, 640, {0, 0, 960, 640}},
};

struct Dialog {
    const char* name;
    // Opens the dialog in the menu.
    std::function<void(Harness&)> open;
};

const Dialog DIALOGS[] = {
    {"the rules",
     [](Harness& h) {
         Element* rules = h.engine().findElement("Rules of the Game");
         ASSERT_NE(rules, nullptr);
         ASSERT_TRUE(h.tap(*rules));
     }},
    {"a choice of three",
     [](Harness&) {
         Iris::SetMessageWithoutTitle("Do you love the game?");
         for (const char* choice : {"Not Sure Yet", "Not Really", "Yes!"})
             Iris::AddButton(choice, nullptr);
         Iris::Show();
     }},
    {"the login prompt",
     [](Harness&) { Iris::ShowLogin([](const std::string&, const std::string&) {}); }},
};

bool inside(const Rect& r, const Rect& area) {
    constexpr float eps = 0.5f;
    return r.xMin() >= area.xMin() - eps && r.yMin() >= area.yMin() - eps &&
           r.xMax() <= area.xMax() + eps && r.yMax() <= area.yMax() + eps;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + ") - (" +
           std::to_string(r.xMax()) + ", " + std::to_string(r.yMax()) + ")";
}

// The game's menu on a harness of the shape, with the dialog of its scene at hand.
struct Menu {
    explicit Menu(const Shape& s) : h(options(s)) {
        h.screen().setSafeArea(s.safe);
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
        SceneStack::SwitchToScene("Menu");
        h.runFrames(2);
        d = Iris::singleton.get();
    }
    static Harness::Options options(const Shape& s) {
        Harness::Options o;
        o.width = s.w;
        o.height = s.h;
        return o;
    }
    bool up() const { return d->element()->activeSelf(); }
    // What is shown of the panel and of each of its controls, all inside the area.
    void expectInside(const Rect& area) const {
        EXPECT_TRUE(inside(d->body->worldRect(), area)) << describe(d->body->worldRect());
        EXPECT_TRUE(inside(d->closebox->worldRect(), area)) << describe(d->closebox->worldRect());
        for (const Ref<Element>& b : d->buttons) {
            if (b->activeSelf()) {
                EXPECT_TRUE(inside(b->worldRect(), area)) << b->name() << describe(b->worldRect());
            }
        }
    }

    Harness h;
    Iris* d = nullptr;
};

} // namespace

TEST(IrisOnEveryScreen, EachDialogHasThePagesScaleAndStaysInsideTheSafeArea) {
    for (const Shape& s : SHAPES) {
        for (const Dialog& dialog : DIALOGS) {
            SCOPED_TRACE(std::string(s.name) + ", " + dialog.name);
            Menu menu(s);
            ASSERT_NE(menu.d, nullptr);
            dialog.open(menu.h);
            menu.h.runFrames(2);
            ASSERT_TRUE(menu.up());

            // As big as the page's content: the reference fits the screen exactly once.
            const float pageScale = std::min(s.w / 640.0f, s.h / 960.0f);
            EXPECT_NEAR(menu.d->body->worldRect().width, IrisPanel::BODY_WIDTH * pageScale, 0.5f);
            menu.expectInside(s.safe);

            ASSERT_TRUE(menu.h.tap(*menu.d->closebox)) << "the close box is covered";
            EXPECT_FALSE(menu.up());
        }
    }
}

TEST(IrisOnEveryScreen, APanelTallerThanTheScreenIsShownSmallerWithItsCloseBoxInReach) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "Line " + std::to_string(i) + "\n";
    Menu menu(SHAPES[4]); // landscape: 960 reference units high
    Iris::SetMessageWithoutTitle(longText);
    Iris::AddButton("OK", nullptr);
    Iris::Show();
    menu.h.runFrames(2);
    ASSERT_GT(menu.d->body->sizeDelta().y, 960) << "the text should need more than the screen";
    EXPECT_LT(menu.d->body->localScale().x, 1);
    menu.expectInside(SHAPES[4].safe);
    EXPECT_TRUE(menu.h.tap(*menu.d->closebox));
    EXPECT_FALSE(menu.up());

    // The next, short dialog is full size again.
    Iris::ShowMessageWithoutTitle("Short");
    menu.h.runFrames(1);
    EXPECT_EQ(menu.d->body->localScale().x, 1);
}

TEST(IrisOnEveryScreen, AWindowThatChangesShapeUnderAnOpenDialogTakesItAlong) {
    Menu menu(SHAPES[0]);
    Element* rules = menu.h.engine().findElement("Rules of the Game");
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(menu.h.tap(*rules));
    menu.h.runFrames(1);
    for (const Shape* s : {&SHAPES[3], &SHAPES[4], &SHAPES[0]}) {
        SCOPED_TRACE(s->name);
        menu.h.screen().setSize(s->w, s->h);
        menu.h.screen().setSafeArea(s->safe);
        menu.h.runFrames(1);
        const float pageScale = std::min(s->w / 640.0f, s->h / 960.0f);
        EXPECT_NEAR(menu.d->body->worldRect().width, IrisPanel::BODY_WIDTH * pageScale, 0.5f);
        menu.expectInside(s->safe);
    }
    EXPECT_TRUE(menu.h.tap(*menu.d->closebox));
    EXPECT_FALSE(menu.up());
}
