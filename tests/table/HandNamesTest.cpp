// The names a player reads at the table, on the real table scene frame by frame: the hero's
// best hand under its cards after each street (following the dealt faces, not the rules'
// cards ahead of them), hidden once the hero folds; at the showdown each layer's pot named in
// order, its winning five lifted (both fives in a split), the shown hands named by their
// seats; and none of it with the option off. Hands are staged by stacking the deck.
#include "support/GameComponentFixture.h"

#include "engine/Deck.h"
#include "table/CardAnimator.h"
#include "table/HandNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

using S = ScriptedSignals;
constexpr int HEADS_UP_SEAT = 3; // the one opponent left at a heads-up table

int card(std::string_view name) {
    return Deck::encodeCard(name);
}

uint32_t bits(std::initializer_list<int> cardIndexes) {
    uint32_t out = 0;
    for (const int i : cardIndexes) out |= 1u << i;
    return out;
}

HandNames& names() {
    return *HandNames::singleton;
}

// A label's words while it shows, "" while it is hidden.
std::string showing(const Ref<Label>& l) {
    if (!l || !l->element()->activeInHierarchy()) return "";
    return toUtf8(l->text);
}

// Deals the next hand as given: two cards per seat (seats not listed get cards nobody
// named), then the board. Call it before the hand starts; it stacks the deck once the new
// hand has shuffled it, ahead of the deal.
struct Staged {
    std::array<std::array<const char*, 2>, Game::MAX_PLAYERS> holes{};
    std::array<const char*, 5> board{};
};
void startStagedHand(TableFixture& t, const Staged& s) {
    std::vector<int> named;
    for (const auto& h : s.holes)
        for (const char* c : h)
            if (c) named.push_back(card(c));
    for (const char* c : s.board) named.push_back(card(c));
    std::vector<int> spare;
    for (const int c : Deck::deck0())
        if (std::find(named.begin(), named.end(), c) == named.end()) spare.push_back(c);
    std::vector<int> order;
    size_t next = 0;
    for (const auto& h : s.holes)
        for (const char* c : h) order.push_back(c ? card(c) : spare[next++]);
    for (const char* c : s.board) order.push_back(card(c));

    const int before = t.h.countLogged("NUM PLAYERS:");
    t.startHand();
    ASSERT_GE(t.framesUntil([&] { return t.h.countLogged("NUM PLAYERS:") > before; }, 60), 0);
    t.game().deck.stackTop(order);
}

// Plays the hand to its end with the hero checking or calling, and returns the hero's
// hand name at each of its turns.
std::vector<std::string> namesAtHeroTurns(TableFixture& t) {
    std::vector<std::string> seen;
    for (int n = 0; n < 6000 && !(t.game().handOver && HeroBot::TableIdle(t.gc())); ++n) {
        if (t.heroTurn()) {
            seen.push_back(showing(names().heroHand));
            t.heroAct();
            // The button stays up for the moment the action takes.
            t.framesUntil([&] { return !t.heroTurn(); }, 60);
            continue;
        }
        t.h.runFrames(1);
    }
    return seen;
}

