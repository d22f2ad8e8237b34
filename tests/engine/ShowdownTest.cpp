// Paying the pot: layers of main and side pots, splits and their odd chips, the result messages
// and the uncontested award.
#include "GameTestSupport.h"
#include "engine/Deck.h"
#include "engine/HandRankingReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace marrowby;
using marrowby::test::Table;

namespace {

// A board with no straight or flush in reach of the hands below, and hands in a known order:
// three nines > aces (two tying hands) > kings > queens > threes > king high.
constexpr const char* kBoard = "2c 7d 9h Js Kd";
constexpr const char* kTrips = "9s 9c";
constexpr const char* kAces = "As Ah";
constexpr const char* kOtherAces = "Ad Ac";
constexpr const char* kKings = "Kh 8s";
constexpr const char* kQueens = "Qs Qh";
constexpr const char* kThrees = "3s 3h";

struct Seat {
    int invested = 0;
    const char* hole = nullptr; // nullptr: the seat is not at the table
    bool folded = false;
};

struct Payout {
    std::array<int, 6> won{};
    std::vector<std::string> messages;
};

// Plays the payout of a hand that reached the showdown with these seats.
Payout payOut(const std::array<Seat, 6>& seats, const char* board = kBoard, int dealer = 0) {
    Table t({0, 0, 0, 0, 0, 0}, {}, dealer);
    for (int s = 0; s < 6; ++s) {
        if (!seats[s].hole) {
            t.game.playerGone[s] = s != 0;
            t.game.folded[s] = s == 0;
            continue;
        }
        t.hole(s, seats[s].hole);
        t.game.investmentInHand[s] = seats[s].invested;
        t.game.folded[s] = seats[s].folded;
    }
    t.board(board);
    t.game.currentPot =
        std::accumulate(t.game.investmentInHand.begin(), t.game.investmentInHand.end(), 0);
    t.game.DetermineWinner();
    t.view.runQueued(t.game);
    EXPECT_TRUE(t.game.handOver) << "the payout ends the hand";
    EXPECT_EQ(t.view.paidOut, t.game.currentPot) << "every chip of the pot is paid";
    EXPECT_EQ(t.game.stacks, t.view.chips) << "the rules' stacks follow the views'";
    return {t.view.chips, t.view.messages};
}

} // namespace

