/*
 * Turns the table state into two betting signals for one seat. signalsFor builds the inputs, runs
 * the population over them, replaces NaN results and then applies the river rule, so a forced bet
 * is the last change made here. The skew is a separate static step applied later by the game, and
 * saveAiPerformance keeps a running chip total per skew number. Scratch and output buffers are
 * reused between calls, so one brain can't serve two threads at once.
 */
#include "engine/OpponentBrain.h"

#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/Game.h"
#include "engine/Opponents.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace marrowby {

namespace {
// The single-precision constants of the rules, widened as the rules compare them.
constexpr double kRiverChance = static_cast<double>(0.9f);
constexpr double kBoost = static_cast<double>(0.4f);

// to_chars writes the shortest text that reads back as the same double, at most 24 characters, so
// 32 are enough.
std::string number(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// truncate(value * 100) for a log line, kept inside what an integer can show.
long long percent(double value) {
    const double scaled = std::trunc(value * 100);
    // The negated test also catches NaN, which fails any comparison and comes out as the negative
    // limit. Casting a value outside the integer's range would be undefined.
    if (!(std::abs(scaled) < 1e15)) return scaled > 0 ? 999999999999999LL : -999999999999999LL;
    return static_cast<long long>(scaled);
}

double ratio(double numerator, double denominator) {
    return denominator > 0 ? numerator / denominator : 0.0;
}
} // namespace

// ================= Inputs =================

OpponentBrain::Inputs OpponentBrain::buildInputs(const Game& game, int n, int stage,
                                                 const Statistics::Odds& odds) {
    // At least 1, because several inputs divide by it; being a double, it also keeps those
    // divisions from truncating.
    const double a = std::max(game.numActivePlayers(), 1);
    const auto seat = static_cast<size_t>(n);
    const double raised = game.amountRaised[seat];
    const double called = game.amountCalled[seat];
    // The order is fixed by the network's weights: input i is multiplied by weight row i. With 5
    // active players, a big blind of 20, a pot of 100 and 20 to call, the price is 20 / 100 = 0.2
    // and the pot share 100 / (5 * 20 * 50) = 0.02. A seat that raised 60 and called 40 has
    // aggression 0.6; one that did neither gets the neutral 0.5 instead of 0 / 0.
    return {
        odds.x,
        odds.y * 0.5,
        game.numInHand() / a,
        ratio(game.callLevel - game.investmentInStage[seat], game.currentPot),
        ratio(game.currentPot, a * Game::bigBlind * 50),
        game.numPlayersAfterPlayer(stage, n) / a,
        game.playersAfterRaiserWhenRaiseMade / a,
        a / 6,
        stage / 3.0,
        raised == 0 && called == 0 ? 0.5 : raised / (raised + called),
    };
}

OpponentBrain::Inputs OpponentBrain::buildInputs(const Game& game, int n, int stage) {
    if (logging_) Log::line("NUM ACTIVE PLAYERS: " + std::to_string(game.numActivePlayers()));
    const int* hole = game.holeCards[static_cast<size_t>(n)].data();
    const Statistics::Odds odds = odds_ != nullptr
                                      ? odds_->determineOdds(hole, game.publicCards.data(), 1)
                                      : Statistics::determineOdds(hole, game.publicCards.data(), 1);
    return buildInputs(game, n, stage, odds);
}

// ================= River rule =================

OpponentBrain::Signals OpponentBrain::applyRiverRule(const Game& game, int n, int stage,
                                                     double chance, Signals s, CryptoUtil& random,
                                                     bool log) {
    // Written as a negation so that a NaN chance also leaves the signals alone.
    if (stage != Game::RIVER || !(chance > kRiverChance)) return s;
    if (log) Log::line("CHANCE ON RIVER: " + number(chance));
    // Last to act it always bets; with players behind it bets half the time, so a strong
    // hand does not always announce itself.
    if (game.numPlayersAfterPlayer(Game::RIVER, n) == 0 || random.random0() < 0.5) {
        if (log) Log::line("FORCING POT BET");
        s[1] = 1.0;
    }
    return s;
}

// ================= Skew =================

OpponentBrain::Signals OpponentBrain::applySkew(Signals s, int skewNumber, CryptoUtil& random,
                                                bool log) {
    // Skew 38 has base-5 digits 1, 2, 3, giving 0.05, 0.07 and 0.12: signals 0.10 and 0.20 become
    // 0.15 and 0.27, or 0.55 and 0.67 with the boost.
    const std::array<float, 3> skew = Opponents::aiSkew(skewNumber);
    s[0] += skew[0];
    s[1] += skew[1];
    // Drawing even when the chance is 0 keeps the generator's sequence independent of which skew
    // is seated.
    if (random.random0() < skew[2]) {
        s[0] += kBoost;
        s[1] += kBoost;
    }
    // In float, 0.12f * 100 rounds to 12; in double it would be 11.9999997 and truncate to 11.
    if (log) {
        // Scaled in single precision, as the values are kept.
        Log::line("SKEW: " + std::to_string(static_cast<int>(skew[0] * 100)) + " " +
                  std::to_string(static_cast<int>(skew[1] * 100)) + " " +
                  std::to_string(static_cast<int>(skew[2] * 100)) + "%");
    }
    return s;
}

// ================= Per-skew results =================

void OpponentBrain::saveAiPerformance(Prefs& prefs, const std::array<int, 5>& aiSkews,
                                      const std::array<int, 5>& chipsInStack, int bigBlind) {
    for (size_t i = 0; i < aiSkews.size(); ++i) {
        const std::string key = "AI_" + std::to_string(aiSkews[i]);
        // With a big blind of 20 the baseline is 1000 chips: a stack of 700 adds 300, one of 1500
        // subtracts 500. A higher total therefore means a skew that lost more.
        const int64_t total =
            int64_t{prefs.GetInt(key, 0)} + 50 * int64_t{bigBlind} - int64_t{chipsInStack[i]};
        // Years of visits could pass the int range; the total stops at its edge.
        const auto value = static_cast<int32_t>(std::clamp<int64_t>(
            total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        Log::line("SAVING AI PERF: " + key + " " + std::to_string(value));
        prefs.SetInt(key, value);
    }
    prefs.Save();
}

// ================= The signal source =================

OpponentBrain::OpponentBrain(const PopulationNN& population)
    : population_(&population), random_(&CryptoUtil::singleton()) {}

// Both references are kept as pointers, so the caller's objects must outlive the brain.
OpponentBrain::OpponentBrain(const PopulationNN& population, OddsCalculator& odds,
                             CryptoUtil& random)
    : population_(&population), odds_(&odds), random_(&random) {}

OpponentBrain::Signals OpponentBrain::signalsFor(const Game& game, int seat) {
    const int stage = game.determineActionsStage;
    const Inputs inputs = buildInputs(game, seat, stage);
    Signals s{0.0, 0.0};
    // The network reads exactly the ten values behind inputs.data(), and two outputs are needed
    // for s. Extra outputs are ignored.
    if (population_->numOutputs >= 2 && population_->numInputs == NUM_INPUTS) {
        output_.resize(static_cast<size_t>(population_->numOutputs));
        population_->calculateGroupOutput(inputs.data(), scratch_, output_);
        s = {output_[0], output_[1]};
    } else if (!misfitLogged_) {
        // The rules still get signals (fold or check) so the hand goes on.
        misfitLogged_ = true;
        // Logged once per brain, whatever setLogging says; setPopulation does not rearm it.
        Log::line("POPULATION DOES NOT FIT: " + std::to_string(population_->numInputs) +
                  " INPUTS AND " + std::to_string(population_->numOutputs) +
                  " OUTPUTS, NEEDS 10 AND 2");
    }
    // NaN fails both s <= 0 tests, so it would read as neither fold nor call.
    for (double& v : s) {
        if (std::isnan(v)) {
            if (logging_) Log::line("SIGNAL IS NOT A NUMBER: READ AS 0");
            v = 0.0;
        }
    }
    s = applyRiverRule(game, seat, stage, inputs[0], s, *random_, logging_);
    // These are the signals before the skew, so the action taken may not match them.
    if (logging_) {
        const auto& hole = game.holeCards[static_cast<size_t>(seat)];
        Log::line(std::to_string(seat) + "(" + Deck::fullCardName(hole[0]) + " " +
                  Deck::fullCardName(hole[1]) + ")   SIGNAL: " + std::to_string(percent(s[0])) +
                  " " + std::to_string(percent(s[1])));
    }
    return s;
}

} // namespace marrowby
