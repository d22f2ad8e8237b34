// The lobby, the menu and the options page on a reference phone, a tall phone with a notch
// and a home bar, a phone with rounded sides, and a tablet: every button lies inside the safe
// area, no two buttons overlap, every text shown lies inside the safe area and fits its box
// (none wraps or is cut off), and each button keeps the shape it has on the reference screen.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Settings.h"
#include "platform/core/TextLayout.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"

#include <gtest/gtest.h>

#include <map>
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
    {"reference 640 x 960", 640, 960, {0, 0, 640, 960}},
    {"phone 540 x 960", 540, 960, {0, 0, 540, 960}},
    {"tall phone 1080 x 2340", 1080, 2340, {0, 102, 1080, 2106}},
    {"tall phone, rounded sides", 1080, 2340, {36, 0, 1008, 2340}},
    {"tablet 1536 x 2048", 1536, 2048, {0, 40, 1536, 1968}},
};

const char* const SCENES[] = {LOBBY_SCENE, "Menu", "Options"};

struct Found {
    std::string name;
    Rect rect;
    // Inside the page's body, which keeps its proportions (the title bar stretches instead).
    bool inBody = false;
    // For a text: it fits its rectangle on as many lines as it has, none cut off.
    bool fits = true;
};

bool tappable(const Element& e) {
    const Graphic* g = e.findComponent<Graphic>();
    if (!g || !g->raycastTarget) return false;
    if (e.findComponent<PointerClickHandler>()) return true;
    const EventTrigger* t = e.findComponent<EventTrigger>();
    return t && t->has(PointerEventKind::Click);
}

// Whether the label's text fits its rectangle: as wide as its widest line allows without
// wrapping a single-line text, and no taller than the rectangle.
bool fits(const Label& l, const Rect& r) {
    TextRequest req;
    req.text = l.text;
    req.font = l.font;
    req.size = l.fontSize;
    req.wrap = l.wrap;
    req.width = r.width;
    req.height = r.height;
    const TextLayoutResult res = Engine::current().textLayout().layout(req);
    const bool oneLine = l.text.find(u'\n') == std::u16string::npos;
    return res.preferredHeight <= r.height + 0.5f &&
           (!oneLine || res.preferredWidth <= r.width + 0.5f);
}

void collect(const Element& e, std::vector<Found>& buttons, std::vector<Found>& texts,
             bool inBody = false) {
    if (!e.activeInHierarchy()) return;
    if (tappable(e)) buttons.push_back({e.name(), e.worldRect(), inBody});
    if (const Label* l = e.findComponent<Label>(); l && !l->text.empty())
        texts.push_back({e.name(), e.worldRect(), inBody, fits(*l, e.rect())});
    for (const Element* c : e.children()) collect(*c, buttons, texts, inBody || e.name() == "Body");
}

// Loads the scene on a harness of the shape and returns its buttons and texts, leaving out
// the dialog's persistent tree (hidden while no dialog is up).
void layOut(const Shape& s, const char* scene, std::vector<Found>& buttons,
            std::vector<Found>& texts) {
    Harness::Options o;
    o.width = s.w;
    o.height = s.h;
    Harness h(o);
    h.screen().setSafeArea(s.safe);
    h.settings().siblingAppBanner = "org.marrowby.sibling";
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    SceneStack::SwitchToScene(scene);
    h.runFrames(2);
    for (const Element* root : h.engine().roots())
        if (!root->survivesSceneLoads()) collect(*root, buttons, texts);
}

bool inside(const Rect& r, const Rect& area) {
    constexpr float eps = 0.5f;
    return r.xMin() >= area.xMin() - eps && r.yMin() >= area.yMin() - eps &&
           r.xMax() <= area.xMax() + eps && r.yMax() <= area.yMax() + eps;
}

bool overlap(const Rect& a, const Rect& b) {
    constexpr float eps = 0.5f;
    return a.xMin() < b.xMax() - eps && b.xMin() < a.xMax() - eps && a.yMin() < b.yMax() - eps &&
           b.yMin() < a.yMax() - eps;
}

} // namespace

TEST(LobbyScreens, EveryButtonFitsTheSafeAreaWithoutOverlapAndKeepsItsShape) {
    for (const char* scene : SCENES) {
        std::map<std::string, float> referenceAspect;
        for (const Shape& s : SHAPES) {
            SCOPED_TRACE(std::string(scene) + " on " + s.name);
            std::vector<Found> buttons, texts;
            layOut(s, scene, buttons, texts);
            ASSERT_GE(buttons.size(), 4u) << "the page's controls were found";

            for (const Found& b : buttons)
                EXPECT_TRUE(inside(b.rect, s.safe))
                    << "button " << b.name << " leaves the safe area";
            for (const Found& t : texts) {
                EXPECT_TRUE(inside(t.rect, s.safe)) << "text " << t.name << " leaves the safe area";
                EXPECT_TRUE(t.fits) << "text " << t.name << " does not fit its box";
            }
            for (size_t i = 0; i < buttons.size(); ++i)
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect))
                        << buttons[i].name << " overlaps " << buttons[j].name;

            for (const Found& b : buttons) {
                if (!b.inBody) continue;
                const float aspect = b.rect.width / b.rect.height;
                auto [it, first] = referenceAspect.emplace(b.name, aspect);
                if (!first) {
                    EXPECT_NEAR(aspect, it->second, 0.01f * it->second) << b.name;
                }
            }
        }
    }
}

TEST(LobbyScreens, TheExpectedControlsAreOnEachPage) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {LOBBY_SCENE,
         {"Table 0", "Table 1", "Table 2", "Table 3", "Table 4", "Menu", "Options", "Cashier",
          "Rankings", "History", "Banner", "Close"}},
        {"Menu",
         {"Options", "Cashier", "Rankings", "Online Profile", "History", "Rules of the Game",
          "RedCloseBox"}},
        {"Options",
         {"prefs_animation", "prefs_sound", "prefs_blinds", "prefs_opponents", "prefs_turn_ring",
          "prefs_quick_bets", "RedCloseBox"}},
    };
    for (const auto& [scene, names] : expected) {
        std::vector<Found> buttons, texts;
        layOut(SHAPES[0], scene.c_str(), buttons, texts);
        for (const std::string& n : names) {
            bool found = false;
            for (const Found& b : buttons) found = found || b.name == n;
            EXPECT_TRUE(found) << scene << " has " << n;
        }
    }
}
