// The CPU cost of a frame of the real table scene, headless: frames while cards are dealt
// (the card queue busy) and frames while a pot is paid out (chips flying to the winners), at
// the quick animation the game starts with; and whole hands at instant animation, as the
// autoplay runs them. The hero's seat is played by the HeroBot through the real
// controls; the opponents use their networks.
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/CardAnimator.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/HeroBot.h"
#include "table/Player.h"
#include "table/TableVisit.h"
#include "ui/IrisPanel.h"

#include <benchmark/benchmark.h>

using namespace marrowby;

namespace {

// A lobby page, the game's table scene, and table 2 opened from the lobby with a bot in the
// hero's seat that keeps starting hands and re-opens the table after a visit.
class BenchTable {
public:
    explicit BenchTable(int animation) : h(options()) {
        Log::setSink([](std::string_view) {});
        InstallLayerHooks();
        Scenes& scenes = h.engine().scenes();
        scenes.add("Lobby", [] {
            Element::create("Lobby page");
            IrisPanel::Ensure();
        });
        AddScene(scenes, TableVisit::GAME_BOARD_SCENE, BuildGameBoardScene);
        h.prefs().SetInt("prefs_animation", animation);
        h.prefs().SetInt("prefs_sound", 1);
        h.prefs().SetInt(Player::RAISE_HELP_PREF, 1);
        SceneStack::SwitchToScene("Lobby");
        h.runFrames(1);
    }
    ~BenchTable() { Log::resetSink(); }

    // One frame, opening the table again whenever the lobby is up.
    void frame() {
        if (!GameComponent::singleton) {
            Bankroll::SetBankroll(1000000);
            h.clock().advance(TableVisit::DOUBLE_TAP_MS);
            TableVisit::OpenTable(2);
            h.runFrames(2);
            if (GameComponent::singleton)
                Element::create("Bot")->addComponent<HeroBot>(
                    [this](HeroBot& a) { a.seed = ++visits_; });
        }
        h.clock().advance(1000 / 60);
        h.runFrames(1);
    }

    bool dealing() const {
        CardAnimator* cards = GameBoard::cardAnimator.get();
        return GameComponent::singleton && cards && !cards->animations.empty();
    }
    bool payingOut() const {
        const GameComponent* t = GameComponent::singleton.get();
        if (!t) return false;
        const Game& g = t->game();
        return (g.showdownSeen || g.chipsCollectedForSoloWinner) && !HeroBot::TableIdle(*t);
    }

    Harness h;

private:
    static Harness::Options options() {
        Harness::Options o;
        o.assets = MARROWBY_ASSETS_DIR;
        return o;
    }
    int visits_ = 0;
};

// Times only the frames on which phase holds; the frames in between run untimed.
template <class Phase> void timePhase(benchmark::State& state, BenchTable& t, Phase phase) {
    for (auto _ : state) {
        state.PauseTiming();
        for (int guard = 0; guard < 100000 && !phase(); ++guard) t.frame();
        state.ResumeTiming();
        t.frame();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}

void BM_TableFrameWhileDealing(benchmark::State& state) {
    BenchTable t(0);
    timePhase(state, t, [&] { return t.dealing(); });
}
BENCHMARK(BM_TableFrameWhileDealing)->Unit(benchmark::kMicrosecond);

void BM_TableFrameWhilePayingOut(benchmark::State& state) {
    BenchTable t(0);
    timePhase(state, t, [&] { return t.payingOut(); });
}
BENCHMARK(BM_TableFrameWhilePayingOut)->Unit(benchmark::kMicrosecond);

// Whole hands at instant animation: frames from one hand's end to the next one's.
void BM_TableHandInstant(benchmark::State& state) {
    BenchTable t(2);
    int64_t frames = 0;
    for (auto _ : state) {
        const int ended = GameComponent::singleton ? GameComponent::singleton->handsEnded() : 0;
        for (int guard = 0; guard < 100000; ++guard) {
            t.frame();
            ++frames;
            const GameComponent* g = GameComponent::singleton.get();
            if (!g || g->handsEnded() != ended) break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_hand"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.SetLabel("items = hands");
}
BENCHMARK(BM_TableHandInstant)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
