// The quick bet sizes: what each size stages for a table of betting situations, that every
// size offered is a raise the rules take, and the bar on the real table, where a tap stages
// the size on the raise control and the action button puts it in.
#include "table/QuickBets.h"

#include "support/GameComponentFixture.h"
#include "table/RaiseButton.h"
#include "table/support/SeatFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

using namespace marrowby;
using namespace marrowby::testing;

TEST(QuickBets, EachSizeStagesALegalRaiseForTheSituation) {
    using Q = QuickBets;
    struct Offered {
        int raise;
        bool enabled;
    };
    struct Case {
        const char* what;
        std::array<int, Game::MAX_PLAYERS> stacks, invested;
        int pot, callLevel, lastRaise, stage;
        std::array<bool, Game::MAX_PLAYERS> folded;
        // MIN, HALF_POT, POT, ALL_IN
        std::array<Offered, Q::SIZES> offers;
    };
    constexpr std::array<bool, Game::MAX_PLAYERS> none{};
    constexpr std::array<bool, Game::MAX_PLAYERS> headsUpWith1{false, false, true,
                                                               true,  true,  true};
    // Blinds 10 and 20 throughout.
    const Case cases[] = {
        // The hero first to speak before the flop: 30 in the pot, 20 to call. The pot once
        // called is 50; half of it, 25, is below the minimum and gives the minimum.
        {"big stack before the flop",
         {1000, 990, 980, 1000, 1000, 1000},
         {0, 10, 20, 0, 0, 0},
         30,
         20,
         0,
         Game::PRE_FLOP,
         none,
         {{{20, true}, {20, true}, {50, true}, {980, true}}}},
        // 60 behind facing 20: 40 over the call is all there is. The pot is out of reach, so
        // it is dimmed and stages the all-in; half the pot still fits.
        {"short stack",
         {60, 990, 980, 1000, 1000, 1000},
         {0, 10, 20, 0, 0, 0},
         30,
         20,
         0,
         Game::PRE_FLOP,
         none,
         {{{20, true}, {20, true}, {40, false}, {40, true}}}},
        // 30 behind facing 20: even the minimum is more than the stack, so only the all-in
        // (10 over the call) is offered.
        {"shorter than the minimum",
         {30, 990, 980, 1000, 1000, 1000},
         {0, 10, 20, 0, 0, 0},
         30,
         20,
         0,
         Game::PRE_FLOP,
         none,
         {{{10, false}, {10, false}, {10, false}, {10, true}}}},
        // Seat 3 raised to 60 (a raise of 40): the minimum is 40 + a big blind over the call,
        // the pot once called 150, half of it 75, in whole small blinds 70.
        {"min-raise after a raise",
         {1000, 1000, 990, 980, 940, 1000},
         {0, 0, 10, 20, 60, 0},
         90,
         60,
         40,
         Game::PRE_FLOP,
         none,
         {{{60, true}, {70, true}, {150, true}, {940, true}}}},
        // On the flop: 200 from before the flop and a bet of 50 from seat 1. The pot once
        // called is 300.
        {"pot size after bets",
         {900, 850, 900, 900, 900, 900},
         {0, 50, 0, 0, 0, 0},
         250,
         50,
         50,
         Game::FLOP,
         none,
         {{{70, true}, {150, true}, {300, true}, {850, true}}}},
        // Heads-up with seat 1, which has 100 behind its bet: nothing above that is useful,
        // so the sizes stop at it and the all-in stages it.
        {"opponent shorter than the hero",
         {1000, 100, 0, 0, 0, 0},
         {0, 20, 0, 0, 0, 0},
         220,
         20,
         20,
         Game::FLOP,
         headsUpWith1,
         {{{40, true}, {100, false}, {100, false}, {100, true}}}},
        // Seat 1 is all in: there is nobody to raise.
        {"nobody to raise",
         {1000, 0, 0, 0, 0, 0},
         {0, 300, 0, 0, 0, 0},
         520,
         300,
         280,
         Game::FLOP,
         headsUpWith1,
         {{{0, false}, {0, false}, {0, false}, {0, false}}}},
    };
    SilentView view;
    const int oldSmall = Game::smallBlind, oldBig = Game::bigBlind, oldUnit = Game::smallBlind0;
    Game::smallBlind = Game::smallBlind0 = 10;
    Game::bigBlind = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto situation = [&] {
            auto g = std::make_unique<Game>(view);
            g->setLogging(false);
            g->stacks = c.stacks;
            g->investmentInStage = c.invested;
            g->investmentInHand = c.invested;
            g->currentPot = c.pot;
            g->callLevel = c.callLevel;
            g->lastRaiseAmount = c.lastRaise;
            g->folded = c.folded;
            return g;
        };
        const auto game = situation();
        for (int s = 0; s < Q::SIZES; ++s) {
            SCOPED_TRACE(Q::CAPTIONS[s]);
            const Q::Offer offer = Q::OfferFor(*game, static_cast<Q::Size>(s));
            EXPECT_EQ(offer.raise, c.offers[s].raise);
            EXPECT_EQ(offer.enabled, c.offers[s].enabled);
            if (offer.raise == 0) continue;
            // Whatever a size stages, the rules put in as the raise it is.
            auto rules = situation();
            rules->takeAction(c.stage, 0, {0, 0}, true, false, false, false, offer.raise);
            const int heroMax = c.stacks[0] + c.invested[0];
            EXPECT_EQ(rules->investmentInStage[0], std::min(c.callLevel + offer.raise, heroMax));
            EXPECT_EQ(rules->lastRaiseAmount, std::max(c.lastRaise, offer.raise));
        }
    }
    Game::smallBlind = oldSmall;
    Game::bigBlind = oldBig;
    Game::smallBlind0 = oldUnit;
}

