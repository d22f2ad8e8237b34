// How a computer opponent decides: the table state as ten numbers, the network committee's two
// signals, the river rule, and (inside Game::takeAction) the seat's skew. The signals then read
// as fold (s0 <= 0), call (s1 <= 0) or raise by about s1 times the pot; Game resolves them.
// OpponentBrain is the table's SignalSource; the pieces are static so the rules, the trainer
// and the tests can call each one on its own.
//
// Thread rules: a brain made with the one-argument constructor asks Statistics' run-wide odds
// and draws from CryptoUtil::singleton(): main thread only. A brain given its own
// OddsCalculator and generator touches nothing shared except the population, which it only
// reads, so worker threads may each run one over the same PopulationNN.
//
// Sections: inputs | river rule | skew | per-skew results | the signal source.
#pragma once

#include "engine/GameView.h"
#include "engine/PopulationNN.h"
#include "engine/Statistics.h"

#include <array>
#include <vector>

namespace marrowby {

class CryptoUtil;
class Game;
class Prefs;

class OpponentBrain final : public SignalSource {
public:
    static constexpr int NUM_INPUTS = 10;
    using Inputs = std::array<double, NUM_INPUTS>;
    using Signals = std::array<double, 2>;

    // ================= Inputs =================

    // The ten inputs of seat n in stage given the seat's odds against one opponent:
    // win chance, half the margin, share in hand, call price over the pot, pot over the
    // buy-ins, share acting after n, share behind the last raiser, table fullness, stage, and
    // the seat's aggression this hand. A pot or big blind of 0 reads as 0, never a division.
    static Inputs buildInputs(const Game& game, int n, int stage, const Statistics::Odds& odds);

    // ================= River rule =================

    // On the river a win chance above the single-precision 0.9 forces a pot-sized bet (s1 = 1):
    // always when nobody acts after n, otherwise when a draw from random is below 0.5 (drawn
    // only then). Logs "CHANCE ON RIVER: " and "FORCING POT BET" when log is set.
    static Signals applyRiverRule(const Game& game, int n, int stage, double chance, Signals s,
                                  CryptoUtil& random, bool log);

    // ================= Skew =================

    // Adds the skew's first and second values, then 0.4 (single precision) to both when a draw
    // from random is below the third; the draw is made whatever the third value. Logs
    // "SKEW: a b c%" when log is set. Game::takeAction applies it to every seat but the hero.
    static Signals applySkew(Signals s, int skewNumber, CryptoUtil& random, bool log);

    // ================= Per-skew results =================

    // Adds 50 big blinds minus each opponent view's stack to the preference "AI_" + its skew
    // number (a total that saturates instead of wrapping), logs "SAVING AI PERF: ", then saves.
    static void saveAiPerformance(Prefs& prefs, const std::array<int, 5>& aiSkews,
                                  const std::array<int, 5>& chipsInStack, int bigBlind);

    // ================= The signal source =================

    // For the game: Statistics' odds (Init first) and the shared generator.
    explicit OpponentBrain(const PopulationNN& population);
    // For a worker thread: its own odds, memo and generator.
    OpponentBrain(const PopulationNN& population, OddsCalculator& odds, CryptoUtil& random);

    // Diagnostic lines cost formatting; simulators turn them off.
    void setLogging(bool on) { logging_ = on; }
    void setPopulation(const PopulationNN& population) { population_ = &population; }

    // The inputs of seat n in stage with this brain's odds; logs "NUM ACTIVE PLAYERS: ".
    Inputs buildInputs(const Game& game, int n, int stage);
    // Inputs, committee and river rule for the seat whose turn it is, logged as
    // "<seat>(<card> <card>)   SIGNAL: <s0 x 100> <s1 x 100>". A signal that is not a number
    // (a broken population) reads as 0.
    Signals signalsFor(const Game& game, int seat) override;

private:
    const PopulationNN* population_;
    OddsCalculator* odds_ = nullptr; // null: Statistics' run-wide odds
    CryptoUtil* random_;
    PopulationNN::Scratch scratch_;
    std::vector<double> output_;
    bool logging_ = true;
    bool misfitLogged_ = false;
};

} // namespace marrowby
