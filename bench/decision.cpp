// One opponent decision: inputs (with the odds), the committee, the river rule, the skew and
// the raise size. "Miss" asks odds no memo holds, so every decision simulates its 1,000 deals;
// "Hit" is the same decision once the street's odds are memoised.
//
//   bench_decision
#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/Game.h"
#include "engine/HandRanking.h"
#include "engine/HandRunner.h"
#include "engine/OpponentBrain.h"
#include "engine/PopulationNN.h"
#include "engine/Statistics.h"

#include <benchmark/benchmark.h>

using namespace marrowby;

namespace {
int card(const char* name) {
    return Deck::encodeCard(name);
}

// Ten members of 10-16-2 with small random weights, all voting.
PopulationNN smallPopulation() {
    CryptoUtil rng;
    rng.setSeed(4);
    PopulationNN pop(10, OpponentBrain::NUM_INPUTS, 16, 2, rng);
    for (NN& nn : pop.members) {
        for (double& w : nn.weightsIH) w = rng.random0() - 0.5;
        for (double& w : nn.weightsHO) w = rng.random0() - 0.5;
        nn.timesReproduced = 1;
    }
    return pop;
}

void setFlop(Game& game) {
    game.dealerIndex = 0;
    game.stacks.fill(1000);
    game.holeCards[3] = {card("Qc"), card("Jc")};
    game.publicCards = {card("Tc"), card("4h"), card("2c"), 0, 0};
    game.determineActionsStage = Game::FLOP;
    game.currentPot = 140;
    game.callLevel = 40;
    game.playersAfterRaiserWhenRaiseMade = 3;
}

void decide(benchmark::State& state, int cacheCapacity) {
    HandRanking::init();
    const PopulationNN pop = smallPopulation();
    HeadlessView view;
    Game game(view);
    setFlop(game);
    CryptoUtil rng;
    rng.setSeed(9);
    OddsCalculator odds(rng, cacheCapacity);
    OpponentBrain brain(pop, odds, rng);
    brain.setLogging(false);
    for (auto _ : state) {
        OpponentBrain::Signals s = brain.signalsFor(game, 3);
        s = OpponentBrain::applySkew(s, 68, rng, false);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(game.opponentRaiseSize(s[1]));
    }
    state.counters["simulations"] = odds.simulations();
}

void DecisionMiss(benchmark::State& state) {
    decide(state, 0);
}
BENCHMARK(DecisionMiss)->Unit(benchmark::kMicrosecond);

void DecisionHit(benchmark::State& state) {
    decide(state, Statistics::CACHE_CAPACITY);
}
BENCHMARK(DecisionHit)->Unit(benchmark::kMicrosecond);

// The committee alone.
void Committee(benchmark::State& state) {
    const PopulationNN pop = smallPopulation();
    PopulationNN::Scratch scratch;
    const double inputs[OpponentBrain::NUM_INPUTS] = {0.6, 0.4, 0.5, 0.28, 0.02,
                                                      0.5, 0.5, 1,   0.33, 0.5};
    double out[2];
    for (auto _ : state) {
        pop.calculateGroupOutput(inputs, scratch, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(Committee);
} // namespace

BENCHMARK_MAIN();
