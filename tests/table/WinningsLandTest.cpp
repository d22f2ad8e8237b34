// Won chips on the real table, at every animation mode: whatever order the chips land in (the
// hero's fly for a time that follows their distance; a seat paid two pot layers gets the second
// while the first may still be in the air), every seat ends each hand at the stack the rules
// give it, the stored table chips follow the hero, and no chip appears or vanishes. The stacks
// expected are worked out by hand for each case.
#include "engine/Deck.h"
#include "support/GameComponentFixture.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

using S = ScriptedSignals;
using Stacks = std::array<int, Game::MAX_PLAYERS>;

int card(std::string_view name) {
    return Deck::encodeCard(name);
}

// On the board As Ks Qd Jh 2c: three ace-high straights that tie, trips and two pairs.
enum Hand { STRAIGHT_A, STRAIGHT_B, STRAIGHT_C, TRIPS, NINES, EIGHTS, NONE };
constexpr std::array<std::array<const char*, 2>, 6> HOLE{{
    {"Tc", "3h"},
    {"Td", "4h"},
    {"Th", "5d"},
    {"2d", "2h"},
    {"9c", "9d"},
    {"8c", "8d"},
}};
constexpr std::array<const char*, 5> BOARD{"As", "Ks", "Qd", "Jh", "2c"};

// Puts the chosen cards in place of those dealt, as soon as they are dealt (the showdown
// reads them; what the cards show does not matter here).
void forceCards(Game& g, const std::array<Hand, Game::MAX_PLAYERS>& hands) {
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        if (hands[s] == NONE || g.holeCards[s][0] == 0) continue;
        g.holeCards[s] = {card(HOLE[hands[s]][0]), card(HOLE[hands[s]][1])};
    }
    for (size_t i = 0; i < BOARD.size(); ++i)
        if (g.publicCards[i] != 0) g.publicCards[i] = card(BOARD[i]);
}

Stacks seatStacks(TableFixture& t) {
    Stacks s{};
    s[0] = Player::chipsInStack;
    for (int v = 0; v < Game::MAX_PLAYERS - 1; ++v) s[v + 1] = t.opponent(v).chipsInStack;
    return s;
}

int sum(const Stacks& s) {
    return std::accumulate(s.begin(), s.end(), 0);
}

const char* modeName(int mode) {
    return mode == 0 ? "quick" : mode == 1 ? "slow" : "none";
}

struct Showdown {
    const char* what;
    Stacks stacks;
    std::array<Hand, Game::MAX_PLAYERS> hands;
    Stacks expected;
};

// Everyone left in is all-in by the river; the layers are paid as the rules say.
const Showdown SHOWDOWNS[] = {
    {"the hero splits the main pot with seat 2 and wins the side pot from seat 1",
     {340, 620, 300, 0, 0, 0},
     {STRAIGHT_A, NINES, STRAIGHT_B, NONE, NONE, NONE},
     {530, 280, 450, 0, 0, 0}},
    {"the hero splits the main pot with seat 4, who wins the side pot from seat 5",
     {300, 0, 0, 0, 340, 620},
     {STRAIGHT_A, NONE, NONE, NONE, STRAIGHT_B, NINES},
     {450, 0, 0, 0, 530, 280}},
    {"a three-way split of the main pot, the hero alone in the side pot's lead",
     {500, 0, 300, 300, 700, 0},
     {STRAIGHT_A, NONE, STRAIGHT_B, STRAIGHT_C, EIGHTS, NONE},
     {800, 0, 400, 400, 200, 0}},
    {"the hero splits the main pot; seat 3 wins the second layer; seat 5's excess goes back",
     {200, 400, 0, 400, 0, 800},
     {STRAIGHT_A, NINES, NONE, STRAIGHT_B, NONE, TRIPS},
     {400, 0, 0, 1000, 0, 400}},
    {"the hero loses the main pot to seat 1 and wins the side pot from seat 2",
     {600, 300, 600, 0, 0, 0},
     {TRIPS, STRAIGHT_A, NINES, NONE, NONE, NONE},
     {600, 900, 0, 0, 0, 0}},
};

