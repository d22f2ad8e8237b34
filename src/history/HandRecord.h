// One hand as it was played at the table, for the hand history: who sat where with what, the
// hero's hole cards (opponents' only when shown), every action with its street and amount, the
// board, the hands shown and every pot layer as the rules paid it, and the hero's net result.
// Plain values only: built by HandRecorder from the engine's flow, kept by HandHistoryStore,
// written out by HandHistoryText. Cards use the engine's encoding (Deck); 0 is "not known".
#pragma once

#include "engine/HandObserver.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marrowby {

struct HandAction {
    int street = 0; // Game::PRE_FLOP .. Game::RIVER
    int seat = 0;
    HandActionKind kind = HandActionKind::Check;
    // Chips this action put in (a post may be short of the blind when the stack was).
    int amount = 0;
    // The seat's chips in the street after the action: the "to" of a bet or raise.
    int toAmount = 0;
    // Nothing left behind after it.
    bool allIn = false;
    bool operator==(const HandAction&) const = default;
};

struct HandSeat {
    int seat = 0; // 0 is the hero, 1..5 the opponents
    std::string name;
    int stack = 0;      // at the start of the hand, before the blinds
    int finalStack = 0; // after the payout
    // The seat's hole cards as seen: always the hero's, an opponent's only when shown.
    std::array<int, 2> cards{};
    bool shown = false;   // shown at the showdown
    std::string handName; // the shown hand's name ("Full House, Kings full of Nines")
    bool operator==(const HandSeat&) const = default;
};

struct HandPot {
    int amount = 0;
    // The seats paid from this layer, and what each got, in the same order.
    std::vector<int> winners;
    std::vector<int> shares;
    // Chips nobody still in the hand could match, handed back to the seats that put them in.
    bool returned = false;
    // The winning hand at a showdown; empty when the pot went uncontested or was returned.
    std::string handName;
    bool operator==(const HandPot&) const = default;
};

struct HandRecord {
    // Given by the store when the hand is kept; 0 before.
    int64_t id = 0;
    // Local clock (Clock::millis) at the deal, and at the start of the run that played it:
    // hands of one run share a session.
    int64_t startedMillis = 0;
    int64_t session = 0;
    // The lobby's table ("Table 3") and the blinds of this hand.
    std::string table;
    int smallBlind = 0;
    int bigBlind = 0;
    int dealer = 0;
    // Every seat dealt in, in seat order.
    std::vector<HandSeat> seats;
    std::array<int, 2> heroCards{};
    std::vector<HandAction> actions;
    // The community cards dealt, 0 to 5.
    std::vector<int> board;
    bool showdown = false;
    // The pots as paid, in order: the main pot first, then each side pot.
    std::vector<HandPot> pots;
    // The hero's stack after the payout minus before the blinds.
    int heroNet = 0;

    // The seat's entry, or null when it was not dealt in.
    const HandSeat* findSeat(int seat) const;
    // Every chip paid out, which is every chip put in.
    int totalPaid() const;
    bool operator==(const HandRecord&) const = default;
};

} // namespace marrowby
