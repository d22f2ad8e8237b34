// The table controller on the real table scene, frame by frame: the first frame and the
// new-hand routine, the deal's quick and slow pacing, the turn driver's pauses and the fold
// watcher, streets run without turns when everyone is all-in, the uncontested award, a split
// pot, the end of a hand and of a visit, fast-forward, the animation and sound preferences,
// the heads-up option, blind increases and the stack rounding at a hand's start.
#include "support/GameComponentFixture.h"
#include "support/SeatFixture.h"

#include "anim/CustomAnimation.h"
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/PlayerStats.h"
#include "foundation/Util.h"
#include "table/CardAnimator.h"
#include "table/RaiseButton.h"
#include "table/Sounds.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <vector>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

using S = ScriptedSignals;

// Card codes by name.
int card(std::string_view name) {
    return Deck::encodeCard(name);
}

// The frames (counted from now) on which each occurrence of fragment is logged, and the frame
// on which stop is, running at most max frames.
struct Timeline {
    std::vector<int> frames;
    int stop = -1;
};
Timeline timeline(TableFixture& t, std::string_view fragment, std::string_view stop,
                  int max = 600) {
    Timeline out;
    const int stopBefore = t.h.countLogged(stop);
    int seen = t.h.countLogged(fragment);
    for (int n = 1; n <= max; ++n) {
        t.h.runFrames(1);
        for (const int c = t.h.countLogged(fragment); seen < c; ++seen) out.frames.push_back(n);
        if (t.h.countLogged(stop) > stopBefore) {
            out.stop = n;
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// First frame and the new-hand routine
// ---------------------------------------------------------------------------------------------

TEST(GameComponent, TheTableWaitsForATapAndTheHandStartsATenthOfASecondLater) {
    TableFixture t;
    t.open();
    EXPECT_EQ(Game::singleton, &t.game());
    EXPECT_TRUE(t.shown(t.gc().tapToStart));
    EXPECT_FALSE(t.shown(t.gc().canvasOverlay));
    EXPECT_FALSE(t.shown(t.gc().newHandButton));
    EXPECT_FALSE(t.shown(t.gc().actionButton));
    t.h.runFrames(120);
    EXPECT_FALSE(t.h.logged("NEW HAND"));

    t.startHand();
    // The tap lands on the release frame; the routine waits 0.1 s (six frames).
    EXPECT_EQ(t.framesUntilLogged("====== NEW HAND ======"), 6);
    EXPECT_TRUE(t.shown(t.gc().canvasOverlay));
    EXPECT_EQ(t.h.countLogged("NUM PLAYERS: 6"), 1);
    EXPECT_TRUE(t.h.logged("DEALER: "));
}

TEST(GameComponent, DoubleTapsAndTapsDuringAHandStartNothingMore) {
    TableFixture t;
    t.open();
    t.gc().NewHand();
    t.gc().NewHand();
    t.h.runFrames(10);
    EXPECT_EQ(t.h.countLogged("====== NEW HAND ======"), 1);

    // During the hand the overlay takes a tap anywhere on the table, and a direct call is
    // refused too.
    EXPECT_FALSE(t.h.tap(*t.gc().tapToStart));
    t.gc().NewHand();
    t.h.runFrames(20);
    EXPECT_EQ(t.h.countLogged("====== NEW HAND ======"), 1);
}

// ---------------------------------------------------------------------------------------------
// The deal
// ---------------------------------------------------------------------------------------------

TEST(GameComponent, AQuickDealPausesASecondAfterTheCardsASlowOneDoesNot) {
    struct Case {
        int animation;
        // Frames from one card's deal sound to the next, in dealing order from the seat after
        // the dealer (seats 4, 5, hero, 1, 2, 3, twice), and from the last to the first turn.
        std::vector<int> gaps;
        int toFirstTurn;
    };
    // Quick: each card holds the queue only for its two-frame sound step; then the 1 s pause
    // (61 visits) and the continuation, which runs the frame after it reaches the front. Slow:
    // an opponent card holds the queue for its sound and its 0.15 s pause (2 + 10 frames), a
    // hero card also while it flattens and opens (2 + 10 + 10 + 10); no 1 s pause. (A deal
    // sound is heard on the frame after its step starts.)
    const std::vector<Case> cases{
        {0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 63},
        {1, {12, 12, 32, 12, 12, 12, 12, 12, 32, 12, 12}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("prefs_animation " + std::to_string(c.animation));
        TableFixture t;
        t.h.prefs().SetInt("prefs_animation", c.animation);
        t.open();
        t.dealFirstHandFrom(2);
        t.startHand();
        const Timeline deal = timeline(t, "Playing deal", "SHOWING RAISE BUTTON");
        ASSERT_EQ(deal.frames.size(), 12u);
        ASSERT_GT(deal.stop, 0) << "the hero's turn never came";
        std::vector<int> gaps;
        for (size_t i = 1; i < deal.frames.size(); ++i)
            gaps.push_back(deal.frames[i] - deal.frames[i - 1]);
        EXPECT_EQ(gaps, c.gaps);
        EXPECT_EQ(deal.stop - deal.frames.back(), c.toFirstTurn);
        EXPECT_TRUE(t.heroTurn());
    }
}

// ---------------------------------------------------------------------------------------------
// The turn driver's pauses and the fold watcher
// ---------------------------------------------------------------------------------------------

TEST(GameComponent, TheNextTurnComesHalfASecondAfterTheWatcherSeesTheHerosFold) {
    TableFixture t;
    t.open();
    t.dealFirstHandFrom(2); // dealer 3: seats 4 and 5 post, the hero speaks first
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    t.heroFold();
    ASSERT_TRUE(t.game().folded[0]);
    EXPECT_TRUE(t.shown(t.gc().fastFowardButton));
    // The fold's own frame is the watcher's first; on the tenth it hands the turn on.
    EXPECT_EQ(t.framesUntilLogged("HERO JUST FOLDED"), 9);
    EXPECT_TRUE(t.h.logged("NEXT ACTIVE PLAYER: 1"));
    // SHORT_DELAY on the controller's queue completes on its 31st visit; the driver's
    // callback runs on the frame after.
    EXPECT_EQ(t.framesUntilLogged("PLAYER 1 CARDS"), 32);
}

TEST(GameComponent, AfterAnOpponentActsTheDriverWaitsItsPause) {
    struct Case {
        int animation;
        std::array<double, 2> seat1;
        // Frames from seat 1's decision to seat 2's.
        int frames;
    };
    // Quick pacing: 0.5 s after a call and after a fold. Slow pacing (offline): 1.5 s after a
    // call, 1 s after a fold. A fold first plays its sound step (two frames); every pause
    // then lasts 60 × d + 1 visits and the driver runs on the frame after.
    for (const Case c :
         {Case{0, S::CALL, 32}, Case{0, S::FOLD, 34}, Case{1, S::CALL, 92}, Case{1, S::FOLD, 64}}) {
        SCOPED_TRACE("prefs_animation " + std::to_string(c.animation) +
                     (c.seat1 == S::CALL ? ", call" : ", fold"));
        TableFixture t;
        t.h.prefs().SetInt("prefs_animation", c.animation);
        t.open();
        t.signals.fn = [&](const Game&, int seat) { return seat == 1 ? c.seat1 : S::CALL; };
        t.dealFirstHandFrom(3); // dealer 4: seat 5 and the hero post, seat 1 speaks first
        t.startHand();
        ASSERT_GE(t.framesUntilLogged("PLAYER 1 CARDS", 600), 0);
        EXPECT_EQ(t.framesUntilLogged("PLAYER 2 CARDS", 200), c.frames);
    }
}

// ---------------------------------------------------------------------------------------------
// Streets, showdown and the awards
// ---------------------------------------------------------------------------------------------

TEST(GameComponent, WhenEveryoneIsAllInBeforeTheFlopTheStreetsFollowWithoutATurn) {
    TableFixture t;
    t.h.prefs().SetInt(TableVisit::PREFS_OPPONENTS, 1);
    t.open();
    t.setStacks({20, 0, 0, 20, 0, 0});
    // Seat 3 deals and posts the small blind; the hero's big blind is all it has, and the
    // opponent's call is all it has.
    t.dealFirstHandFrom(0);
    t.startHand();
    const Timeline streets = timeline(t, "DEALING ", "SHOWDOWN", 1500);
    ASSERT_EQ(streets.frames.size(), 3u);
    ASSERT_GT(streets.stop, 0);
    // The flop's three cards each hold the card queue for their sound and 0.15 s pause
    // (12 frames), the turn and the river one card each; every street then waits 1 s (61
    // visits) and its continuation two frames: reaching the front, then running.
    EXPECT_EQ(streets.frames[1] - streets.frames[0], 3 * 12 + 61 + 2);
    EXPECT_EQ(streets.frames[2] - streets.frames[1], 12 + 61 + 2);
    EXPECT_EQ(streets.stop - streets.frames[2], 12 + 61 + 2);
    EXPECT_FALSE(t.h.logged("SHOWING RAISE BUTTON"));
    ASSERT_TRUE(t.untilHandOver());
    EXPECT_EQ(Player::chipsInStack + t.opponent(2).chipsInStack, 40);
}

TEST(GameComponent, WhenAllButOneFoldTheLastTakesThePotWithoutAShowdown) {
    struct Case {
        int dealerBefore;
        int winner;
        int heroStackAfter;
    };
    // Dealer 4: seat 5 posts 10 and the hero 20, and everyone folds to the hero. Dealer 3:
    // seats 4 and 5 post; the hero, speaking first, folds as well, and seat 5 takes it.
    for (const Case c : {Case{3, 0, 1010}, Case{2, 5, 1000}}) {
        SCOPED_TRACE("winner " + std::to_string(c.winner));
        TableFixture t;
        t.open();
        t.signals.fn = [](const Game&, int) { return S::FOLD; };
        t.dealFirstHandFrom(c.dealerBefore);
        t.startHand();
        if (c.winner != 0) {
            ASSERT_TRUE(t.untilHeroTurn());
            t.heroFold();
        }
        ASSERT_TRUE(t.untilHandOver());
        const std::string who =
            c.winner == 0 ? "You take" : t.text(t.gc().opponentNames[c.winner - 1]) + " takes";
        EXPECT_EQ(t.boardMessage(), who + " the 30 chip pot");
        EXPECT_FALSE(t.h.logged("SHOWDOWN"));
        EXPECT_EQ(Player::chipsInStack, c.heroStackAfter);
        EXPECT_EQ(t.game().stacks[0], c.heroStackAfter);
        EXPECT_EQ(t.chipsOnTable(), c.heroStackAfter);
        if (c.winner != 0) {
            EXPECT_EQ(t.opponent(c.winner - 1).chipsInStack, 1010);
        }
        // The table waits for the next hand.
        EXPECT_TRUE(t.waitingForNewHand());
        EXPECT_TRUE(t.game().waitingToContinue);
        EXPECT_FLOAT_EQ(Util::GetAlpha(t.gc().tapToStart.get()), GameComponent::TAP_TO_START_ALPHA);
        EXPECT_FALSE(t.shown(t.gc().canvasOverlay));
    }
}

TEST(GameComponent, AnUncontestedPotAfterTheFlopTakesThePotLabelDown) {
    TableFixture t;
    t.h.prefs().SetInt(TableVisit::PREFS_OPPONENTS, 1);
    t.open();
    // The hero deals and calls; seat 3 checks, then shoves on the flop and the hero folds.
    t.signals.fn = [](const Game& g, int) {
        return g.determineActionsStage == Game::PRE_FLOP ? S::CALL : S::SHOVE;
    };
    t.dealFirstHandFrom(3);
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    t.heroAct();
    ASSERT_GE(t.framesUntilLogged("DEALING FLOP"), 0);
    ASSERT_TRUE(t.untilHeroTurn());
    ASSERT_EQ(t.text(GameBoard::singleton->potText), "$40");
    EXPECT_GT(Util::GetAlpha(GameBoard::singleton->potText->element()), 0);
    t.heroFold();
    ASSERT_TRUE(t.untilHandOver());
    EXPECT_EQ(t.boardMessage(), t.text(t.gc().opponentNames[2]) + " takes the 1020 chip pot");
    // The message names the whole pot; the label's last amount would be out of date.
    EXPECT_EQ(Util::GetAlpha(GameBoard::singleton->potText->element()), 0);
}

TEST(GameComponent, LabelsFollowTheChipsWhenTheyLand) {
    TableFixture t;
    t.open();
    t.signals.fn = [](const Game&, int) { return S::FOLD; };
    t.dealFirstHandFrom(3); // seat 5 posts 10, the hero 20; everyone folds to the hero
    t.startHand();
    ASSERT_GE(t.framesUntilLogged("PLAYER 5 ADDED: 10"), 0);
    // A bet takes the stack label down at once; the bet label waits for the chips.
    EXPECT_EQ(t.text(t.opponent(4).stackText), "$990");
    EXPECT_EQ(t.opponent(4).pushChips, 0);
    const int landed = t.framesUntil([&] { return t.opponent(4).pushChips == 10; }, 60);
    // The chips' sound step (two frames), then a 0.2 s flight completing on its 13th visit.
    EXPECT_EQ(landed, 2 + 13);
    EXPECT_EQ(t.text(t.opponent(4).pushText), "$10");

    ASSERT_GE(t.framesUntil([&] { return t.boardMessage() == "You take the 30 chip pot"; }), 0);
    // The pot is the hero's by the rules before its chips have flown.
    EXPECT_EQ(t.game().stacks[0], 1010);
    EXPECT_EQ(Player::chipsInStack, 980);
    ASSERT_TRUE(t.untilHandOver());
    EXPECT_EQ(Player::chipsInStack, 1010);
    EXPECT_EQ(t.text(t.player().stackText), "Stack: $1010");
}

TEST(GameComponent, ATiedPotIsSplitBetweenTheHeroAndAnOpponent) {
    TableFixture t;
    t.h.prefs().SetInt(TableVisit::PREFS_OPPONENTS, 1);
    t.open();
    t.dealFirstHandFrom(3); // the hero deals, posts 10 and calls; seat 3 checks it down
    t.startHand();
    bool dealt = false;
    for (int n = 0; n < 5000 && !(t.game().handOver && HeroBot::TableIdle(t.gc())); ++n) {
        if (!dealt && t.h.logged("DEALING RIVER")) {
            // Both play a royal flush on the board.
            dealt = true;
            Game& g = t.game();
            g.publicCards = {card("As"), card("Ks"), card("Qs"), card("Js"), card("Ts")};
            g.holeCards[0] = {card("2c"), card("3d")};
            g.holeCards[3] = {card("2d"), card("3c")};
        }
        if (t.heroTurn()) {
            t.heroAct();
            continue;
        }
        t.h.runFrames(1);
    }
    ASSERT_TRUE(dealt);
    ASSERT_TRUE(t.game().handOver);
    const std::string name = t.text(t.gc().opponentNames[2]);
    EXPECT_EQ(t.boardMessage(), "You and " + name + " win 20 chips each with\n" +
                                    HandRanking::getRankName(t.game().handRank(0)));
    EXPECT_EQ(Player::chipsInStack, 1000);
    EXPECT_EQ(t.opponent(2).chipsInStack, 1000);
    EXPECT_EQ(t.chipsOnTable(), 1000);
}

TEST(GameComponent, ASidePotIsPaidTwoSecondsAfterTheMainPotWithTheRestOfThePotsChips) {
    // Without animation every chip lands at once, but each pot's message still stays up as
    // long before the next replaces it.
    for (const int animation : {0, 2}) {
        SCOPED_TRACE(animation == 0 ? "quick" : "no animation");
        TableFixture t;
        t.h.prefs().SetInt("prefs_animation", animation);
        t.open();
        // Three seats: the hero all-in for 100 against two stacks of 300.
        t.setStacks({100, 300, 300, 0, 0, 0});
        t.signals.fn = [](const Game&, int seat) { return seat == 2 ? S::SHOVE : S::CALL; };
        t.dealFirstHandFrom(1); // seat 2 deals: the hero posts 10, seat 1 posts 20, seat 2 shoves
        t.startHand();
        ASSERT_TRUE(t.untilHeroTurn());
        t.heroAct(); // calls, all-in
        ASSERT_GE(t.framesUntilLogged("DEALING RIVER", 1500), 0);
        // The hero's flush beats seat 1's straight, which beats seat 2's pair.
        Game& g = t.game();
        g.publicCards = {card("Ah"), card("Kh"), card("Qd"), card("Jh"), card("2c")};
        g.holeCards[0] = {card("3h"), card("4h")};
        g.holeCards[1] = {card("Tc"), card("9d")};
        g.holeCards[2] = {card("5s"), card("5d")};

        ASSERT_GE(t.framesUntil([&] { return !t.boardMessage().empty(); }, 600), 0);
        EXPECT_EQ(t.boardMessage().rfind("You win 300 chips with\n", 0), 0u) << t.boardMessage();
        const std::string name1 = t.text(t.gc().opponentNames[0]);
        const int second = t.framesUntil(
            [&] { return t.boardMessage().rfind(name1 + " wins 400 chip subpot with\n", 0) == 0; },
            600);
        // Two seconds after the main pot's last chip has landed, and the callback's frame.
        EXPECT_GE(second, 120);
        EXPECT_LE(second, 120 + 40);

        ASSERT_TRUE(t.untilHandOver());
        EXPECT_EQ(Player::chipsInStack, 300);
        EXPECT_EQ(t.opponent(0).chipsInStack, 400);
        EXPECT_EQ(t.opponent(1).chipsInStack, 0);
        // Every chip of the pot went to one layer or the other and vanished on a winner's stack.
        for (const Ref<Element>& chip : GameBoard::chipsInPot) EXPECT_FALSE(chip);
    }
}

TEST(GameComponent, BetweenThePotsOfAShowdownTheBetsShowOnlyWhatIsStillToBePaid) {
    TableFixture t;
    t.open();
    // The hero, 100 chips, checks to the river; seat 1 moves all-in there for 280 and the
    // hero calls its last 80. The hero's hand takes 200; the 200 nobody matched go back.
    t.setStacks({100, 300, 0, 0, 0, 0});
    t.signals.fn = [](const Game& g, int) { return g.publicCards[4] != 0 ? S::SHOVE : S::CALL; };
    t.dealFirstHandFrom(1);
    t.startHand();
    bool dealt = false;
    for (int n = 0; n < 5000 && t.boardMessage().empty(); ++n) {
        if (!dealt && t.h.logged("DEALING RIVER")) {
            dealt = true;
            Game& g = t.game();
            g.publicCards = {card("Ah"), card("Kh"), card("Qd"), card("Jh"), card("2c")};
            g.holeCards[0] = {card("3h"), card("4h")};
            g.holeCards[1] = {card("5s"), card("5d")};
        }
        if (t.heroTurn()) {
            t.heroAct();
            continue;
        }
        t.h.runFrames(1);
    }
    ASSERT_TRUE(dealt);
    ASSERT_EQ(t.boardMessage().rfind("You win 200 chips with\n", 0), 0u) << t.boardMessage();
    // The hero's whole bet was in the pot just paid; of seat 1's 280, 200 are still to come.
    EXPECT_FLOAT_EQ(SeatFixture::alpha(t.player().pushText.get()), 0);
    EXPECT_EQ(t.text(t.opponent(0).pushText), "$200");
    EXPECT_GT(SeatFixture::alpha(t.opponent(0).pushText.get()), 0);

    ASSERT_TRUE(t.untilHandOver());
    EXPECT_EQ(t.boardMessage(), t.text(t.gc().opponentNames[0]) + " takes the remaining 200 chips");
    EXPECT_FLOAT_EQ(SeatFixture::alpha(t.opponent(0).pushText.get()), 0);
    EXPECT_EQ(Player::chipsInStack, 200);
    EXPECT_EQ(t.opponent(0).chipsInStack, 200);
}

// ---------------------------------------------------------------------------------------------
// The end of a visit
// ---------------------------------------------------------------------------------------------

TEST(GameComponent, AVisitEndsWhenTheHeroCannotPayTheBigBlindOrNoOpponentIsLeft) {
    struct Case {
        const char* text;
        std::array<int, Game::MAX_PLAYERS> stacks;
        int dealerBefore;
    };
    // Lost: seat 3 deals and shoves; the hero folds its big blind and keeps 10. Won: the
    // hero deals and raises as far as the control goes (the 10 seat 3 could still match),
    // and seat 3 folds its big blind, keeping 10.
    for (const Case c :
         {Case{"You've lost.\nTap anywhere to leave the table.", {30, 0, 0, 1000, 0, 0}, 0},
          Case{"You win!\nTap anywhere to leave the table.", {1000, 0, 0, 30, 0, 0}, 3}}) {
        SCOPED_TRACE(c.text);
        TableFixture t;
        t.h.prefs().SetInt(TableVisit::PREFS_OPPONENTS, 1);
        t.open();
        t.setStacks(c.stacks);
        const bool heroWins = c.stacks[0] > c.stacks[3];
        t.signals.fn = [&](const Game&, int) { return heroWins ? S::FOLD : S::SHOVE; };
        t.dealFirstHandFrom(c.dealerBefore);
        t.startHand();
        ASSERT_TRUE(t.untilHeroTurn());
        if (heroWins) {
            Element& raise = *t.player().raiseButton;
            EXPECT_TRUE(t.h.drag(raise, {0, 0}, {0, 760}));
            EXPECT_EQ(t.text(t.player().actionText), "RAISE $10");
            t.heroAct();
        } else {
            t.heroFold();
        }
        ASSERT_TRUE(t.untilHandOver());
        EXPECT_TRUE(t.shown(t.gc().leaveTableButton));
        EXPECT_EQ(t.text(t.gc().leaveTableText), c.text);
        EXPECT_FALSE(t.shown(t.gc().canvasOverlay));
        EXPECT_FALSE(t.waitingForNewHand());
        t.gc().NewHand();
        t.h.runFrames(20);
        EXPECT_EQ(t.h.countLogged("====== NEW HAND ======"), 1);

        // A tap anywhere leaves, at once: the hand is over.
        EXPECT_TRUE(t.h.tap(*t.gc().leaveTableButton));
        t.h.runFrames(2);
        EXPECT_EQ(t.scenes.active(), "Lobby");
        EXPECT_EQ(t.h.prefs().GetInt(TableVisit::CHIPS_ON_TABLE), heroWins ? 1020 : 10);
    }
}

// ---------------------------------------------------------------------------------------------
// Fast-forward and the preferences
// ---------------------------------------------------------------------------------------------

TEST(GameComponent, AfterAFoldFastForwardSkipsAheadAndOnlyAShowdownWaitsForTheButton) {
    for (const bool showdown : {false, true}) {
        SCOPED_TRACE(showdown ? "showdown" : "won without a showdown");
        TableFixture t;
        t.open();
        // Seat 1 shoves and the rest fold, or everyone calls to the river.
        t.signals.fn = [&](const Game&, int seat) {
            return showdown ? S::CALL : seat == 1 ? S::SHOVE : S::FOLD;
        };
        t.dealFirstHandFrom(2);
        t.startHand();
        ASSERT_TRUE(t.untilHeroTurn());
        t.heroFold();
        ASSERT_TRUE(t.shown(t.gc().fastFowardButton));
        EXPECT_FALSE(CustomAnimation::noAnimation);
        EXPECT_TRUE(t.h.tap(*t.gc().fastFowardButton));
        EXPECT_TRUE(t.game().fastForwarding);
        EXPECT_TRUE(CustomAnimation::noAnimation);
        EXPECT_TRUE(Sounds::noSound);
        EXPECT_FALSE(t.shown(t.gc().fastFowardButton));

        ASSERT_GE(t.framesUntilLogged("PLAYER JUST WON: false"), 0);
        if (showdown) {
            EXPECT_TRUE(t.h.logged("SHOWDOWN"));
            EXPECT_EQ(t.framesUntilLogged("====== NEW HAND ======", 300), -1);
            EXPECT_TRUE(t.waitingForNewHand());
            continue;
        }
        // Two seconds after the payout the next hand starts by itself, after its own 0.1 s.
        EXPECT_EQ(t.framesUntilLogged("====== NEW HAND ======", 300), 126);
        EXPECT_FALSE(t.waitingForNewHand());
        // The new hand plays with the preferences again.
        EXPECT_FALSE(CustomAnimation::noAnimation);
        EXPECT_FALSE(Sounds::noSound);
    }
}

TEST(GameComponent, ThePreferencesSetAnimationAndSoundForEachHand) {
    struct Case {
        int animation, sound;
        bool noAnimation, noSound;
        double foldDelay, turnDelay;
    };
    for (const Case c : {Case{0, 0, false, false, 0.5, 0.5}, Case{1, 0, false, false, 1.0, 1.5},
                         Case{2, 1, true, true, 1.0, 1.5}}) {
        SCOPED_TRACE("prefs_animation " + std::to_string(c.animation));
        TableFixture t;
        t.h.prefs().SetInt("prefs_animation", c.animation);
        t.h.prefs().SetInt("prefs_sound", c.sound);
        t.open();
        EXPECT_EQ(CustomAnimation::noAnimation, c.noAnimation);
        EXPECT_EQ(Sounds::noSound, c.noSound);
        EXPECT_EQ(Game::FOLD_DELAY, c.foldDelay);
        EXPECT_EQ(Game::TURN_DELAY, c.turnDelay);
        EXPECT_EQ(Game::SHORT_DELAY, 0.5);
        // A change of preference between hands counts from the next hand.
        t.h.prefs().SetInt("prefs_sound", 1 - c.sound);
        t.startHand();
        t.h.runFrames(8);
        EXPECT_EQ(Sounds::noSound, c.sound == 0);
    }
}

TEST(GameComponent, TheHerosCallStaysReadableWhenItsTurnComesRightAfterItsBlind) {
    // Heads-up the dealer posts the small blind and speaks first: its turn comes before the
    // blind's message has had its time (a quarter of a second without animation, two seconds
    // with it), and the fade meant for "POST" must leave the call amount alone.
    for (const int animation : {2, 0}) {
        SCOPED_TRACE(animation == 0 ? "quick" : "no animation");
        TableFixture t;
        t.h.prefs().SetInt("prefs_animation", animation);
        t.h.prefs().SetInt(TableVisit::PREFS_OPPONENTS, 1);
        t.open();
        t.dealFirstHandFrom(3);
        t.startHand();
        ASSERT_TRUE(t.untilHeroTurn());
        t.h.runFrames(150);
        EXPECT_EQ(t.text(t.player().actionText), "CALL $10");
        EXPECT_FLOAT_EQ(t.player().actionText->color.a, Player::LABEL_ALPHA);
    }
}

TEST(GameComponent, ACheckWithNothingStagedSoundsAndCountsAsACall) {
    TableFixture t;
    t.open();
    t.dealFirstHandFrom(3); // the hero posts the big blind; everyone just calls it
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    EXPECT_TRUE(t.shown(t.gc().check));
    EXPECT_FLOAT_EQ(Util::GetAlpha(t.gc().check.get()), 1);
    EXPECT_EQ(t.text(t.player().actionText), "CHECK");
    EXPECT_EQ(Player::amountToPush, 0);
    const int called = t.h.prefs().GetInt(PlayerStats::CALLED);
    t.h.audio().clear();
    t.heroAct();
    ASSERT_GE(t.framesUntilLogged("TAKE ACTION PRESSED", 20), 0);
    t.h.runFrames(4);
    EXPECT_EQ(t.h.prefs().GetInt(PlayerStats::CALLED), called + 1);
    EXPECT_EQ(t.h.prefs().GetInt(PlayerStats::BET_OR_RAISED), 0);
    bool heard = false;
    for (const PlayedSound& p : t.h.audio().played())
        heard |= p.clip.rfind("check", 0) == 0 && p.position.z == -7;
    EXPECT_TRUE(heard) << "the hero's check sound";
    EXPECT_EQ(t.game().stacks[0], 980);
    // The indicator fades out over half a second.
    t.h.runFrames(31);
    EXPECT_FLOAT_EQ(Util::GetAlpha(t.gc().check.get()), 0);
}

TEST(GameComponent, TheActionButtonWaitsWhileTheDragHintPlays) {
    TableFixture t;
    t.open();
    t.h.prefs().SetInt(Player::RAISE_HELP_PREF, 0);
    t.dealFirstHandFrom(2);
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    ASSERT_TRUE(t.shown(t.player().raiseHelp));
    t.heroAct();
    t.h.runFrames(20);
    EXPECT_FALSE(t.h.logged("TAKE ACTION PRESSED"));
    ASSERT_GE(t.framesUntil([&] { return !t.shown(t.player().raiseHelp); }, 300), 0);
    t.heroAct();
    EXPECT_GE(t.framesUntilLogged("TAKE ACTION PRESSED", 20), 0);
}

// ---------------------------------------------------------------------------------------------
// Seating, stacks and blinds at a hand's start
// ---------------------------------------------------------------------------------------------

TEST(GameComponent, TheHeadsUpOptionDealsToTheHeroAndTheMiddleSeatOnly) {
    TableFixture t;
    t.h.prefs().SetInt(TableVisit::PREFS_OPPONENTS, 1);
    t.open();
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(t.gc().opponents[v]->element()->activeSelf(), v == 2) << "seat " << v + 1;
    t.dealFirstHandFrom(0); // seat 3 deals
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    // The dealer posts the small blind and speaks first before the flop.
    EXPECT_TRUE(t.h.logged("PLAYER 3 ADDED: 10"));
    EXPECT_TRUE(t.h.logged("PLAYER 0 ADDED: 20"));
    EXPECT_TRUE(t.h.logged("PLAYER 3 CARDS"));
    CardAnimator& cards = *GameBoard::cardAnimator;
    for (int i = 5; i < CardAnimator::NUM_CARDS; ++i)
        EXPECT_EQ(static_cast<bool>(cards.dealtCards2[i]), i == 5 || i == 6 || i == 11 || i == 12)
            << "card " << i;
    for (int s = 1; s < 6; ++s) EXPECT_EQ(t.game().playerGone[s], s != 3);
}

TEST(GameComponent, AStackOffTheChipUnitIsRoundedUpAtTheNextHand) {
    TableFixture t;
    t.open();
    t.player().SetStack(95);
    t.dealFirstHandFrom(2); // the hero posts nothing
    t.startHand();
    ASSERT_GE(t.framesUntilLogged("NEW STACKS[0]: 100", 20), 0);
    EXPECT_EQ(Player::chipsInStack, 100);
    EXPECT_EQ(t.game().stacks[0], 100);
    EXPECT_EQ(t.text(t.player().stackText), "Stack: $100");
    t.h.runFrames(1);
    EXPECT_EQ(t.chipsOnTable(), 100);
}

TEST(GameComponent, ABlindIncreaseIsAnnouncedAndPostedAtTheNextHand) {
    TableFixture t;
    t.h.prefs().SetInt(TableVisit::PREFS_BLINDS, 1);
    t.open();
    t.h.clock().advanceSeconds(300);
    t.dealFirstHandFrom(2);
    t.startHand();
    ASSERT_GE(t.framesUntilLogged("====== NEW HAND ======", 20), 0);
    ASSERT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text), "Blinds increasing to 20/40");
    EXPECT_TRUE(t.h.logged("PLAYER 4 ADDED: 20"));
    EXPECT_TRUE(t.h.logged("PLAYER 5 ADDED: 40"));
    // Seats still need only the table's own big blind to stay.
    EXPECT_EQ(Game::bigBlind0, 20);
}
TEST(GameComponent, ABrokenOrMissingNetworkResourceLeavesOpponentsCheckingOrFolding) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "broken");
        TableFixture t(missing ? Harness::Options{} : TableFixture::options());
        if (!missing) t.h.resources().Add("population_10_best", std::string_view("not a network"));
        t.open();
        t.game().setSignalSource(nullptr);
        EXPECT_TRUE(t.h.logged("OPPONENTS' NETWORKS MISSING"));
        t.dealFirstHandFrom(2);
        t.startHand();
        ASSERT_TRUE(t.untilHeroTurn());
        // Facing the hero's calls the opponents fold or check; the hand still ends.
        for (int n = 0; n < 5000 && !(t.game().handOver && HeroBot::TableIdle(t.gc())); ++n) {
            if (t.heroTurn())
                t.heroAct();
            else
                t.h.runFrames(1);
        }
        ASSERT_TRUE(t.game().handOver);
        EXPECT_EQ(Player::chipsInStack + t.opponent(0).chipsInStack + t.opponent(1).chipsInStack +
                      t.opponent(2).chipsInStack + t.opponent(3).chipsInStack +
                      t.opponent(4).chipsInStack,
                  6000);
    }
}

} // namespace
