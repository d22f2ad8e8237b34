// The emoji panel's grid while it scrolls: the panel built beside the keyboard, as the game
// builds it, on the catalogue, code-point map and atlas index this build made (beside the
// executable in assets/), showing its largest category. Each iteration moves the content one
// step further sideways (bouncing between the ends) and then:
//   EmojiGridScrollerMoved  the scroller's own step: cells added at the ends, cells recycled
//   EmojiGridFrame          one whole headless frame, the scroll view hearing the move
//
//   bench_emojigrid --benchmark_filter=EmojiGrid
#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/headless/Harness.h"
#include "text/EmojiKeyboard.h"
#include "text/EmojiScrollerContent.h"
#include "text/Keyboard.h"
#include "text/KeyboardBuilder.h"
#include "ui/CustomScroller.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace marrowby;

namespace {

struct Grid {
    std::unique_ptr<Harness> h;
    EmojiKeyboard* panel = nullptr;
    CustomScroller* scroller = nullptr;
    ScrollView* view = nullptr;
    int cells = 0;
    float cellWidth = 0;
    float x = 0;
    float step = 0;

    bool open() {
        Harness::Options o;
        o.assets = std::filesystem::canonical("/proc/self/exe").parent_path() / "assets";
        h = std::make_unique<Harness>(o);
        Element* canvas = Element::create("canvas");
        canvas->setAnchors({0, 0}, {1, 1});
        canvas->setSizeDelta({0, 0});
        Keyboard* keyboard = KeyboardBuilder::Build(canvas).keyboard;
        panel = keyboard ? keyboard->emojiKeyboard.get() : nullptr;
        if (!panel) return false;
        h->runFrames(2);
        panel->element()->setActive(true);
        // The largest category.
        int best = 1;
        for (const auto& [c, entries] : panel->emojis)
            if (entries.size() > panel->EmojisForCat(best - 1).size()) best = c + 1;
        panel->CatClicked(best);
        h->runFrames(2);
        EmojiScrollerContent* grid = panel->emojiScrollerContent.get();
        if (!grid) return false;
        scroller = grid->element()->findComponent<CustomScroller>();
        view = grid->element()->findComponent<ScrollView>();
        cells = grid->ReturnNumberOfCells();
        cellWidth = grid->ReturnSizeForCell(0);
        // A brisk fling: a third of a column a frame.
        step = -cellWidth / 3;
        return scroller && view && cells > 16;
    }

    // The next content position.
    float next() {
        x += step;
        const float end = -(static_cast<float>(cells) - 8) * cellWidth;
        if (x < end || x > 0) {
            step = -step;
            x += 2 * step;
        }
        return x;
    }
};

void EmojiGridScrollerMoved(benchmark::State& state) {
    Grid g;
    if (!g.open()) {
        state.SkipWithError("no emoji catalogue: build the marrowby_emoji_atlas target");
        return;
    }
    for (auto _ : state) {
        g.scroller->scrollContent->setAnchoredPosition({g.next(), 0});
        g.scroller->ScrollerMoved();
        benchmark::DoNotOptimize(g.scroller->currentCells.size());
    }
    state.counters["cells"] = g.cells;
    state.counters["live"] = static_cast<double>(g.scroller->currentCells.size());
}
BENCHMARK(EmojiGridScrollerMoved)->Unit(benchmark::kMicrosecond);

void EmojiGridFrame(benchmark::State& state) {
    Grid g;
    if (!g.open()) {
        state.SkipWithError("no emoji catalogue: build the marrowby_emoji_atlas target");
        return;
    }
    for (auto _ : state) {
        g.view->setContentPosition({g.next(), 0});
        g.h->runFrames(1);
    }
    state.counters["cells"] = g.cells;
    state.counters["live"] = static_cast<double>(g.scroller->currentCells.size());
    // Where the scrolling got to: the first live cell's number.
    const auto& first = g.scroller->currentCells;
    state.counters["first"] =
        first.empty() || !first.front() ? -1 : std::stod(first.front()->name());
}
BENCHMARK(EmojiGridFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