TEST(WinningsLand, EverySeatEndsAtTheRulesStackAfterSplitAndSidePotsAtEveryAnimationMode) {
    constexpr int HANDS_PER_CASE = 3;
    for (int mode = 0; mode <= 2; ++mode) {
        for (const Showdown& c : SHOWDOWNS) {
            SCOPED_TRACE(std::string(modeName(mode)) + ": " + c.what);
            TableFixture t;
            t.h.prefs().SetInt("prefs_animation", mode);
            t.open();
            t.signals.fn = [](const Game&, int) { return S::SHOVE; };
            t.dealFirstHandFrom(mode + 1);
            for (int hand = 1; hand <= HANDS_PER_CASE; ++hand) {
                SCOPED_TRACE("hand " + std::to_string(hand));
                t.setStacks(c.stacks);
                t.startHand();
                bool over = false;
                for (int n = 0; n < 8000 && !over; ++n) {
                    forceCards(t.game(), c.hands);
                    if (t.heroTurn()) t.heroAct(); // calls, all-in in the end
                    t.h.runFrames(1);
                    over = t.game().handOver && HeroBot::TableIdle(t.gc());
                }
                ASSERT_TRUE(over);
                EXPECT_EQ(seatStacks(t), c.expected);
                EXPECT_EQ(t.game().stacks, c.expected);
                EXPECT_EQ(t.chipsOnTable(), c.expected[0]);
                // Held back by the new-hand button, the table stays as it is.
                t.h.runFrames(30);
                EXPECT_EQ(seatStacks(t), c.expected);
            }
        }
    }
}

TEST(WinningsLand, AnUncontestedPotWithTheWinnersOwnBetEndsAtTheRulesStack) {
    // Table 0 (blinds 1/2): everyone calls before the flop, the winner bets the flop and the
    // others fold. The pot's last chip to fly is then the winner's own bet, which lies nearest
    // its stack and lands first.
    for (int mode = 0; mode <= 2; ++mode) {
        for (int winner = 0; winner < Game::MAX_PLAYERS; ++winner) {
            SCOPED_TRACE(std::string(modeName(mode)) + ", winner " + std::to_string(winner));
            TableFixture t;
            t.h.prefs().SetInt("prefs_animation", mode);
            t.open(0);
            const Stacks start{100, 100, 100, 100, 100, 100};
            t.setStacks(start);
            t.signals.fn = [winner](const Game& g, int seat) {
                if (!g.flopDealt) return S::CALL;
                if (seat != winner) return S::FOLD;
                // About the pot, once; then calls.
                return g.callLevel > 0 ? S::CALL : std::array<double, 2>{5, 1};
            };
            t.dealFirstHandFrom(winner);
            t.startHand();
            bool over = false, bet = false;
            for (int n = 0; n < 8000 && !over; ++n) {
                if (t.heroTurn()) {
                    const Game& g = t.game();
                    const bool owes = g.callLevel > g.investmentInStage[0];
                    if (!g.flopDealt || (winner == 0 && bet) || (winner != 0 && !owes)) {
                        t.heroAct();
                    } else if (winner == 0) {
                        bet = true;
                        EXPECT_TRUE(t.h.drag(*t.player().raiseButton, {0, 0}, {0, 160}));
                        t.heroAct();
                    } else {
                        t.heroFold();
                    }
                }
                t.h.runFrames(1);
                over = t.game().handOver && HeroBot::TableIdle(t.gc());
            }
            ASSERT_TRUE(over);
            EXPECT_FALSE(t.game().showdownSeen);
            const Stacks seats = seatStacks(t);
            EXPECT_EQ(seats, t.game().stacks);
            EXPECT_EQ(sum(seats), sum(start));
            // The winner gained what the others lost, and only that.
            EXPECT_GT(seats[static_cast<size_t>(winner)], 100);
            for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
                if (s == winner) continue;
                EXPECT_EQ(seats[static_cast<size_t>(s)], 98) << s;
            }
            EXPECT_EQ(t.chipsOnTable(), seats[0]);
        }
    }
}

TEST(WinningsLand, ANewHandTakenBeforeTheWinningsLandReadsTheStacksTheyGive) {
    // The hero wins, then taps for the next hand the moment it may: a stack is read at the
    // deal even if some won chip is still in the air, and a chip landing late changes nothing.
    TableFixture t;
    t.h.prefs().SetInt("prefs_animation", 1);
    t.open();
    const Showdown& c = SHOWDOWNS[0];
    t.setStacks(c.stacks);
    t.signals.fn = [](const Game&, int) { return S::SHOVE; };
    t.dealFirstHandFrom(1);
    t.startHand();
    bool waiting = false;
    for (int n = 0; n < 8000 && !waiting; ++n) {
        forceCards(t.game(), c.hands);
        if (t.heroTurn()) t.heroAct();
        t.h.runFrames(1);
        waiting = t.waitingForNewHand();
    }
    ASSERT_TRUE(waiting);
    t.gc().NewHand();
    ASSERT_TRUE(t.untilHeroTurn());
    // The deal read the stacks the last hand left; blinds and bets came off them since.
    const Game& g = t.game();
    EXPECT_EQ(sum(g.stacks) + g.currentPot, sum(c.expected));
    for (int n = 0; n < 600; ++n) t.h.runFrames(1);
    EXPECT_EQ(seatStacks(t), g.stacks);
    EXPECT_EQ(t.chipsOnTable(), g.stacks[0]);
}

} // namespace
