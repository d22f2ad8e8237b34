// Kept hands for the History page's tests, written out by hand so that every chip is known:
// a three-way all-in with a side pot, and a stream of small hands for the list.
#pragma once

#include "engine/Deck.h"
#include "engine/Game.h"
#include "history/HandRecord.h"
#include "platform/core/Clock.h"

#include <array>
#include <string>
#include <vector>

namespace marrowby::fixtures {

inline HandAction act(int street, int seat, HandActionKind kind, int amount, int to,
                      bool allIn = false) {
    return HandAction{street, seat, kind, amount, to, allIn};
}

inline std::array<int, 2> cards(const char* a, const char* b) {
    return {Deck::encodeCard(a), Deck::encodeCard(b)};
}

// Blinds 5/10, the hero on the button with 100, Anna (small blind, 300) and Bob (big blind,
// 500). The hero moves in for 100, Anna moves in for 300, Bob calls; the board runs out.
// Aces take the main pot of 300 (100 from each), Kings beat Queens for the side pot of 400
// (200 more from Anna and Bob). The hero ends with 300, Anna 400, Bob 200 behind.
inline HandRecord SidePotHand() {
    HandRecord h;
    h.id = 0;
    h.startedMillis = Clock::ToMillis(2024, 1, 15, 20, 5, 0);
    h.session = Clock::ToMillis(2024, 1, 15, 19, 0, 0);
    h.table = "Table 2";
    h.smallBlind = 5;
    h.bigBlind = 10;
    h.dealer = 0;
    h.heroCards = cards("As", "Ad");
    h.seats = {
        HandSeat{0, "You", 100, 300, cards("As", "Ad"), true, "Pair of Aces"},
        HandSeat{2, "Anna", 300, 400, cards("Kc", "Kd"), true, "Pair of Kings"},
        HandSeat{4, "Bob", 500, 200, cards("Qs", "Qh"), true, "Pair of Queens"},
    };
    h.actions = {
        act(Game::PRE_FLOP, 2, HandActionKind::SmallBlind, 5, 5),
        act(Game::PRE_FLOP, 4, HandActionKind::BigBlind, 10, 10),
        act(Game::PRE_FLOP, 0, HandActionKind::Raise, 100, 100, true),
        act(Game::PRE_FLOP, 2, HandActionKind::Raise, 295, 300, true),
        act(Game::PRE_FLOP, 4, HandActionKind::Call, 290, 300),
    };
    h.board = {Deck::encodeCard("2c"), Deck::encodeCard("7d"), Deck::encodeCard("9h"),
               Deck::encodeCard("3s"), Deck::encodeCard("4c")};
    h.showdown = true;
    h.pots = {
        HandPot{300, {0}, {300}, false, "Pair of Aces"},
        HandPot{400, {2}, {400}, false, "Pair of Kings"},
    };
    h.heroNet = 200;
    return h;
}

// What the side-pot hand's replay shows at each step, for seats 0, 2 and 4.
struct SidePotStep {
    std::string caption;
    std::array<int, 3> stacks, bets;
    int pot, board;
};
inline constexpr std::array<size_t, 3> SIDE_POT_SEATS{0, 2, 4};

inline std::vector<SidePotStep> SidePotSteps() {
    return {
        {"Blinds 5/10, the button on you", {100, 300, 500}, {0, 0, 0}, 0, 0},
        {"Anna posts the small blind of 5", {100, 295, 500}, {0, 5, 0}, 0, 0},
        {"Bob posts the big blind of 10", {100, 295, 490}, {0, 5, 10}, 0, 0},
        {"You raise to 100 and are all-in", {0, 295, 490}, {100, 5, 10}, 0, 0},
        {"Anna raises to 300 and is all-in", {0, 0, 490}, {100, 300, 10}, 0, 0},
        {"Bob calls 290", {0, 0, 200}, {100, 300, 300}, 0, 0},
        {"The flop", {0, 0, 200}, {0, 0, 0}, 700, 3},
        {"The turn", {0, 0, 200}, {0, 0, 0}, 700, 4},
        {"The river", {0, 0, 200}, {0, 0, 0}, 700, 5},
        {"Showdown", {0, 0, 200}, {0, 0, 0}, 700, 5},
        {"You win the main pot of 300 with Pair of Aces", {300, 0, 200}, {0, 0, 0}, 400, 5},
        {"Anna wins the side pot of 400 with Pair of Kings", {300, 400, 200}, {0, 0, 0}, 0, 5},
    };
}

// A small hand at the given minute of a session: the hero wins or loses `net` at Table 1.
inline HandRecord SmallHand(int minute, int net, int64_t session = 1) {
    HandRecord h;
    h.startedMillis = Clock::ToMillis(2024, 1, 15, 12, 0, 0) + minute * 60'000LL;
    h.session = session;
    h.table = "Table 1";
    h.smallBlind = 1;
    h.bigBlind = 2;
    h.dealer = 1;
    h.heroCards = cards("7h", "2c");
    h.seats = {HandSeat{0, "You", 100, 100 + net, h.heroCards, false, ""},
               HandSeat{1, "Anna", 100, 100 - net, {}, false, ""}};
    h.heroNet = net;
    return h;
}

} // namespace marrowby::fixtures
