// The raise control driven by real pointer events on the scene's own table: how the button's
// height maps to the raise (linear from the minimum raise at home to the most anyone can match
// at 80 % of the screen, in small blinds), the texts and the hero's action that follow, the
// preview built on release, the one-time reminder for a tap, and the guards.
#include "table/RaiseButton.h"
#include "engine/Game.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "table/Player.h"
#include "table/support/SeatFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

using namespace marrowby;

TEST(RaiseButton, RawAmountsSnapDownToWholeSmallBlindsWithAHairOfTolerance) {
    struct Case {
        double raw;
        int smallBlind, expected;
    };
    const Case cases[] = {{39.999, 10, 40}, {39.5, 10, 30},   {20, 10, 20}, {0, 10, 0},
                          {24.9, 5, 20},    {1000, 50, 1000}, {12.7, 0, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(RaiseButton::SnapToSmallBlind(c.raw, c.smallBlind), c.expected)
            << c.raw << " / " << c.smallBlind;
}

// Every amount the button can reach, from home to past the top, handed to the betting rules as
// the hero's raise: the rules must put it in as a raise, never turn it into a call.
TEST(RaiseButton, EveryRaiseTheButtonReachesIsOneTheRulesTake) {
    struct Case {
        const char* what;
        std::array<int, Game::MAX_PLAYERS> stacks, invested;
        int callLevel, lastRaise;
        int smallBlind, bigBlind;
        std::array<bool, Game::MAX_PLAYERS> folded;
        int lo, hi;
    };
    constexpr std::array<bool, Game::MAX_PLAYERS> none{};
    constexpr std::array<bool, Game::MAX_PLAYERS> onlySeats12{false, false, false,
                                                              true,  true,  true};
    const Case cases[] = {
        {"an opening bet", {100, 100, 100, 100, 100, 100}, {}, 0, 0, 1, 2, none, 2, 100},
        // Seat 1 raised all in to 6; seat 2, yet to act, has 9, so 3 is all anyone could match
        // above the call. 3 is no raise by the rules: the least they take is 5, and the button
        // offers its usual minimum of 6.
        {"cap below the minimum",
         {100, 0, 9, 0, 0, 0},
         {2, 6, 0, 0, 0, 0},
         6,
         4,
         1,
         2,
         onlySeats12,
         6,
         6},
        // The cap is a raise the rules take: it puts the deepest stack all in ...
        {"cap is the deepest stack",
         {100, 3, 0, 0, 0, 0},
         {2, 6, 6, 0, 0, 0},
         6,
         4,
         1,
         2,
         onlySeats12,
         3,
         3},
        // ... or it still beats the last raise.
        {"cap above the last raise",
         {100, 0, 5, 0, 0, 0},
         {2, 4, 2, 0, 0, 0},
         4,
         2,
         1,
         2,
         onlySeats12,
         3,
         3},
        // 5 behind facing 4 more: 1 over the call is less than any raise, and it is all in.
        {"hero short of the minimum",
         {5, 100, 100, 100, 100, 100},
         {2, 6, 0, 0, 0, 0},
         6,
         4,
         1,
         2,
         none,
         1,
         1},
        // After the blinds doubled the steps are 2 but the chip unit is 1: the top is the odd
        // all-in itself, not the step below it.
        {"odd all-in after the blinds rose",
         {7, 100, 100, 100, 100, 100},
         {},
         0,
         0,
         2,
         4,
         none,
         4,
         7},
        {"nobody left to match",
         {100, 0, 0, 0, 0, 0},
         {0, 20, 20, 20, 20, 20},
         20,
         18,
         1,
         2,
         none,
         0,
         0},
    };
    SilentView view;
    const int oldSmall = Game::smallBlind, oldBig = Game::bigBlind, oldUnit = Game::smallBlind0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::smallBlind = c.smallBlind;
        Game::bigBlind = c.bigBlind;
        Game::smallBlind0 = 1;
        auto situation = [&] {
            auto g = std::make_unique<Game>(view);
            g->setLogging(false);
            g->stacks = c.stacks;
            g->investmentInStage = c.invested;
            g->investmentInHand = c.invested;
            g->callLevel = c.callLevel;
            g->lastRaiseAmount = c.lastRaise;
            g->folded = c.folded;
            return g;
        };
        const auto game = situation();
        EXPECT_EQ(RaiseButton::RaiseAt(*game, 0), c.lo);
        EXPECT_EQ(RaiseButton::RaiseAt(*game, 1), c.hi);
        for (int step = 0; step <= 45; ++step) {
            const float ratio = static_cast<float>(step) / 40;
            const int raise = RaiseButton::RaiseAt(*game, ratio);
            EXPECT_GE(raise, c.lo) << ratio;
            EXPECT_LE(raise, c.hi) << ratio;
            if (raise == 0) continue;
            auto rules = situation();
            rules->takeAction(Game::PRE_FLOP, 0, {0, 0}, true, false, false, false, raise);
            const int heroMax = c.stacks[0] + c.invested[0];
            EXPECT_EQ(rules->investmentInStage[0], std::min(c.callLevel + raise, heroMax))
                << "a raise of " << raise << " at " << ratio << " was not put in";
            EXPECT_EQ(rules->lastRaiseAmount, std::max(c.lastRaise, raise)) << ratio;
        }
    }
    Game::smallBlind = oldSmall;
    Game::bigBlind = oldBig;
    Game::smallBlind0 = oldUnit;
}

namespace {

struct RaiseButtonTest : ::testing::Test {
    SeatFixture f;
    Player& p = *f.seats.player;
    RaiseButton& raise = *f.seats.raiseButton;
    Element* button = f.seats.raiseButtonElement;
    Element* check = Element::create("Check");
    Vec2 home;
    // The top of the button's reach on the 960-pixel screen.
    static constexpr float TOP = 768;

    void SetUp() override {
        p.check = check;
        f.h.prefs().SetInt("raise_help4", 1);
    }

    // Every seat with opponentsStack, the hero with heroStack; callLevel owed by the hero.
    void turn(int heroStack, int opponentsStack, int callLevel = 0, int lastRaise = 0) {
        f.stage(opponentsStack, 0, callLevel, lastRaise);
        f.game->stacks[0] = heroStack;
        p.SetStack(heroStack);
        p.ShowRaiseButton();
        f.h.runFrames(1);
        home = Vec2{button->position().x, button->position().y};
    }
    // Presses the button, drags it so that it stands at height y, and holds it there.
    void dragTo(float y) {
        f.h.pointerDown(home);
        f.h.runFrames(1);
        // The drag starts 20 pixels up, so the button trails the finger by 20.
        f.h.pointerMove(home + Vec2{0, 20});
        f.h.runFrames(1);
        f.h.pointerMove(Vec2{home.x + 7, y + 20});
        f.h.runFrames(1);
    }
    void release() {
        f.h.pointerUp();
        f.h.runFrames(1);
    }
    std::string amountText() const { return SeatFixture::text(raise.amountText.get()); }
    std::string action() const { return SeatFixture::text(p.actionText.get()); }
};

} // namespace

TEST_F(RaiseButtonTest, TheHeightOfTheButtonPicksTheRaise) {
    struct Case {
        const char* what;
        int heroStack, opponentsStack, callLevel, lastRaise;
        float height; // 0 home, 1 top of the reach, above 1 past it
        int raise;
        const char* amount;
        const char* action;
    };
    const Case cases[] = {
        // Small blind 10, big blind 20, nothing bet: the minimum bet at home ...
        {"home", 1000, 600, 0, 0, 0, 20, "$20", "BET $20"},
        // ... rising linearly to the most an opponent can match at the top.
        {"halfway", 1000, 600, 0, 0, 0.5f, 310, "$310", "BET $310"},
        {"a third", 1000, 600, 0, 0, 1 / 3.0f, 210, "$210", "BET $210"},
        {"top", 1000, 600, 0, 0, 1, 600, "$600", "BET $600"},
        {"past the top", 1000, 600, 0, 0, 1.3f, 600, "$600", "BET $600"},
        // The hero's own stack caps the raise, and reaching it is all in.
        {"hero short", 300, 600, 0, 0, 1, 300, "ALL IN", "ALL IN"},
        // Facing a bet of 40 the minimum raise is the last raise plus a big blind.
        {"facing a bet", 1000, 600, 40, 40, 0, 60, "$60", "RAISE $60"},
        // Nobody left can match anything: every height gives nothing to raise.
        {"nobody to match", 1000, 0, 0, 0, 1, 0, "$0", "CHECK"},
    };
    for (const Case& c : cases) {
        turn(c.heroStack, c.opponentsStack, c.callLevel, c.lastRaise);
        const float y = home.y + c.height * (TOP - home.y);
        dragTo(y);
        EXPECT_EQ(raise.raiseAmount(), c.raise) << c.what;
        EXPECT_EQ(amountText(), c.amount) << c.what;
        EXPECT_EQ(action(), c.action) << c.what;
        EXPECT_TRUE(raise.amount->activeSelf());
        EXPECT_EQ(SeatFixture::text(raise.buttonText.get()), "");
        // It moves only upright, within its reach.
        EXPECT_FLOAT_EQ(button->position().x, home.x) << c.what;
        EXPECT_NEAR(button->position().y, std::min(y, TOP), 1e-3f) << c.what;
        // Only the text follows the drag; the chips wait for the release.
        EXPECT_EQ(Player::previewChipCount(), 0) << c.what;
        release();
    }
}

TEST_F(RaiseButtonTest, BelowHomeThereIsNoRaiseAndTheHeroChecksOrCalls) {
    struct Case {
        int callLevel;
        const char* action;
        bool checkShowing;
    };
    for (const Case c : {Case{0, "CHECK", true}, Case{40, "CALL $40", false}}) {
        turn(1000, 1000, c.callLevel);
        dragTo(home.y - 10);
        EXPECT_EQ(amountText(), "NO RAISE");
        EXPECT_EQ(raise.raiseAmount(), 0);
        EXPECT_EQ(action(), c.action);
        EXPECT_EQ(check->activeSelf(), c.checkShowing);
        release();
        EXPECT_EQ(Player::amountToPush, c.callLevel);
    }
}

TEST_F(RaiseButtonTest, ReleasingSnapsHomeAndBuildsThePreviewOfTheChosenAmount) {
    turn(1000, 1000, 40, 40); // a bet of 40 to the hero
    dragTo(home.y + 0.25f * (TOP - home.y));
    const int chosen = raise.raiseAmount();
    ASSERT_GT(chosen, 60);
    release();
    EXPECT_TRUE(approxEqual(button->position(), Vec3{home.x, home.y, button->position().z}, 1e-3f));
    EXPECT_FALSE(raise.amount->activeSelf());
    EXPECT_EQ(SeatFixture::text(raise.buttonText.get()), "SET RAISE");
    // The raise goes on top of the call.
    EXPECT_EQ(Player::amountToPush, chosen + 40);
    EXPECT_GT(Player::previewChipCount(), 0);

    // A second drag replaces the preview.
    dragTo(home.y);
    EXPECT_EQ(Player::previewChipCount(), 0);
    release();
    EXPECT_EQ(Player::amountToPush, 60 + 40);
}

TEST_F(RaiseButtonTest, ATapShowsTheDragReminderOnceEver) {
    turn(1000, 1000);
    const std::string shown =
        "ShowMessageWithoutTitle 1: " + std::string(RaiseButton::DRAG_REMINDER);
    // A drag is no tap.
    dragTo(home.y + 100);
    release();
    EXPECT_FALSE(f.h.logged(shown));
    for (int i = 0; i < 3; ++i) {
        f.h.pointerDown(home);
        f.h.runFrames(1);
        f.h.pointerMove(home + Vec2{0, 6});
        f.h.runFrames(1);
        release();
    }
    EXPECT_EQ(f.h.countLogged(shown), 1);
}

TEST_F(RaiseButtonTest, TheFirstPressDismissesTheHintForGood) {
    f.h.prefs().SetInt("raise_help4", 0);
    turn(1000, 1000);
    Element* hint = p.raiseHelp.get();
    ASSERT_TRUE(hint->activeSelf());
    // While the hint shows the button is inert.
    dragTo(home.y + 200);
    EXPECT_FALSE(raise.amount->activeSelf());
    EXPECT_EQ(f.h.prefs().GetInt("raise_help4", -1), 0);
    release();

    f.h.runUntil([&] { return !hint->activeSelf(); }, 300);
    dragTo(home.y + 200);
    EXPECT_EQ(f.h.prefs().GetInt("raise_help4", -1), 1);
    EXPECT_TRUE(raise.amount->activeSelf());
    release();
}

TEST_F(RaiseButtonTest, NothingMovesWhileRaisingIsDisabled) {
    turn(1000, 1000);
    Game::raiseDisabled = true;
    dragTo(home.y + 200);
    EXPECT_FALSE(raise.amount->activeSelf());
    EXPECT_NEAR(button->position().y, home.y, 1e-3f);
    EXPECT_EQ(action(), "");
    release();
    EXPECT_EQ(Player::previewChipCount(), 0);
}

TEST_F(RaiseButtonTest, ResetPositionReturnsToIdleFromADrag) {
    turn(1000, 1000);
    dragTo(home.y + 300);
    raise.ResetPosition();
    EXPECT_NEAR(button->position().y, home.y, 1e-3f);
    EXPECT_FALSE(raise.amount->activeSelf());
    EXPECT_EQ(SeatFixture::text(raise.buttonText.get()), "SET RAISE");
    release();
}
