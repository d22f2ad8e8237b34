// The Scroller page as a player uses it: both lists open part way along, a drag that starts on
// a row scrolls the list and brings in the rows below from recycled cells, and the strip's
// tiles beyond its viewport take no taps.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "platform/core/Element.h"
#include "platform/core/EventSystem.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"
#include "ui/CustomScroller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace marrowby {
namespace {

std::set<std::string> liveNames(const CustomScroller& s) {
    std::set<std::string> out;
    for (const auto& r : s.currentCells) out.insert(r->name());
    return out;
}

} // namespace

TEST(ScrollerScene, AListDraggedFromARowScrollsAndRecyclesItsRows) {
    Harness::Options o;
    o.assets = MARROWBY_ASSETS_DIR;
    Harness h(o);
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    StartGame();
    h.runFrames(1);
    SceneStack::PushScene(SCROLLER_SCENE);
    h.runFrames(5);

    Element* list = h.engine().findElement("List");
    Element* strip = h.engine().findElement("Strip");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(strip, nullptr);
    auto* scroller = list->findComponent<CustomScroller>();
    auto* view = list->findComponent<ScrollView>();
    EXPECT_FLOAT_EQ(view->contentPosition().y, 150) << "opened part way down";
    EXPECT_EQ(liveNames(*scroller), (std::set<std::string>{"2", "3", "4", "5", "6", "7"}));

    // A drag up from a row's middle scrolls by the finger's way (in reference units), and the
    // list lets go into a coast that ends.
    const Element* row = scroller->currentCells[1].get();
    const Vec2 middle = row->rect().center();
    EXPECT_TRUE(h.drag(*row, middle, middle + Vec2{0, 200}, 8));
    EXPECT_GT(view->contentPosition().y, 340);
    h.runFrames(240);
    EXPECT_EQ(view->velocity(), (Vec2{}));
    const float y = view->contentPosition().y;
    const int first = static_cast<int>((y - 1) / 65); // rows of 64 and a divider
    EXPECT_EQ(*liveNames(*scroller).begin(), std::to_string(first));
    EXPECT_LE(scroller->scrollContent->childCount(), 9) << "only the rows in view and a few free";

    // Left of the strip's viewport lies a clipped column: a press there reaches the page, not
    // the tile.
    const Rect r = strip->worldRect();
    Element* hit = h.engine().events().hitTest({r.xMin() + 2, r.yMax() - 30});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isChildOf(strip)) << "inside the viewport the tile is hit";
    hit = h.engine().events().hitTest({r.xMin() - 2, r.yMax() - 30});
    EXPECT_TRUE(hit == nullptr || !hit->isChildOf(strip)) << hit->name();
}

} // namespace marrowby