TableFixture& headsUp(TableFixture& t) {
    t.h.prefs().SetInt(TableVisit::PREFS_OPPONENTS, 1);
    t.open();
    t.signals.fn = [](const Game&, int) { return S::CALL; };
    return t;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The hero's hand
// ---------------------------------------------------------------------------------------------

TEST(HandNames, TheHeroSeesItsBestHandNamedAfterEachStreet) {
    struct Case {
        const char* what;
        std::array<const char*, 2> hero;
        std::array<const char*, 5> board;
        std::array<const char*, 4> expected; // pre-flop, flop, turn, river
    };
    const Case cases[] = {
        {"pocket pair to trips, full house, quads",
         {"9c", "9d"},
         {"9h", "4s", "2c", "4d", "9s"},
         {"Pair of Nines", "Three Nines", "Full House, Nines over Fours", "Four Nines"}},
        {"high card to a pair and two pair",
         {"Ac", "Kd"},
         {"Kh", "7s", "2c", "7d", "3h"},
         {"High Card, Ace", "Pair of Kings", "Two Pair, Kings and Sevens",
          "Two Pair, Kings and Sevens"}},
        {"the wheel",
         {"Ah", "2d"},
         {"3c", "4s", "9h", "5d", "Kc"},
         {"High Card, Ace", "High Card, Ace", "Straight, Five high", "Straight, Five high"}},
        {"a straight",
         {"6c", "7d"},
         {"8h", "9s", "Kd", "Tc", "2h"},
         {"High Card, Seven", "High Card, King", "Straight, Ten high", "Straight, Ten high"}},
        {"a flush on the turn",
         {"Kh", "8h"},
         {"2h", "7h", "Jc", "Qh", "3s"},
         {"High Card, King", "High Card, King", "Flush, King high", "Flush, King high"}},
        {"a straight flush",
         {"8s", "9s"},
         {"Ts", "Js", "2d", "Qs", "Ah"},
         {"High Card, Nine", "High Card, Jack", "Straight Flush, Queen high",
          "Straight Flush, Queen high"}},
        {"the board plays",
         {"2c", "3d"},
         {"As", "Ks", "Qs", "Js", "Ts"},
         {"High Card, Three", "High Card, Ace", "High Card, Ace", "Royal Flush"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture t;
        headsUp(t);
        Staged s;
        s.holes[0] = c.hero;
        s.board = c.board;
        startStagedHand(t, s);
        const std::vector<std::string> seen = namesAtHeroTurns(t);
        ASSERT_EQ(seen.size(), 4u);
        for (size_t street = 0; street < 4; ++street)
            EXPECT_EQ(seen[street], c.expected[street]) << "street " << street;
        // The last name stays with the hand until the next one is dealt.
        EXPECT_EQ(showing(names().heroHand), c.expected[3]);
    }
}

TEST(HandNames, TheNameChangesWhenTheFlopHasTurnedNotWhenTheRulesDrawIt) {
    TableFixture t;
    headsUp(t);
    Staged s;
    s.holes[0] = {"9c", "9d"};
    s.board = {"9h", "4s", "2c", "4d", "9s"};
    // No name before there are cards.
    EXPECT_EQ(showing(names().heroHand), "");
    startStagedHand(t, s);
    EXPECT_EQ(showing(names().heroHand), "");
    ASSERT_TRUE(t.untilHeroTurn());
    t.heroAct();
    ASSERT_GE(t.framesUntilLogged("DEALING FLOP", 600), 0);
    // The rules hold the flop; the screen does not show it yet.
    EXPECT_EQ(t.game().publicCards[0], card("9h"));
    EXPECT_EQ(showing(names().heroHand), "Pair of Nines");
    const int turned = t.framesUntil(
        [&] { return names().faceShowing(2) == card("2c") && names().faceShowing(0) != 0; }, 200);
    ASSERT_GT(turned, 0);
    t.h.runFrames(1);
    EXPECT_EQ(showing(names().heroHand), "Three Nines");
}

TEST(HandNames, TheNameGoesWhenTheHeroFolds) {
    TableFixture t;
    headsUp(t);
    // A bet to fold to.
    t.signals.fn = [](const Game&, int) { return S::SHOVE; };
    Staged s;
    s.holes[0] = {"Ac", "Kd"};
    s.board = {"Kh", "7s", "2c", "7d", "3h"};
    startStagedHand(t, s);
    ASSERT_TRUE(t.untilHeroTurn());
    EXPECT_EQ(showing(names().heroHand), "High Card, Ace");
    t.heroFold();
    t.h.runFrames(2);
    EXPECT_EQ(showing(names().heroHand), "");
    ASSERT_TRUE(t.untilHandOver());
    EXPECT_EQ(showing(names().heroHand), "");
    EXPECT_EQ(names().markedCards(), 0u);
    EXPECT_EQ(showing(names().potName), "");
}

// ---------------------------------------------------------------------------------------------
// The showdown
// ---------------------------------------------------------------------------------------------

TEST(HandNames, TheWinningFiveAreLiftedAndTheShownHandNamedWhileTheMessageShows) {
    struct Case {
        const char* what;
        std::array<const char*, 2> hero, villain;
        std::array<const char*, 5> board;
        uint32_t marked;
        const char* heroName;
        const char* villainName;
    };
    // The heads-up opponent's cards are card indexes 11 and 12.
    const Case cases[] = {
        {"the hero's straight",
         {"6c", "7d"},
         {"Ac", "3d"},
         {"8h", "9s", "Kd", "Tc", "2h"},
         bits({5, 6, 0, 1, 3}),
         "Straight, Ten high",
         "High Card, Ace"},
        {"the opponent's flush",
         {"Ac", "Jd"},
         {"Kh", "8h"},
         {"2h", "7h", "Jc", "Qh", "3s"},
         bits({11, 12, 0, 1, 3}),
         "Pair of Jacks",
         "Flush, King high"},
        {"the hero's full house",
         {"9c", "9d"},
         {"Ac", "Qd"},
         {"4s", "9h", "2c", "Ks", "4d"},
         bits({5, 6, 0, 1, 4}),
         "Full House, Nines over Fours",
         "Pair of Fours"},
        {"a split: both fives",
         {"Ah", "Kd"},
         {"As", "Kc"},
         {"Kh", "Qd", "Jc", "3s", "2h"},
         bits({5, 6, 11, 12, 0, 1, 2}),
         "Pair of Kings",
         "Pair of Kings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture t;
        headsUp(t);
        Staged s;
        s.holes[0] = c.hero;
        s.holes[HEADS_UP_SEAT] = c.villain;
        s.board = c.board;
        startStagedHand(t, s);
        namesAtHeroTurns(t);
        ASSERT_TRUE(t.game().handOver);
        ASSERT_FALSE(t.boardMessage().empty());
        EXPECT_EQ(names().markedCards(), c.marked);
        EXPECT_EQ(showing(names().potName), "Main pot");
        EXPECT_EQ(showing(names().heroHand), c.heroName);
        EXPECT_EQ(showing(names().shownHands[HEADS_UP_SEAT - 1]), c.villainName);

        // A lifted card stands above its shadow; the cards left out are dimmed.
        const CardAnimator& dealer = *GameBoard::cardAnimator;
        for (int i = 0; i < CardAnimator::NUM_CARDS; ++i) {
            const Element* face = dealer.dealtCards2[static_cast<size_t>(i)].get();
            const Element* shadow = dealer.dealtCards[static_cast<size_t>(i)].get();
            if (!face || names().faceShowing(i) == 0) continue;
            const float rise = face->localPosition().y - shadow->localPosition().y;
            const float tint = face->findComponent<WorldSprite>()->color.r;
            if ((c.marked >> i) & 1u) {
                EXPECT_NEAR(rise, HandNames::LIFT, 1e-4) << "card " << i;
                EXPECT_EQ(tint, 1.0f) << "card " << i;
            } else {
                EXPECT_NEAR(rise, 0, 1e-4) << "card " << i;
                EXPECT_EQ(tint, HandNames::DIMMED) << "card " << i;
            }
        }

        // The next hand starts clean.
        t.startHand();
        ASSERT_GE(t.framesUntilLogged("NUM PLAYERS:", 60), 0);
        t.h.runFrames(1);
        EXPECT_EQ(names().markedCards(), 0u);
        EXPECT_EQ(showing(names().potName), "");
        EXPECT_EQ(showing(names().shownHands[HEADS_UP_SEAT - 1]), "");
    }
}

TEST(HandNames, EachPotIsNamedInTheOrderItIsPaidWithItsWinnersFive) {
    struct Pot {
        std::string name;
        std::string message; // its first line; %1 and %2 stand for seats 1's and 2's names
        uint32_t marked;
    };
    struct Case {
        const char* what;
        std::array<int, Game::MAX_PLAYERS> stacks;
        std::vector<Pot> pots;
    };
    // Everyone all-in: the hero's aces beat seat 1's kings, which beat seat 2's queens and
    // seat 3's jacks, on a board that gives nobody more (its 9, 8 and 5 are everyone's kickers).
    const Case cases[] = {
        {"a main pot and two side pots",
         {100, 200, 300, 300, 0, 0},
         {{"Main pot", "You win 400 chips with", bits({5, 6, 3, 2, 1})},
          {"Side pot 1", "%1 wins 300 chip subpot with", bits({7, 8, 3, 2, 1})},
          {"Side pot 2", "%2 wins 200 chip subpot with", bits({9, 10, 3, 2, 1})}}},
        {"the biggest stack wins them all at once",
         {300, 100, 200, 0, 0, 0},
         {{"Main pot and side pots", "You win 500 chips with", bits({5, 6, 3, 2, 1})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture t;
        t.open();
        t.setStacks(c.stacks);
        t.signals.fn = [](const Game&, int) { return S::SHOVE; };
        Staged s;
        s.holes[0] = {"Ah", "Ad"};
        s.holes[1] = {"Kh", "Kd"};
        s.holes[2] = {"Qh", "Qd"};
        s.holes[3] = {"Jh", "Jd"};
        s.board = {"2c", "5s", "8c", "9d", "3h"};
        startStagedHand(t, s);

        std::vector<Pot> seen;
        std::string last;
        for (int n = 0; n < 6000 && !(t.game().handOver && HeroBot::TableIdle(t.gc())); ++n) {
            if (t.heroTurn()) {
                t.heroAct();
                continue;
            }
            t.h.runFrames(1);
            const std::string m = t.boardMessage();
            if (m != last && !m.empty()) {
                seen.push_back(
                    {showing(names().potName), m.substr(0, m.find('\n')), names().markedCards()});
            }
            last = m;
        }
        ASSERT_TRUE(t.game().handOver);
        auto withNames = [&](std::string text) {
            for (const auto& [mark, view] : {std::pair{"%1", 0}, std::pair{"%2", 1}})
                if (const size_t at = text.find(mark); at != std::string::npos)
                    text.replace(at, 2, t.text(t.gc().opponentNames[static_cast<size_t>(view)]));
            return text;
        };
        ASSERT_EQ(seen.size(), c.pots.size());
        for (size_t k = 0; k < seen.size(); ++k) {
            SCOPED_TRACE("payout " + std::to_string(k));
            EXPECT_EQ(seen[k].name, c.pots[k].name);
            EXPECT_EQ(seen[k].message, withNames(c.pots[k].message));
            EXPECT_EQ(seen[k].marked, c.pots[k].marked);
        }
        // Every shown hand is named beside its seat.
        EXPECT_EQ(showing(names().shownHands[0]), "Pair of Kings");
        EXPECT_EQ(showing(names().shownHands[1]), "Pair of Queens");
        EXPECT_EQ(showing(names().shownHands[2]), c.stacks[3] > 0 ? "Pair of Jacks" : "");
        EXPECT_EQ(showing(names().shownHands[3]), "");
    }
}

TEST(HandNames, WithTheOptionOffNothingIsNamedOrMarked) {
    TableFixture t;
    t.h.prefs().SetInt(HandNames::PREFS_HAND_NAMES, 1);
    headsUp(t);
    Staged s;
    s.holes[0] = {"6c", "7d"};
    s.holes[HEADS_UP_SEAT] = {"Ac", "3d"};
    s.board = {"8h", "9s", "Kd", "Tc", "2h"};
    startStagedHand(t, s);
    const std::vector<std::string> seen = namesAtHeroTurns(t);
    EXPECT_EQ(seen, std::vector<std::string>(4, ""));
    ASSERT_TRUE(t.game().handOver);
    EXPECT_EQ(t.boardMessage().rfind("You win", 0), 0u) << t.boardMessage();
    EXPECT_FALSE(names().on());
    EXPECT_EQ(names().markedCards(), 0u);
    EXPECT_EQ(showing(names().potName), "");
    for (const Ref<Label>& l : names().shownHands) EXPECT_EQ(showing(l), "");
    for (const Ref<Element>& face : GameBoard::cardAnimator->dealtCards2) {
        if (!face) continue;
        EXPECT_EQ(face->findComponent<WorldSprite>()->color.r, 1.0f);
    }
}
