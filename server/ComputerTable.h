// One computer member's table: the game's own Game on a HeadlessView, the member in the hero's
// seat and five of the game's opponents around it, every seat deciding through the shipped
// networks (OpponentBrain) and its own skew, as the opponents at a person's table do. A hand is
// played to its end at once; its points follow a person's rule (Game::heroPointsWon). A member
// who busts, or whose opponents have all left, sits down at a fresh table, as a person would
// buy in again.
//
// Thread rules: a table belongs to the thread that plays it, and that thread must hold a
// PlayerStats::OffTheRecord while it plays (the hands are not the game's user's). The brain
// and the generator handed to playHand are that thread's too.
#pragma once

#include "engine/CryptoUtil.h"
#include "engine/Game.h"
#include "engine/HandRunner.h"

#include <cstdint>
#include <optional>

namespace marrowby {

class OpponentBrain;

class ComputerTable {
public:
    // seed fixes the deals and the opponents' styles; the blinds are those of one of the
    // game's tables; ownSkew is the member's own style (a skew number).
    ComputerTable(int64_t seed, int smallBlind, int bigBlind, int ownSkew);
    ComputerTable(const ComputerTable&) = delete;
    ComputerTable& operator=(const ComputerTable&) = delete;

    // Plays one whole hand and gives its points (0 for a hand not won, or one that broke off).
    int playHand(OpponentBrain& brain, CryptoUtil& decisions);

    int handsPlayed() const { return hands_; }
    int tablesSeated() const { return tables_; }
    // The member's stack at this table.
    int stack() const { return view_.chips[0]; }

private:
    void seat();
    void memberTurn(OpponentBrain& brain, CryptoUtil& decisions);

    int smallBlind_, bigBlind_, ownSkew_;
    CryptoUtil rng_;
    HeadlessView view_;
    std::optional<Game> game_;
    bool needsTable_ = true;
    int hands_ = 0;
    int tables_ = 0;
};

} // namespace marrowby
