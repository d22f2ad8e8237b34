// The recycling scroller over the default provider (cells of 100, 50, 100, … with dividers) in a
// 250-unit viewport: the content's length, the first cells, recycling both ways through the
// free list, explicit cells, an empty provider, a refresh and a reset, the horizontal layout,
// and the diagnostic lines. The content is moved as the scroll view would move it, and the
// scroller hears of it through its binding to the view.
#include "ui/CustomScroller.h"
#include "ui/CustomScrollerContent.h"

#include "platform/core/EventTrigger.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace marrowby;

namespace {

// The default content, noting which cells it fills and how.
struct RecordingContent : CustomScrollerContent {
    std::vector<int> created, updated;
    int cells = 10;
    int ReturnNumberOfCells() override { return cells; }
    void CreateContent(Element* cell, int cellNum) override {
        created.push_back(cellNum);
        CustomScrollerContent::CreateContent(cell, cellNum);
    }
    void UpdateContent(Element* cell, int cellNum) override {
        updated.push_back(cellNum);
        CustomScrollerContent::UpdateContent(cell, cellNum);
    }
};

struct Fixture {
    Harness h;
    Element* viewport;
    Element* content;
    ScrollView* view;
    RecordingContent* provider;
    CustomScroller* scroller;

    explicit Fixture(bool horizontal = false, int cells = 10, bool debug = false) {
        Element* canvas = Element::create("canvas");
        canvas->setAnchors({0, 0}, {1, 1});
        canvas->setSizeDelta({0, 0});
        // A 250 × 250 viewport at (100, 100) on the screen.
        viewport = Element::create("viewport", canvas);
        viewport->setAnchors({0, 0}, {0, 0});
        viewport->setPivot({0, 0});
        viewport->setSizeDelta({250, 250});
        viewport->setAnchoredPosition({100, 100});
        content = Element::create("content", viewport);
        content->setAnchors({0, 1}, {1, 1}); // a vertical list's content hangs from the top
        content->setPivot({0, 1});
        content->setSizeDelta({0, 0});
        view = viewport->addComponent<ScrollView>([&](ScrollView& s) {
            s.horizontal = horizontal;
            s.vertical = !horizontal;
            s.inertia = false;
            s.overscroll = ScrollView::Overscroll::Clamped;
        });
        provider =
            viewport->addComponent<RecordingContent>([&](RecordingContent& c) { c.cells = cells; });
        scroller = viewport->addComponent<CustomScroller>([&](CustomScroller& s) {
            s.scrollContent = content;
            s.scrollsHorizontally = horizontal;
            s.debug = debug;
        });
        EXPECT_TRUE(scroller->BindToScrollView());
        scroller->RefreshScrollerContent();
        h.runFrames(1);
    }

    // Scrolls by `by` toward the end of the list (down, or left for a horizontal one).
    void scrollBy(float by) {
        Vec2 p = view->contentPosition();
        if (scroller->scrollsHorizontally)
            p.x -= by;
        else
            p.y += by;
        view->setContentPosition(p);
        h.runFrames(1);
    }

    // Live cells in order: their numbers and offsets along the scroll axis.
    std::vector<int> live() const {
        std::vector<int> out;
        for (const auto& r : scroller->currentCells) out.push_back(std::stoi(r->name()));
        return out;
    }
    std::vector<float> offsets() const {
        std::vector<float> out;
        for (const auto& r : scroller->currentCells)
            out.push_back(scroller->scrollsHorizontally ? r->anchoredPosition().x
                                                        : -r->anchoredPosition().y);
        return out;
    }
    std::u16string textOf(int cellNum) const {
        for (const auto& r : scroller->currentCells)
            if (r->name() == std::to_string(cellNum))
                return r->findComponentInChildren<Label>()->text;
        return u"(not live)";
    }
};

} // namespace

