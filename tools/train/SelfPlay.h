// Duplicate deals at a six-seat table, for the trainer and the strength report.
//
// A deal set is `hands` hands played once per rotation. Every rotation replays the same
// generator stream (deck shuffles, first dealer, the identities the board draws), so hand i
// holds the same cards seat for seat in every rotation, while the players of the opponent seats
// 1..5 move one seat on per rotation: over five rotations each of them plays every opponent
// seat's cards. The hero seat 0 keeps its player (it plays through the hero's controls, which
// the networks never use). Tables follow the game's rules: 50 big blinds each, the table's
// blinds, opponents who cannot pay the base big blind leave, and the visit ends when the hero
// busts or every opponent has left; the next hand then seats a fresh table.
//
// Network seats decide through the game's own path: OpponentBrain (inputs, committee, river
// rule), the seat's skew, then Game::takeAction with its raise refusal.
//
// Thread rules: a DuplicateTable and everything it creates belong to one thread; the players
// and populations it is given are only read (bots are the caller's and must not be shared).
// The table-wide blinds of Game are read, never written: set them before starting threads.
#pragma once

#include "engine/BotPlayers.h"
#include "engine/Game.h"
#include "engine/PopulationNN.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace marrowby {

// Who sits in one seat: a built-in player, or a network committee with a seated identity.
// group names the side whose results and statistics the seat adds to. A committee plays with
// the skew of the identity the board draws for its seat, or with `skew` when that is 0 or
// more; a player sits down with `buyInBigBlinds` big blinds, or the table's buy-in when 0.
struct TablePlayer {
    BotPlayer* bot = nullptr;
    const PopulationNN* committee = nullptr;
    int group = 0;
    int skew = -1;
    int buyInBigBlinds = 0;
};

// What a side did, summed over its seats: chips won, hands dealt to it, and the counts behind
// VPIP (voluntarily put chips in before the flop), PFR (raised before the flop) and the
// aggression factor (bets and raises over calls).
struct GroupTally {
    int64_t chips = 0;
    int64_t hands = 0;
    int64_t vpipHands = 0;
    int64_t pfrHands = 0;
    int64_t betsRaises = 0;
    int64_t calls = 0;

    GroupTally& operator+=(const GroupTally& o);
    double vpip() const { return hands > 0 ? 100.0 * vpipHands / hands : 0.0; }
    double pfr() const { return hands > 0 ? 100.0 * pfrHands / hands : 0.0; }
    double aggression() const { return calls > 0 ? static_cast<double>(betsRaises) / calls : 0.0; }
};

// The catalogue the board draws identities from: its size and how many of them are women
// (drawn first, as the board's draw favours them). The shipped art has 125 faces, 25 of them
// women.
struct IdentityCatalogue {
    int size = 125;
    int women = 25;
};

// The board's draw of one identity, from the table's generator: an index, kept when it is a
// woman's, otherwise drawn once more and kept whatever it is.
int randomOpponentIndex(CryptoUtil& random, const IdentityCatalogue& catalogue);
// The five seated identities: each seat draws until it gets one no earlier seat holds.
std::array<int, 5> drawIdentities(CryptoUtil& random, const IdentityCatalogue& catalogue);
// The skew number the board gives an identity: hash64(index) mod the catalogue size.
int skewNumberOf(int identity, const IdentityCatalogue& catalogue);

struct DealSetConfig {
    static constexpr int ROTATIONS = 5;
    int hands = 20; // per rotation
    int buyInBigBlinds = 50;
    IdentityCatalogue catalogue;
};

class DuplicateTable {
public:
    static constexpr int NUM_GROUPS = 8;
    using Tallies = std::array<GroupTally, NUM_GROUPS>;
    // After every hand: the rotation, the hand's index in the rotation, the table.
    using HandObserver = std::function<void(int rotation, int hand, const Game& game)>;
    // One seat's decision as the table took it: what it came to and the seat's bet in the
    // stage after it.
    struct Decision {
        enum Kind { Fold, Check, Call, Raise };
        int seat = 0;
        int stage = 0;
        Kind kind = Check;
        int stageBet = 0;
    };
    using DecisionObserver = std::function<void(const Decision&)>;
    // A finished hand: the stacks before and after it and who sat where.
    struct HandEnd {
        const Game& game;
        std::array<int, Game::MAX_PLAYERS> before, after;
        const std::array<TablePlayer, Game::MAX_PLAYERS>& bySeat;
    };
    using HandEndObserver = std::function<void(const HandEnd&)>;

    explicit DuplicateTable(const DealSetConfig& config) : config_(config) {}

    // Plays one deal set. players[0] keeps the hero seat and must be a bot; in rotation r the
    // player given for slot k (1..5) sits in seat 1 + (k - 1 + r) mod 5. Results are added to
    // the tallies of each player's group (0 .. NUM_GROUPS - 1).
    Tallies play(int64_t seed, const std::array<TablePlayer, Game::MAX_PLAYERS>& players);

    void setObserver(HandObserver observer) { observer_ = std::move(observer); }
    void setDecisionObserver(DecisionObserver o) { decisionObserver_ = std::move(o); }
    void setHandEndObserver(HandEndObserver o) { handEndObserver_ = std::move(o); }
    // The seat of slot k in rotation r.
    static int seatOf(int slot, int rotation) {
        return 1 + (slot - 1 + rotation) % DealSetConfig::ROTATIONS;
    }
    // Hands played by the last play().
    int64_t handsPlayed() const { return handsPlayed_; }

private:
    DealSetConfig config_;
    HandObserver observer_;
    DecisionObserver decisionObserver_;
    HandEndObserver handEndObserver_;
    int64_t handsPlayed_ = 0;
};

} // namespace marrowby
