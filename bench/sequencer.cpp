// One frame of the animation sequencer at table scale: a few hundred chip and card elements,
// a board queue that keeps a few dozen asynchronous moves (with followers and fades) running
// in front of a blocking delay and the end callback that queues the next round, and six seat
// queues stepping through short blocking moves.
#include "anim/CustomAnimator.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace marrowby;

namespace {

struct Scene {
    std::vector<Element*> chips;
    std::vector<Element*> shadows;
    CustomAnimator* board = nullptr;
    std::vector<CustomAnimator*> seats;
    int rounds = 0;
    int moves = 0;

    // Queues one round on the board: `moves` flights, then a delay and the callback that
    // queues the next round, as the hand flow continues from a queue's end callback.
    void queueRound() {
        const float side = (rounds++ % 2 == 0) ? 1.0f : -1.0f;
        for (int i = 0; i < moves; ++i) {
            size_t k = static_cast<size_t>((rounds * moves + i) % static_cast<int>(chips.size()));
            auto step = std::make_shared<CustomAnimation>(chips[k], 0.5f);
            step->position2 = step->position1 + Vec3{side * 3, 1, 0};
            step->alpha1 = 0.3f;
            step->rotation2 = {0, 0, side * 90};
            step->target2 = shadows[k];
            step->async = true;
            board->AddAnimation(step);
        }
        board->AddSound("chips", 2);
        board->AddDelay(0.5f);
        board->AddEndMethod([this](const std::string&) { queueRound(); });
    }

    // A seat's queue: short blocking moves one after another, refilled when it runs dry.
    void queueSeat(size_t seat) {
        CustomAnimator* a = seats[seat];
        for (int i = 0; i < 4; ++i) {
            size_t k = (seat * 37 + static_cast<size_t>(i)) % chips.size();
            auto step = std::make_shared<CustomAnimation>(chips[k], 0.15f);
            step->scale2 = {1.2f, 1.2f, 1};
            a->AddAnimation(step);
        }
        a->AddEndMethod([this, seat](const std::string&) { queueSeat(seat); });
    }
};

Scene* g_scene = nullptr;

void build(int elements, int moves) {
    Scene& s = *g_scene;
    s.moves = moves;
    Element* table = Element::create("Table");
    for (int i = 0; i < elements / 2; ++i) {
        Element* chip = Element::create(std::to_string(i % 4), table);
        chip->setLocalPosition({static_cast<float>(i % 20) * 0.4f - 4,
                                static_cast<float>(i / 20) * 0.3f - 2,
                                -0.01f * static_cast<float>(i)});
        chip->addComponent<WorldSprite>();
        Element* shadow = Element::create("Shadow", table);
        shadow->addComponent<WorldSprite>();
        s.chips.push_back(chip);
        s.shadows.push_back(shadow);
    }
    s.board = Element::create("GameBoard")->addComponent<CustomAnimator>();
    for (int seat = 0; seat < 6; ++seat)
        s.seats.push_back(
            Element::create("Seat" + std::to_string(seat))->addComponent<CustomAnimator>());
    s.queueRound();
    for (size_t seat = 0; seat < s.seats.size(); ++seat) s.queueSeat(seat);
}

} // namespace

static void BM_SequencerFrame(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const int moves = static_cast<int>(state.range(1));
    Harness h;
    Scene scene;
    g_scene = &scene;
    h.loadScene("Table", [&] { build(elements, moves); });
    h.runFrames(5);
    int64_t queued = 0;
    for (auto _ : state) {
        h.engine().runFrame();
        queued += static_cast<int64_t>(scene.board->animations.size());
    }
    state.counters["queued_steps"] =
        benchmark::Counter(static_cast<double>(queued) / static_cast<double>(state.iterations()));
    state.counters["rounds"] = scene.rounds;
    g_scene = nullptr;
}
BENCHMARK(BM_SequencerFrame)->Args({300, 24})->Args({300, 48})->Args({600, 48});

BENCHMARK_MAIN();