TEST(CustomScroller, TheDefaultListIs960LongAndShowsItsFirstThreeCells) {
    Fixture f;
    EXPECT_EQ(f.scroller->numCells, 10);
    EXPECT_FLOAT_EQ(f.scroller->totalSize, 960); // 10 × 100 − 50 + 10 dividers
    EXPECT_FLOAT_EQ(f.content->rect().height, 960);
    EXPECT_FLOAT_EQ(f.content->offsetMax().y, 0) << "its top at the viewport's top";
    EXPECT_EQ(f.live(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.offsets(), (std::vector<float>{1, 102, 153}));
    EXPECT_EQ(f.provider->created, (std::vector<int>{0, 1, 2}));
    const Element* cell1 = f.scroller->currentCells[1].get();
    EXPECT_EQ(cell1->parent(), f.content);
    EXPECT_FLOAT_EQ(cell1->rect().height, 50);
    EXPECT_FLOAT_EQ(cell1->rect().width, 250) << "stretched across the content";
    EXPECT_EQ(f.textOf(1), u" 1");
    f.h.runFrames(3);
    EXPECT_EQ(f.content->childCount(), 3) << "nothing more while the list stands still";
}

TEST(CustomScroller, ScrollingRecyclesWhatLeavesAndRefillsFreeCellsForWhatComesIn) {
    Fixture f;
    const Element* firstCell = f.scroller->currentCells[0].get();

    // Down by one cell: cell 0 leaves for the free list, cell 3 comes in below.
    f.scrollBy(101);
    EXPECT_EQ(f.live(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.offsets(), (std::vector<float>{102, 153, 254}));
    ASSERT_EQ(f.scroller->freeCells.size(), 1u);
    EXPECT_EQ(f.scroller->freeCells[0].get(), firstCell);
    EXPECT_FALSE(firstCell->activeSelf());

    // Back to the start: cell 0 above cell 1 at offset 1 again, from the free list, and cell 3
    // recycled.
    f.scrollBy(-101);
    EXPECT_EQ(f.live(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.offsets(), (std::vector<float>{1, 102, 153}));
    EXPECT_EQ(f.provider->updated, (std::vector<int>{0}));
    EXPECT_EQ(f.textOf(0), u" 0");

    // Down again: now cell 3 is a recycled cell, refilled through UpdateContent.
    f.provider->created.clear();
    f.provider->updated.clear();
    f.scrollBy(101);
    EXPECT_EQ(f.live(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.provider->updated, (std::vector<int>{3}));
    EXPECT_TRUE(f.provider->created.empty());
    EXPECT_EQ(f.textOf(3), u" 3");
    EXPECT_EQ(f.content->childCount(), 4) << "no more cell elements than were ever in view";

    // To the end in small steps, as a drag does: the last cells come in, still no new elements
    // beyond one or two more in view at once.
    for (int i = 0; i < 45; ++i) f.scrollBy(15);
    EXPECT_EQ(f.live().back(), 9);
    EXPECT_FLOAT_EQ(f.view->contentPosition().y, 710) << "held at the end";
    EXPECT_LE(f.content->childCount(), 5);
}

TEST(CustomScroller, AJumpFarDownFillsTheViewAndRecyclesEverythingPassed) {
    Fixture f;
    f.scrollBy(500); // offsets 500..750 in view: cells 5 (456..556) to 7 (658..758)
    EXPECT_EQ(f.live(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(f.offsets(), (std::vector<float>{456, 557, 658}));
    for (const auto& r : f.scroller->freeCells) EXPECT_FALSE(r->activeSelf());
}

TEST(CustomScroller, AnExplicitCellShowsItsOwnElementAndNeverGoesToTheFreeList) {
    Fixture f;
    Element* banner = Element::create("banner");
    f.scroller->AddExplicitCell(4, banner);
    f.scrollBy(200); // in view: 200..450, so cells 2, 3 and 4 (355..455)
    EXPECT_EQ(f.live(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(f.scroller->currentCells.back().get(), banner);
    EXPECT_EQ(banner->parent(), f.content);
    EXPECT_EQ(banner->name(), "4");
    EXPECT_FLOAT_EQ(-banner->anchoredPosition().y, 355);
    EXPECT_EQ(std::count(f.provider->created.begin(), f.provider->created.end(), 4), 0);
    EXPECT_EQ(std::count(f.provider->updated.begin(), f.provider->updated.end(), 4), 0);

    f.scrollBy(-200); // it leaves the view
    EXPECT_FALSE(banner->activeSelf());
    for (const auto& r : f.scroller->freeCells) EXPECT_NE(r.get(), banner);
    f.scrollBy(200);
    EXPECT_TRUE(banner->activeSelf()) << "shown again for its number";
    EXPECT_EQ(f.scroller->currentCells.back().get(), banner);

    // A refresh does not hand it to another number either.
    f.scroller->RefreshScrollerContent();
    for (const auto& r : f.scroller->freeCells) EXPECT_NE(r.get(), banner);
}

TEST(CustomScroller, AProviderWithoutCellsLeavesAnEmptyContent) {
    Fixture f(false, 0);
    f.h.runFrames(2);
    EXPECT_EQ(f.scroller->numCells, 0);
    EXPECT_FLOAT_EQ(f.scroller->totalSize, 0);
    EXPECT_FLOAT_EQ(f.content->rect().height, 0);
    f.scroller->ScrollerMoved();
    f.scrollBy(50);
    EXPECT_EQ(f.content->childCount(), 0);
    EXPECT_TRUE(f.scroller->currentCells.empty());
}

TEST(CustomScroller, ARefreshRebuildsFromTheFreeListAndAResetDestroysEveryCell) {
    Fixture f;
    f.provider->cells = 3;
    f.scroller->RefreshScrollerContent();
    EXPECT_TRUE(f.scroller->currentCells.empty());
    EXPECT_EQ(f.scroller->freeCells.size(), 3u);
    EXPECT_FLOAT_EQ(f.scroller->totalSize, 253);
    f.h.runFrames(1);
    EXPECT_EQ(f.live(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.provider->updated, (std::vector<int>{0, 1, 2})) << "refilled, not made again";
    EXPECT_EQ(f.provider->created.size(), 3u);

    // A reset in the middle of a frame: the cells go at the frame's end, their click actions
    // at once, so a tap handled later in the frame finds none.
    Element* cell = f.scroller->currentCells[0].get();
    Ref<Element> cellRef(cell);
    auto* trigger = cell->addComponent<EventTrigger>();
    trigger->add(PointerEventKind::Click, [](const PointerEvent&) {});
    trigger->add(PointerEventKind::Down, [](const PointerEvent&) {});
    Element* banner = Element::create("banner");
    Ref<Element> bannerRef(banner);
    f.scroller->AddExplicitCell(7, banner);
    bool clickLeft = true, downLeft = false;
    struct Resetter : Component {
        CustomScroller* scroller = nullptr;
        EventTrigger* trigger = nullptr;
        bool* clickLeft = nullptr;
        bool* downLeft = nullptr;
        bool done = false;
        void update() override {
            if (std::exchange(done, true)) return;
            scroller->ResetCells();
            *clickLeft = trigger->has(PointerEventKind::Click);
            *downLeft = trigger->has(PointerEventKind::Down);
        }
    };
    Element::create("resetter")->addComponent<Resetter>([&](Resetter& r) {
        r.scroller = f.scroller;
        r.trigger = trigger;
        r.clickLeft = &clickLeft;
        r.downLeft = &downLeft;
    });
    f.h.runFrames(1);
    EXPECT_FALSE(clickLeft);
    EXPECT_TRUE(downLeft) << "only the click actions are taken off";
    EXPECT_TRUE(f.scroller->currentCells.empty());
    EXPECT_TRUE(f.scroller->freeCells.empty());
    EXPECT_TRUE(f.scroller->explicitCells.empty());
    EXPECT_EQ(f.content->childCount(), 0);
    EXPECT_EQ(cellRef.get(), nullptr);
    EXPECT_EQ(bannerRef.get(), nullptr);
}

TEST(CustomScroller, AHorizontalListLaysCellsSideBySideAndScrollsLeftward) {
    Fixture f(true);
    EXPECT_EQ(f.content->anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(f.content->anchorMax(), (Vec2{0, 1}));
    EXPECT_FLOAT_EQ(f.content->rect().width, 960);
    EXPECT_FLOAT_EQ(f.content->rect().height, 250) << "over the viewport's height";
    EXPECT_EQ(f.content->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(f.live(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.offsets(), (std::vector<float>{1, 102, 153}));
    const Element* cell1 = f.scroller->currentCells[1].get();
    EXPECT_FLOAT_EQ(cell1->rect().width, 50);
    EXPECT_FLOAT_EQ(cell1->rect().height, 250);
    EXPECT_FLOAT_EQ(cell1->worldRect().xMin(), 100 + 102);

    f.scrollBy(101);
    EXPECT_EQ(f.live(), (std::vector<int>{1, 2, 3}));
    f.scrollBy(-101);
    EXPECT_EQ(f.live(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.offsets(), (std::vector<float>{1, 102, 153}));
}

TEST(CustomScroller, DebugWritesItsDiagnosticLines) {
    Fixture f(false, 10, true);
    EXPECT_TRUE(f.h.logged("SCROLLER REFRESHING SCROLLER CONTENT"));
    EXPECT_TRUE(f.h.logged("NUMBER OF CELLS: 10"));
    EXPECT_TRUE(f.h.logged("INTIAL SCROLLER CONTENT SIZE: 960"));
    EXPECT_TRUE(f.h.logged("CREATE INITIAL CELLS SIZE: 250"));
    EXPECT_EQ(f.h.countLogged("CREATING CELL: "), 3);
    f.scrollBy(101);
    EXPECT_TRUE(f.h.logged(" ADD CELL BELOW: 2 (2) \t"));
    f.scrollBy(-101);
    EXPECT_TRUE(f.h.logged(" ADD CELL ABOVE: 1\t"));
}

TEST(CustomScroller, WithoutDebugItWritesNothing) {
    Fixture f;
    f.scrollBy(101);
    f.scrollBy(-101);
    EXPECT_FALSE(f.h.logged("ADD CELL"));
    EXPECT_FALSE(f.h.logged("NUMBER OF CELLS"));
}

TEST(CustomScroller, WithoutAProviderOrAScrollViewItSaysSoAndStaysEmpty) {
    Harness h;
    Element* viewport = Element::create("lonely");
    viewport->setSizeDelta({100, 100});
    Element* content = Element::create("content", viewport);
    auto* scroller = viewport->addComponent<CustomScroller>(
        [&](CustomScroller& s) { s.scrollContent = content; });
    EXPECT_FALSE(scroller->BindToScrollView());
    scroller->RefreshScrollerContent();
    h.runFrames(2);
    scroller->ScrollerMoved();
    EXPECT_EQ(content->childCount(), 0);
    EXPECT_TRUE(h.logged("no CustomScrollerContent on 'lonely'"));
    EXPECT_TRUE(h.logged("no ScrollView on 'lonely'"));
}