TEST(Showdown, SidePots) {
    struct Case {
        const char* name;
        std::array<Seat, 6> seats;
        std::array<int, 6> won;
        std::vector<std::string> messages;
    } cases[] = {
        {"hero all-in for 100 wins the main pot; the better opponent the side pot",
         {{{100, kAces}, {300, kKings}, {300, kQueens}}},
         {300, 400},
         {"You win 300 chips with\nA Pair of Aces",
          "Seat 1 wins 400 chip subpot with\nA Pair of Kings"}},
        {"the same opponent wins every layer: one message for all of it",
         {{{100, kThrees}, {300, kAces}, {300, kKings}}},
         {0, 700},
         {"Seat 1 wins 700 chips with\nA Pair of Aces"}},
        {"four-way all-in, four stacks, four winners",
         {{{100, kAces}, {200, kKings}, {300, kQueens}, {400, kThrees}}},
         {400, 300, 200, 100},
         {"You win 400 chips with\nA Pair of Aces",
          "Seat 1 wins 300 chip subpot with\nA Pair of Kings",
          "Seat 2 wins 200 chip subpot with\nA Pair of Queens",
          "Seat 3 takes the remaining 100 chips"}},
        {"four-way all-in won by the deepest stack",
         {{{100, kThrees}, {200, kKings}, {300, kQueens}, {400, kTrips}}},
         {0, 0, 0, 1000},
         {"Seat 3 wins 1000 chips with\nThree Nines"}},
        {"split main pot, side pot won outright",
         {{{100, kAces}, {300, kOtherAces}, {300, kKings}}},
         {150, 550},
         {"You and Seat 1 win 150 chips each with\nA Pair of Aces",
          "Seat 1 wins 400 chip subpot with\nA Pair of Aces"}},
        {"a folded big investor's money goes to the others",
         {{{300, kKings}, {300, kQueens}, {}, {200, kTrips, true}}},
         {800},
         {"You win 800 chips with\nA Pair of Kings"}},
        {"all-in for less than the blind",
         {{{10, kAces}, {20, kKings}, {20, kQueens}}},
         {30, 20},
         {"You win 30 chips with\nA Pair of Aces",
          "Seat 1 wins 20 chip subpot with\nA Pair of Kings"}},
        {"an opponent ties with the hero",
         {{{200, kOtherAces}, {}, {200, kAces}}},
         {200, 0, 200},
         {"You and Seat 2 win 200 chips each with\nA Pair of Aces"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Payout p = payOut(c.seats);
        EXPECT_EQ(p.won, c.won);
        EXPECT_EQ(p.messages, c.messages);
    }
}

TEST(Showdown, MoneyOnlyFoldedPlayersCanClaimGoesBackToThem) {
    // Seat 3 bet 500 and folded; the two players left were all-in for 300. Nobody in hand can
    // win the last 200, so it returns to seat 3 like an uncalled bet.
    const Payout p = payOut({{{300, kAces}, {300, kKings}, {}, {500, kTrips, true}}});
    EXPECT_EQ(p.won, (std::array<int, 6>{900, 0, 0, 200, 0, 0}));
    EXPECT_EQ(p.messages, (std::vector<std::string>{"You win 900 chips with\nA Pair of Aces"}));
}

TEST(Showdown, KickerDecidesBetweenHandsOfTheSameName) {
    const Payout p = payOut({{{100, "Ks Qh"}, {100, "Kc Jh"}}}, "Kd 7c 4s 2h 9d");
    EXPECT_EQ(p.won, (std::array<int, 6>{200, 0}));
    EXPECT_EQ(p.messages,
              (std::vector<std::string>{"You win 200 chips with\nA Pair of Kings\nQueen Kicker"}));
}

TEST(Showdown, OddChipsOfASplitGoInUnitsFromTheLeftOfTheButton) {
    // Three hands that all play the board's straight, and a folded seat's chips in the pot. The
    // message names what each winner got whenever the shares differ.
    struct Case {
        int unit;
        int each;   // put in by each of the three winners
        int folded; // put in by seat 5, which folded
        int dealer;
        std::array<int, 6> won;
        const char* message;
    } cases[] = {
        // The first winner after the button gets the unit.
        {10, 30, 10, 0, {30, 0, 40, 0, 30, 0}, "You win 30, Seat 2 40 and Seat 4 30 chips with"},
        {10, 30, 10, 3, {30, 0, 30, 0, 40, 0}, "You win 30, Seat 2 30 and Seat 4 40 chips with"},
        // Nobody after the button: round to the hero.
        {10, 30, 10, 4, {40, 0, 30, 0, 30, 0}, "You win 40, Seat 2 30 and Seat 4 30 chips with"},
        {10, 30, 10, 5, {40, 0, 30, 0, 30, 0}, "You win 40, Seat 2 30 and Seat 4 30 chips with"},
        // A chip unit of 1: the single odd chip.
        {1, 30, 10, 0, {33, 0, 34, 0, 33, 0}, "You win 33, Seat 2 34 and Seat 4 33 chips with"},
        // Two units left over go to two winners.
        {10, 60, 20, 2, {70, 0, 60, 0, 70, 0}, "You win 70, Seat 2 60 and Seat 4 70 chips with"},
        // Nothing left over: one share for all.
        {10, 30, 30, 0, {40, 0, 40, 0, 40, 0}, "You and Seat 2 and Seat 4 win 40 chips each with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " dealer " << c.dealer);
        Table t({0, 0, 0, 0, 0, 0}, {1, 3}, c.dealer);
        Game::smallBlind0 = c.unit;
        t.hole(0, "2c 3d");
        t.hole(2, "4h 5c");
        t.hole(4, "6d 7h");
        t.hole(5, "8c 9s");
        t.game.investmentInHand = {c.each, 0, c.each, 0, c.each, c.folded};
        t.game.folded[5] = true;
        t.board("As Ks Qd Jc Th");
        const int pot = 3 * c.each + c.folded;
        t.game.currentPot = pot;
        t.game.DetermineWinner();
        t.view.runQueued(t.game);
        EXPECT_EQ(t.view.chips, c.won);
        EXPECT_EQ(t.view.paidOut, pot);
        ASSERT_EQ(t.view.messages.size(), 1u);
        EXPECT_EQ(t.view.messages[0], std::string(c.message) + "\na Straight, Ace high");
    }
}

TEST(Showdown, AnUnevenSplitBetweenOpponentsNamesEachShare) {
    // The hero folded; two opponents tie, and the folded hero's 10 is the odd unit, which goes
    // to the first of them after the button.
    const Payout p = payOut({{{10, kThrees, true}, {100, kAces}, {100, kOtherAces}}});
    EXPECT_EQ(p.won, (std::array<int, 6>{0, 110, 100}));
    EXPECT_EQ(p.messages, (std::vector<std::string>{
                              "Seat 1 wins 110 and Seat 2 100 chips with\nA Pair of Aces"}));
}

TEST(Showdown, WinnersDontChangeLooksAtEveryRemainingLayer) {
    struct Case {
        const char* name;
        std::array<Seat, 6> seats;
        bool same;
    } cases[] = {
        {"one layer", {{{200, kAces}, {200, kKings}}}, true},
        {"the deep stack wins both layers", {{{100, kThrees}, {300, kAces}, {300, kKings}}}, true},
        {"the short stack wins the main pot",
         {{{100, kAces}, {300, kKings}, {300, kQueens}}},
         false},
        {"a tie, then one of the tied hands alone",
         {{{100, kAces}, {300, kOtherAces}, {300, kKings}}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t({0, 0, 0, 0, 0, 0}, {3, 4, 5});
        for (int s = 0; s < 3; ++s) {
            if (!c.seats[s].hole) {
                t.game.folded[s] = true;
                continue;
            }
            t.hole(s, c.seats[s].hole);
            t.game.investmentInHand[s] = c.seats[s].invested;
        }
        t.board(kBoard);
        const auto before = t.game.investmentInHand;
        EXPECT_EQ(t.game.WinnersDontChange(), c.same);
        EXPECT_EQ(t.game.investmentInHand, before) << "it only looks";
    }
}

TEST(Showdown, HeroWinningAnyLayerMarksTheHandWon) {
    Table t({0, 0, 0, 0, 0, 0}, {3, 4, 5});
    t.hole(0, kAces);
    t.hole(1, kKings);
    t.hole(2, kQueens);
    t.game.investmentInHand = {100, 300, 300, 0, 0, 0};
    t.game.currentPot = 700;
    t.board(kBoard);
    t.game.DetermineWinner();
    EXPECT_TRUE(t.game.playerJustWon);
    t.view.runQueued(t.game);
    EXPECT_TRUE(t.game.playerJustWon) << "losing the side pot does not undo it";
    EXPECT_TRUE(t.game.handOver);
}

TEST(Showdown, UncontestedAward) {
    struct Case {
        int winner;
        const char* message;
    } cases[] = {
        {4, "Seat 4 takes the 120 chip pot"},
        {0, "You take the 120 chip pot"},
    };
    for (const auto& c : cases) {
        Table t({970, 960, 1000, 1000, 1000, 1000});
        t.game.investmentInHand = {30, 40, 0, 0, 50, 0};
        t.game.currentPot = 120;
        t.game.folded = {true, true, true, true, true, true};
        t.game.folded[c.winner] = false;
        t.view.chips[c.winner] = 0;
        t.game.stacks[c.winner] = 0;
        t.game.AwardUncontested();
        t.game.AwardUncontested(); // once per hand
        t.view.runQueued(t.game);
        EXPECT_EQ(t.view.messages, (std::vector<std::string>{c.message}));
        EXPECT_EQ(t.view.chips[c.winner], 120);
        EXPECT_EQ(t.view.paidOut, 120);
        EXPECT_EQ(t.game.playerJustWon, c.winner == 0);
        EXPECT_TRUE(t.game.handOver);
    }
}

namespace {

// The side-pot rule in its plainest form, to check the layered payout against: the levels are
// the distinct amounts the players still in the hand put in; pot k holds, from every seat, what
// it put in between level k - 1 and level k, and is shared equally by the best hands among the
// players in the hand who reached level k. Money above the top level (only folded players put
// it in) goes back to whoever put it in.
std::array<int, 6> modelPayout(const std::array<int, 6>& invested, const std::array<bool, 6>& in,
                               const std::array<int, 6>& rank) {
    std::vector<int> levels;
    for (int s = 0; s < 6; ++s)
        if (in[s] && invested[s] > 0) levels.push_back(invested[s]);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::array<int, 6> won{};
    int below = 0;
    for (int level : levels) {
        int pot = 0, best = -1;
        for (int s = 0; s < 6; ++s) {
            pot += std::clamp(invested[s], below, level) - below;
            if (in[s] && invested[s] >= level) best = std::max(best, rank[s]);
        }
        std::vector<int> winners;
        for (int s = 0; s < 6; ++s)
            if (in[s] && invested[s] >= level && rank[s] == best) winners.push_back(s);
        for (int s : winners) won[s] += pot / static_cast<int>(winners.size());
        below = level;
    }
    for (int s = 0; s < 6; ++s) won[s] += std::max(0, invested[s] - below);
    return won;
}

std::string cardName(int card) {
    return std::string{Deck::getCardName(card), Deck::getSuitName(Deck::returnSuit(card))};
}

} // namespace

TEST(Showdown, RandomSidePotsPayWhatThePlainSidePotRuleSays) {
    // Amounts are multiples of 600, so every pot splits evenly between up to six winners and
    // the odd-chip rule never comes in: the model needs none.
    std::mt19937 rng(20261225);
    for (int round = 0; round < 400; ++round) {
        std::array<int, 52> deck{};
        for (int i = 0; i < 52; ++i) deck[i] = Deck::deck0()[static_cast<size_t>(i)];
        std::shuffle(deck.begin(), deck.end(), rng);
        std::string board;
        for (int i = 0; i < 5; ++i) board += cardName(deck[i]) + " ";
        std::array<Seat, 6> seats{};
        std::array<std::string, 6> holes;
        std::array<int, 6> invested{}, rank{};
        std::array<bool, 6> in{};
        const int players = 2 + static_cast<int>(rng() % 5);
        for (int s = 0; s < players; ++s) {
            const int a = deck[static_cast<size_t>(5 + 2 * s)];
            const int b = deck[static_cast<size_t>(6 + 2 * s)];
            holes[s] = cardName(a) + " " + cardName(b);
            invested[s] = 600 * (1 + static_cast<int>(rng() % 6));
            // Folded players are in about one seat in four; the first seat never folds.
            in[s] = s == 0 || rng() % 4 != 0;
            seats[s] = {invested[s], holes[s].c_str(), !in[s]};
            const int seven[7] = {a, b, deck[0], deck[1], deck[2], deck[3], deck[4]};
            rank[s] = HandRankingReference::bestOfSeven(seven);
        }
        SCOPED_TRACE("board " + board);
        const Payout p = payOut(seats, board.c_str(), static_cast<int>(rng() % 6));
        EXPECT_EQ(p.won, modelPayout(invested, in, rank));
    }
}
