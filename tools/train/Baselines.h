// The fixed players the trainer and the strength report measure the networks against, beside
// BotPlayers' random legal player and calling station: a maniac that puts in a pot-sized bet or
// raise whenever it can, and an equity bot that continues only when its chance of winning beats
// the price of the call. Each instance belongs to one thread.
#pragma once

#include "engine/BotPlayers.h"
#include "engine/CryptoUtil.h"
#include "foundation/LRU.h"
#include "foundation/Pair.h"

#include <memory>
#include <string>
#include <string_view>

namespace marrowby {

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
    double winChance(const Game& game, int seat);

    CryptoUtil rng_;
    // One street's simulations are asked again at every later turn of the same seat.
    LRU<std::string, double> memo_;
    std::string key_;
    double lastChance_ = 0;
};

// The four baselines by name: "random", "calling-station", "maniac", "equity".
enum class Baseline { Random, CallingStation, Maniac, Equity };
inline constexpr Baseline ALL_BASELINES[] = {Baseline::Random, Baseline::CallingStation,
                                             Baseline::Maniac, Baseline::Equity};
std::string_view baselineName(Baseline b);
// A fresh player of that kind; seed feeds the ones that draw.
std::unique_ptr<BotPlayer> makeBaseline(Baseline b, int64_t seed);

} // namespace marrowby
