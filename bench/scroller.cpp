// One frame of a recycling scroller while it scrolls: a horizontal grid shaped like the emoji
// panel — about a thousand entries, three to a column, eight columns in view — moved a few
// units every frame as a drag moves it, back and forth across the whole list. Each frame the
// scroll view hears the move, the scroller adds the columns coming in (refilled from the free
// list) and recycles those that left.
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "ui/CustomScroller.h"
#include "ui/CustomScrollerContent.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

using namespace marrowby;

namespace {

constexpr int ENTRIES = 1000;
constexpr int PER_COLUMN = 3;
constexpr float VIEW_WIDTH = 640;
constexpr float VIEW_HEIGHT = 280;
constexpr float COLUMN = VIEW_WIDTH / 8;

// Columns of three glyph labels, kept per cell so that a refill makes no element.
struct GridContent : CustomScrollerContent {
    std::map<Element*, std::vector<Label*>> labels;
    int64_t refills = 0;

    int ReturnNumberOfCells() override { return (ENTRIES + PER_COLUMN - 1) / PER_COLUMN; }
    float ReturnSizeForCell(int) override { return COLUMN; }
    bool HasDivider() override { return false; }
    void CreateContent(Element* cell, int cellNum) override {
        std::vector<Label*>& list = labels[cell];
        for (int n = 0; n < PER_COLUMN; ++n) {
            Element* e = Element::create("emoji", cell);
            e->setAnchors({0.5f, 0}, {0.5f, 0});
            e->setSizeDelta({COLUMN * 0.9f, VIEW_HEIGHT / PER_COLUMN});
            e->setAnchoredPosition(
                {0, VIEW_HEIGHT - (static_cast<float>(n) + 0.55f) * VIEW_HEIGHT / PER_COLUMN});
            list.push_back(e->addComponent<Label>([](Label& l) { l.fontSize = 60; }));
        }
        UpdateContent(cell, cellNum);
    }
    void UpdateContent(Element* cell, int cellNum) override {
        ++refills;
        const std::vector<Label*>& list = labels[cell];
        for (int n = 0; n < PER_COLUMN && n < static_cast<int>(list.size()); ++n) {
            const int entry = cellNum * PER_COLUMN + n;
            list[static_cast<size_t>(n)]->element()->setActive(entry < ENTRIES);
            list[static_cast<size_t>(n)]->text =
                std::u16string(1, static_cast<char16_t>(0xE000 + entry));
        }
    }
};

// Drags the content a few units every frame, turning at each end.
struct Dragger : Component {
    ScrollView* view = nullptr;
    float step = 23; // units a frame
    void update() override {
        Vec2 p = view->contentPosition();
        const float end = -(COLUMN * ((ENTRIES + PER_COLUMN - 1) / PER_COLUMN) - VIEW_WIDTH);
        if (p.x - step < end || p.x - step > 0) step = -step;
        view->setContentPosition({p.x - step, p.y});
    }
};

float dragStep = 23;

void buildGrid() {
    Element* canvas = Element::create("Canvas");
    canvas->setAnchors({0, 0}, {1, 1});
    canvas->setSizeDelta({0, 0});
    Element* viewport = Element::create("Grid", canvas);
    viewport->setAnchors({0, 0}, {0, 0});
    viewport->setPivot({0, 0});
    viewport->setSizeDelta({VIEW_WIDTH, VIEW_HEIGHT});
    viewport->setAnchoredPosition({0, 100});
    Element* content = Element::create("Content", viewport);
    content->setPivot({0, 0.5f}); // its anchored x is then its left edge's
    auto* view = viewport->addComponent<ScrollView>([&](ScrollView& s) {
        s.content = content;
        s.vertical = false;
        s.inertia = false;
        s.overscroll = ScrollView::Overscroll::Clamped;
    });
    viewport->addComponent<GridContent>();
    auto* scroller = viewport->addComponent<CustomScroller>([&](CustomScroller& s) {
        s.scrollContent = content;
        s.scrollsHorizontally = true;
    });
    scroller->BindToScrollView();
    scroller->RefreshScrollerContent();
    Element::create("Finger")->addComponent<Dragger>([&](Dragger& d) {
        d.view = view;
        d.step = dragStep;
    });
}

} // namespace

// The argument is the distance the content moves each frame: 23 units as a steady drag (not a
// divisor of the column width, so columns come in on varying frames), 200 as a hard fling.
static void BM_EmojiGridScrollFrame(benchmark::State& state) {
    dragStep = static_cast<float>(state.range(0));
    Harness h;
    h.loadScene("Grid", buildGrid);
    h.runFrames(60); // the first columns exist and a few have been recycled
    auto* grid = h.engine().findElement("Grid")->findComponent<GridContent>();
    const int64_t refillsBefore = grid->refills;
    for (auto _ : state) h.engine().runFrame();
    auto* scroller = h.engine().findElement("Grid")->findComponent<CustomScroller>();
    state.counters["refillsPerFrame"] = static_cast<double>(grid->refills - refillsBefore) /
                                        static_cast<double>(state.iterations());
    state.counters["live"] = static_cast<double>(scroller->currentCells.size());
    state.counters["free"] = static_cast<double>(scroller->freeCells.size());
    state.counters["cellElements"] = h.engine().findElement("Content")->childCount();
}
BENCHMARK(BM_EmojiGridScrollFrame)->Arg(23)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
