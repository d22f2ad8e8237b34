// One frame of a table-sized scene: a few hundred interface and world elements with their
// components, three dozen elements moving every frame (standing in for queued animation steps),
// and a few dozen routines waiting on timers.
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace marrowby;

namespace {
// Moves its element along a small circle and fades its picture, as a running step would.
struct Mover : Component {
    float phase = 0;
    void update() override {
        phase += Engine::current().deltaTime();
        element()->setLocalPosition({std::cos(phase) * 40, std::sin(phase) * 40, -1});
        if (auto* s = element()->findComponent<WorldSprite>())
            s->color.a = 0.5f + 0.5f * std::sin(phase);
    }
};

// Reads its rectangle every frame, as layout components do.
struct Sizer : Component {
    float seen = 0;
    void lateUpdate() override { seen += element()->worldRect().width; }
};

struct Ticker : Component {
    int ticks = 0;
    Routine tick() {
        for (;;) {
            co_await Wait(0.25f);
            ++ticks;
        }
    }
    void start() override { startRoutine(tick()); }
};

void buildTable() {
    Element* canvas = Element::create("Canvas");
    canvas->setAnchors({0, 0}, {1, 1});
    canvas->setSizeDelta({0, 0});
    for (int seat = 0; seat < 6; ++seat) {
        Element* panel = Element::create("Seat" + std::to_string(seat), canvas);
        panel->setAnchors({0.1f * static_cast<float>(seat), 0.2f},
                          {0.1f * static_cast<float>(seat) + 0.15f, 0.3f});
        panel->setSizeDelta({0, 0});
        panel->addComponent<Image>();
        for (int i = 0; i < 8; ++i) {
            Element* row = Element::create("Row", panel);
            row->setAnchors({0, 0.1f * static_cast<float>(i)},
                            {1, 0.1f * static_cast<float>(i) + 0.1f});
            row->setSizeDelta({-4, -2});
            row->addComponent<Label>([](Label& l) { l.text = u"1,250"; });
            row->addComponent<Sizer>();
        }
    }
    Element* world = Element::create("Table");
    for (int stack = 0; stack < 12; ++stack) {
        Element* s = Element::create("Stack", world);
        s->setLocalPosition({static_cast<float>(stack) - 6, 0, 0});
        for (int chip = 0; chip < 15; ++chip) {
            Element* c = Element::create(std::to_string(chip % 4), s);
            c->setLocalPosition(
                {0, 0.05f * static_cast<float>(chip), -0.01f * static_cast<float>(chip)});
            c->addComponent<WorldSprite>();
            if (chip % 5 == 0)
                c->addComponent<Mover>([&](Mover& m) { m.phase = static_cast<float>(chip); });
        }
    }
    for (int i = 0; i < 40; ++i) Element::create("Timer", world)->addComponent<Ticker>();
}
} // namespace

static void BM_TableFrame(benchmark::State& state) {
    Harness h;
    h.loadScene("Table", buildTable);
    h.runFrames(2);
    int elements = 0;
    auto count = [&](auto& self, Element* e) -> void {
        ++elements;
        for (Element* c : e->children()) self(self, c);
    };
    for (Element* r : h.engine().roots()) count(count, r);
    for (auto _ : state) h.engine().runFrame();
    state.counters["elements"] = elements;
    state.counters["components"] = h.engine().componentCount();
    state.counters["routines"] = h.engine().routines().count();
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
