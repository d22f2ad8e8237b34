// Hands written out by hand for the history's tests: a four-handed pot with a side pot won by
// another seat than the main pot, three all-in stacks with a bet nobody could match, and a hand
// everyone folds to the big blind.
#pragma once

#include "engine/Deck.h"
#include "engine/Game.h"
#include "history/HandRecord.h"
#include "platform/core/Clock.h"

#include <string_view>

namespace marrowby::test {

inline int c(std::string_view name) {
    return Deck::encodeCard(name);
}

inline HandAction act(int street, int seat, HandActionKind kind, int amount, int to,
                      bool allIn = false) {
    return {street, seat, kind, amount, to, allIn};
}

// You (small blind, 1000), Ada (big blind, 300), Bo (1000) and Cy (button, 500). Ada is all-in
// pre-flop and wins the main pot with three kings; You and Bo get all-in on the turn and You
// take the side pot with three queens.
inline HandRecord sidePotHand() {
    using K = HandActionKind;
    constexpr int P = Game::PRE_FLOP, F = Game::FLOP, T = Game::TURN;
    HandRecord h;
    h.id = 42;
    h.startedMillis = Clock::ToMillis(2024, 1, 15, 12, 30, 5);
    h.session = 7;
    h.table = "Table 3";
    h.smallBlind = 10;
    h.bigBlind = 20;
    h.dealer = 3;
    h.heroCards = {c("Qh"), c("Qs")};
    h.seats = {
        {0, "You", 1000, 1400, {c("Qh"), c("Qs")}, true, "Three Queens"},
        {1, "Ada", 300, 900, {c("Kh"), c("Ks")}, true, "Three Kings"},
        {2, "Bo", 1000, 0, {c("Ah"), c("Ad")}, true, "A Pair of Aces"},
        {3, "Cy", 500, 500, {}, false, ""},
    };
    h.actions = {
        act(P, 0, K::SmallBlind, 10, 10),   act(P, 1, K::BigBlind, 20, 20),
        act(P, 2, K::Raise, 60, 60),        act(P, 3, K::Fold, 0, 0),
        act(P, 0, K::Call, 50, 60),         act(P, 1, K::Raise, 280, 300, true),
        act(P, 2, K::Call, 240, 300),       act(P, 0, K::Call, 240, 300),
        act(F, 0, K::Bet, 200, 200),        act(F, 2, K::Call, 200, 200),
        act(T, 0, K::Check, 0, 0),          act(T, 2, K::Bet, 500, 500, true),
        act(T, 0, K::Call, 500, 500, true),
    };
    h.board = {c("2c"), c("7h"), c("9s"), c("Kd"), c("Qc")};
    h.showdown = true;
    h.pots = {{900, {1}, {900}, false, "Three Kings"}, {1400, {0}, {1400}, false, "Three Queens"}};
    h.heroNet = 400;
    return h;
}

// You (small blind, 300), Bo (big blind, 1000) and Cy (button, 600) all-in before the flop. You
// win the main pot, Cy the side pot; the 400 of Bo's that nobody could match goes back to Bo as
// the rules' top layer.
inline HandRecord unmatchedAllIn() {
    using K = HandActionKind;
    constexpr int P = Game::PRE_FLOP;
    HandRecord h;
    h.id = 44;
    h.startedMillis = Clock::ToMillis(2024, 1, 15, 12, 32, 10);
    h.table = "Table 3";
    h.smallBlind = 10;
    h.bigBlind = 20;
    h.dealer = 2;
    h.heroCards = {c("Ac"), c("Ad")};
    h.seats = {
        {0, "You", 300, 900, {c("Ac"), c("Ad")}, true, "A Pair of Aces"},
        {1, "Bo", 1000, 400, {c("Jh"), c("Th")}, true, "the High Card, King"},
        {2, "Cy", 600, 600, {c("Kh"), c("Qs")}, true, "A Pair of Kings"},
    };
    h.actions = {
        act(P, 0, K::SmallBlind, 10, 10),     act(P, 1, K::BigBlind, 20, 20),
        act(P, 2, K::Raise, 600, 600, true),  act(P, 0, K::Call, 290, 300, true),
        act(P, 1, K::Raise, 980, 1000, true),
    };
    h.board = {c("2c"), c("7h"), c("9s"), c("Kd"), c("3c")};
    h.showdown = true;
    h.pots = {{900, {0}, {900}, false, "A Pair of Aces"},
              {600, {2}, {600}, false, "A Pair of Kings"},
              {400, {1}, {400}, false, "the High Card, King"}};
    h.heroNet = 600;
    return h;
}

// Everyone folds to Ada's big blind; her blind is hers again and she takes the small one.
inline HandRecord foldedToTheBigBlind() {
    using K = HandActionKind;
    constexpr int P = Game::PRE_FLOP;
    HandRecord h;
    h.id = 43;
    h.startedMillis = Clock::ToMillis(2024, 1, 15, 12, 31, 0);
    h.session = 7;
    h.table = "Table 3";
    h.smallBlind = 10;
    h.bigBlind = 20;
    h.dealer = 5;
    h.heroCards = {c("7c"), c("2d")};
    h.seats = {
        {0, "You", 1400, 1390, {c("7c"), c("2d")}, false, ""},
        {1, "Ada", 900, 910, {}, false, ""},
        {5, "Eve", 800, 800, {}, false, ""},
    };
    h.actions = {act(P, 0, K::SmallBlind, 10, 10), act(P, 1, K::BigBlind, 20, 20),
                 act(P, 5, K::Fold, 0, 0), act(P, 0, K::Fold, 0, 10)};
    h.pots = {{30, {1}, {30}, false, ""}};
    h.heroNet = -10;
    return h;
}

} // namespace marrowby::test
