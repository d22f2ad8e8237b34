// A kept hand turned back into the steps a player saw: the seats with their stacks and the
// button, each post and action with the chips it moved, each street's cards with the bets
// gathered to the pot, the hands shown, and every pot paid in the order the rules paid them.
// Plain values worked out once from the record; the replay table (ReplayTable) shows one step
// at a time. The last step leaves every seat with the stack the record ends it with.
#pragma once

#include "history/HandRecord.h"

#include <array>
#include <string>
#include <vector>

namespace marrowby {

// The table at one step of a replay. Seats are indexed by seat number (0 the hero); a seat not
// dealt in has present false and is left empty.
struct ReplayStep {
    static constexpr int SEATS = 6;

    // What happened at this step, in words: "Anna raises to 40", "The flop", "Bob wins the
    // main pot of 300 with Flush, Ace high".
    std::string caption;
    // The seat this step is about (its action, or a winner paid); -1 for none.
    int seat = -1;
    std::array<bool, SEATS> present{};
    std::array<int, SEATS> stacks{};
    // Chips in front of each seat in the street being bet.
    std::array<int, SEATS> bets{};
    std::array<bool, SEATS> folded{};
    // The seat's cards are face up (the hero's always; an opponent's once shown).
    std::array<bool, SEATS> faceUp{};
    // The chips in the middle, gathered from the streets bet so far and not yet paid.
    int pot = 0;
    // How many of the record's board cards lie on the table.
    int boardCards = 0;
    // What the seat has just won at this step (shown beside it); 0 for nothing.
    std::array<int, SEATS> won{};
    // The hands have been shown: from here on the shown hands are named.
    bool showdown = false;
};

class HandReplay {
public:
    explicit HandReplay(const HandRecord& hand);

    const HandRecord& hand() const { return hand_; }
    const std::vector<ReplayStep>& steps() const { return steps_; }
    int size() const { return static_cast<int>(steps_.size()); }
    // The step at i, held to the first and the last.
    const ReplayStep& step(int i) const;
    // The seat's name as the record gives it, or "Seat N" when it gives none.
    std::string seatName(int seat) const;

    // The name of the pot at index i of the record's pots: "the pot" when there is one, else
    // "the main pot", "the side pot" or "side pot 2"...; returned chips have no name.
    static std::string PotName(const HandRecord& hand, size_t i);

private:
    // Who a caption names: "You" for the hero, as the player reads it.
    std::string actor(int seat) const;
    void build();
    void push(std::string caption, int seat = -1);
    // Moves every bet to the pot.
    void gather();
    void dealTo(int street);

    HandRecord hand_;
    std::vector<ReplayStep> steps_;
    ReplayStep now_;
    int street_ = 0;
};

} // namespace marrowby
