// The fixed players the trainer and the strength report measure the networks against, beside
// BotPlayers' random legal player and calling station: a maniac that puts in a pot-sized bet or
// raise whenever it can, an equity bot that continues only when its chance of winning beats
// the price of the call, all-in shovers of several pre-flop ranges (one of them on a short
// stack), and a tight-aggressive and a loose-aggressive rule player. Each instance belongs to
// one thread.
#pragma once

#include "engine/BotPlayers.h"
#include "engine/CryptoUtil.h"
#include "foundation/LRU.h"
#include "foundation/Pair.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

// The strength of two hole cards before the flop as the share of the 1,326 starting hands
// that are better (ties count half): 0 for aces, near 1 for seven-deuce offsuit. The order is
// the chance of beating one random hand, from the odds tables when they are loaded, from a
// simple points rule (high card, pair, suited, connected) when they are not.
double preFlopPercentile(int card1, int card2);

// The chance of winning against the players still in the hand: the pre-flop tables for up to
// five opponents, a memoised simulation from its own generator after the flop.
class WinChance {
public:
    explicit WinChance(int64_t seed);
    double operator()(const Game& game, int seat);

private:
    CryptoUtil rng_;
    // One street's simulations are asked again at every later turn of the same seat.
    LRU<std::string, double> memo_;
    std::string key_;
};

// Bets or raises the size of the pot (after its call) whenever it has chips beyond the call;
// calls all-in otherwise.
class ManiacPlayer final : public BotPlayer {
public:
    BotAction act(const Game& game, int seat) override;
};

// Win chance against every opponent still in the hand (the pre-flop tables for up to five,
// a simulation after the flop), compared with the pot odds owed / (pot + owed): below them it
// folds (checks when free); above them it calls, and as the favourite of the whole field it
// bets or raises half the pot.
class EquityPlayer final : public BotPlayer {
public:
    explicit EquityPlayer(int64_t seed);
    BotAction act(const Game& game, int seat) override;
    // The chance the decision used last (for tests).
    double lastWinChance() const { return lastChance_; }

private:
    WinChance chance_;
    double lastChance_ = 0;
};

// Before the flop: all-in with the best `range` share of hands (preFlopPercentile below it),
// fold the rest (check when free). After the flop (a free big blind) it checks and folds.
class ShovePlayer final : public BotPlayer {
public:
    explicit ShovePlayer(double range) : range_(range) {}
    BotAction act(const Game& game, int seat) override;

private:
    double range_;
};

// A rule player of two styles. Before the flop it opens (raises to three big blinds) with the
// best `open` share of hands, re-raises three times the bet with the best `reraise` share,
// calls a raise with the best `call` share while the price is at most a quarter of its stack
// (an all-in or a bigger bet only with the re-raise share), and folds the rest. After the flop
// it bets or raises `betFraction` of the pot when its win chance against the hand's players
// is above `valueChance`, calls when the chance beats the pot odds by `callMargin`, and when
// nobody has bet it bets as a bluff with chance `bluff`; otherwise it checks or folds.
struct RuleStyle {
    double open, reraise, call;
    double valueChance, callMargin, betFraction, bluff;
};
inline constexpr RuleStyle TIGHT_AGGRESSIVE{0.15, 0.04, 0.10, 0.62, 0.05, 0.66, 0.0};
inline constexpr RuleStyle LOOSE_AGGRESSIVE{0.40, 0.12, 0.30, 0.52, -0.02, 0.75, 0.30};

class RulePlayer final : public BotPlayer {
public:
    RulePlayer(const RuleStyle& style, int64_t seed);
    BotAction act(const Game& game, int seat) override;

private:
    BotAction preFlop(const Game& game, int seat);
    RuleStyle style_;
    WinChance chance_;
    CryptoUtil rng_;
};

// The built-in baselines. "random", "calling-station", "maniac", "equity"; "shove-10",
// "shove-20", "shove-33" and "shove-50" (all-in with that share of hands); "short-shove"
// (the best 30% all-in from a stack of 15 big blinds); "tag" and "lag" (the two rule styles).
enum class Baseline {
    Random,
    CallingStation,
    Maniac,
    Equity,
    Shove10,
    Shove20,
    Shove33,
    Shove50,
    ShortShove,
    TightAggressive,
    LooseAggressive,
};
inline constexpr Baseline ALL_BASELINES[] = {
    Baseline::Random,     Baseline::CallingStation,  Baseline::Maniac,         Baseline::Equity,
    Baseline::Shove10,    Baseline::Shove20,         Baseline::Shove33,        Baseline::Shove50,
    Baseline::ShortShove, Baseline::TightAggressive, Baseline::LooseAggressive};
std::string_view baselineName(Baseline b);
// The baseline of that name, or none.
std::optional<Baseline> baselineNamed(std::string_view name);
// The names in ALL_BASELINES order, comma-separated (for usage lines).
std::string baselineNames();
// The stack a baseline sits down with, in big blinds: 0 for the table's buy-in.
int baselineBuyInBigBlinds(Baseline b);
// A fresh player of that kind; seed feeds the ones that draw.
std::unique_ptr<BotPlayer> makeBaseline(Baseline b, int64_t seed);

} // namespace marrowby
