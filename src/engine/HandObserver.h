// Hears a hand as the rules play it, for whoever keeps a record of it (the hand history). The
// controller calls it from its own flow, after each change is made, so the animated table and the
// headless runner report the same hand. Every call hands over the controller to read from; the
// observer must not change it. With no observer set nothing is called.
#pragma once

#include <cstdint>
#include <span>

namespace marrowby {

class Game;

// What one seat did.
enum class HandActionKind : uint8_t {
    SmallBlind, // a post
    BigBlind,   // a post
    Fold,
    Check,
    Call,
    Bet,  // the first chips of a street
    Raise // over a bet (or over the big blind before the flop)
};

class HandObserver {
public:
    virtual ~HandObserver() = default;

    // Stacks, seats and dealer are set for the new hand; no blind is posted yet.
    virtual void handStarted(const Game& game) {}
    // A seat acted on street; amount is the chips it put in (a short post or call is what the
    // stack allowed). The hero's own fold is not reported: it shows in Game::folded.
    virtual void seatActed(const Game& game, int street, int seat, HandActionKind kind,
                           int amount) {}
    // The hole cards are dealt.
    virtual void holeCardsDealt(const Game& game) {}
    // The board's cards of street (FLOP, TURN or RIVER) are dealt.
    virtual void boardDealt(const Game& game, int street) {}
    // The seats still in hand show their cards.
    virtual void showdown(const Game& game) {}
    // One payment from the pot: amount to winners (shares in the same order) with rank, the
    // winning hand's value (0 when uncontested); returned means chips given back to the seats
    // that put them in because nobody in hand could match them.
    virtual void potPaid(const Game& game, int amount, std::span<const int> winners,
                         std::span<const int> shares, int rank, bool returned) {}
    // The payout is over and the stacks are final.
    virtual void handEnded(const Game& game) {}
};

} // namespace marrowby