namespace {

QuickBets& barOf(TableFixture& t) {
    QuickBets* q = t.gc().actionButton->parent()->findComponentInChildren<QuickBets>(true);
    EXPECT_NE(q, nullptr);
    return *q;
}

bool barShown(const QuickBets& q) {
    return q.buttons[0] && q.buttons[0]->activeInHierarchy();
}

// The hero to speak before the flop facing the big blind of 20, everyone at 1000: dealer 1,
// seats 2 and 3 post, seats 4 and 5 call.
void toHeroTurn(TableFixture& t) {
    t.open();
    t.setStacks({1000, 1000, 1000, 1000, 1000, 1000});
    t.dealFirstHandFrom(0);
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    t.h.runFrames(1);
}

} // namespace

TEST(QuickBets, ATapStagesTheSizeAndTheActionButtonPutsItIn) {
    TableFixture t;
    QuickBets* bar = nullptr;
    // Before the hero's turn the bar stays hidden.
    t.open();
    bar = &barOf(t);
    EXPECT_FALSE(barShown(*bar));
    t.setStacks({1000, 1000, 1000, 1000, 1000, 1000});
    t.dealFirstHandFrom(0);
    t.startHand();
    // Nor while the others decide.
    int shownEarly = 0;
    ASSERT_GE(t.framesUntil([&] {
        if (t.heroTurn()) return true;
        shownEarly += barShown(*bar);
        return false;
    }),
              0);
    EXPECT_EQ(shownEarly, 0);
    t.h.runFrames(1);
    ASSERT_TRUE(barShown(*bar));

    // 20 to call into 70 (the blinds and two calls): a pot raise is 90 over the call.
    ASSERT_TRUE(t.h.tap(*bar->buttons[QuickBets::POT]));
    EXPECT_EQ(t.text(t.player().actionText), "RAISE $90");
    EXPECT_EQ(Player::amountToPush, 110);
    EXPECT_GT(Player::previewChipCount(), 0);
    // Another size replaces it.
    ASSERT_TRUE(t.h.tap(*bar->buttons[QuickBets::MIN]));
    EXPECT_EQ(t.text(t.player().actionText), "RAISE $20");
    EXPECT_EQ(Player::amountToPush, 40);

    t.heroAct();
    ASSERT_GE(t.framesUntil([&] { return !t.game().heroTurnPending(); }, 30), 0);
    EXPECT_EQ(t.game().investmentInStage[0], 40);
    EXPECT_EQ(t.game().lastRaiseAmount, 20);
    EXPECT_FALSE(barShown(*bar));
}

TEST(QuickBets, ADimmedSizeStagesNothing) {
    TableFixture t;
    t.open();
    // 30 behind facing 20: only the all-in is offered.
    t.setStacks({30, 1000, 1000, 1000, 1000, 1000});
    t.dealFirstHandFrom(0);
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    t.h.runFrames(1);
    QuickBets& bar = barOf(t);
    ASSERT_TRUE(barShown(bar));
    EXPECT_LT(SeatFixture::alpha(bar.buttons[QuickBets::POT].get()), 0.5f);
    t.h.tap(*bar.buttons[QuickBets::POT]);
    EXPECT_EQ(t.text(t.player().actionText), "CALL $20");
    t.h.tap(*bar.buttons[QuickBets::ALL_IN]);
    EXPECT_EQ(t.text(t.player().actionText), "ALL IN");
    EXPECT_EQ(Player::amountToPush, 30);
}

TEST(QuickBets, TheOptionKeepsTheBarAway) {
    TableFixture t;
    t.h.prefs().SetInt(QuickBets::PREF, 1);
    toHeroTurn(t);
    EXPECT_FALSE(barShown(barOf(t)));
}
