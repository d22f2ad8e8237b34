// Built-in players for the headless runner, the tests and the command-line tool: a scripted
// sequence of actions, a random legal player and a calling station. A player only chooses;
// the runner turns the choice into the hero's controls (seat 0) or an opponent's signals.
#pragma once

#include "engine/CryptoUtil.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marrowby {

class Game;

struct BotAction {
    enum Kind : uint8_t { Fold, CheckCall, Raise };
    Kind kind = CheckCall;
    // For Raise: the raise size over the call level, in chips.
    int amount = 0;

    static BotAction fold() { return {Fold, 0}; }
    static BotAction checkCall() { return {CheckCall, 0}; }
    static BotAction raiseBy(int chips) { return {Raise, chips}; }
    bool operator==(const BotAction&) const = default;
};

// "fold", "call" or "raise 40", for logs and the hand printer.
std::string describe(const BotAction& action);

// An opponent seat's choice as the two signals Game::takeAction reads from the networks: a
// fold, a check or call, or a raise sized so that the opponents' raise rule (s1 times the pot,
// rounded up to the chip unit) gives back the chips asked for. Every bot in an opponent's seat
// goes through this one translation, so the runner and the trainer cannot come to differ.
std::array<double, 2> opponentSignals(const BotAction& action, const Game& game);

class BotPlayer {
public:
    virtual ~BotPlayer() = default;
    // Called when it is seat's turn at game; the answer need not be legal (a fold with nothing
    // to call checks, a raise the rules refuse calls).
    virtual BotAction act(const Game& game, int seat) = 0;
};

// Plays its script in order, then checks or calls.
class ScriptedPlayer final : public BotPlayer {
public:
    explicit ScriptedPlayer(std::vector<BotAction> script) : script_(std::move(script)) {}
    BotAction act(const Game& game, int seat) override;
    // Back to the first action.
    void rewind() { next_ = 0; }
    size_t played() const { return next_; }

private:
    std::vector<BotAction> script_;
    size_t next_ = 0;
};

// Always checks or calls.
class CallingStation final : public BotPlayer {
public:
    BotAction act(const Game& game, int seat) override;
};

// Picks among the legal actions at random: folds only when facing a bet, raises by whole chip
// units from the smallest raise the rules accept up to all-in.
class RandomPlayer final : public BotPlayer {
public:
    explicit RandomPlayer(int64_t seed, double foldChance = 0.2, double raiseChance = 0.25);
    BotAction act(const Game& game, int seat) override;

private:
    CryptoUtil rng_;
    double foldChance_;
    double raiseChance_;
};

} // namespace marrowby
