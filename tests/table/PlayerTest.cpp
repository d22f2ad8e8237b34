// The hero seat on the scene's own table: the action text and the chips it stages, the preview
// layout by chip type, pushing the preview to the bet area, the fold button's dimming and the
// fold with its two-part card toss, the buttons' fades and the drag hint that shows once a run.
#include "table/Player.h"
#include "anim/CustomAnimation.h"
#include "engine/Game.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/RaiseButton.h"
#include "table/support/SeatFixture.h"

#include "support/SoundRequests.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// The component is looked up first as a WorldSprite and then as an Image, so it serves both table
// pieces and interface elements. A component without a sprite gives an empty string. The two
// bracketed texts tell a null element from one without either component, which makes a failed
// comparison readable.
std::string spriteName(const Element* e) {
    if (!e) return "<none>";
    if (auto* s = e->findComponent<WorldSprite>()) return s->sprite ? s->sprite->name : "";
    if (auto* i = e->findComponent<Image>()) return i->sprite ? i->sprite->name : "";
    return "<no picture>";
}

struct PlayerTest : ::testing::Test {
    // Members are built in declaration order: p is bound to the player that f has set up, so f has
    // to stay above it.
    SeatFixture f;
    Player& p = *f.seats.player;
};

} // namespace

TEST_F(PlayerTest, SetChipsShowsTheActionAndStagesWhatItPutsIn) {
    struct Case {
        const char* message;
        int numChips;
        bool updateChips;
        const char* text;
        int amountToPush; // with 20 to call and nothing invested yet
        int previewChips;
    };
    // The call is added only for raises, bets and all-ins. With 20 owed, ALL IN 480 stages 480 +
    // 20 = 500, while CALL 40 stages 40 as given. Chips are laid out only where updateChips is
    // true and the amount is above zero; CHECK asks for them but has nothing to show.
    const Case cases[] = {
        {"ALL IN", 480, false, "ALL IN", 500, 0},
        {"CALL", 40, false, "CALL $40", 40, 0},
        {"CALL", 1500, false, "CALL $1500", 1500, 0},
        {"RAISE", 40, true, "RAISE $40", 60, 3}, // 25 + 25 + 10 on top of the call
        {"BET", 5, true, "BET $5", 25, 1},       // the raise counts on top of the call
        {"CHECK", 0, true, "CHECK $0", 0, 0},
    };
    for (const Case& c : cases) {
        f.stage(1000, 0, 20);
        // The staged amount and the preview are static members of Player, so the preview is
        // emptied here to let previewChipCount speak for this case alone.
        Player::DestroyPushChips();
        Player::SetChips(c.message, c.numChips, c.updateChips);
        EXPECT_EQ(SeatFixture::text(p.actionText.get()), c.text) << c.message;
        EXPECT_FLOAT_EQ(SeatFixture::alpha(p.actionText.get()), 0.8f);
        EXPECT_EQ(Player::amountToPush, c.amountToPush) << c.message << " " << c.numChips;
        EXPECT_EQ(Player::previewChipCount(), c.previewChips) << c.message;
        EXPECT_TRUE(Player::actionReady);
    }

    // A negative amount only clears the text: the staged amount and the chips stay.
    Player::SetChips("RAISE", 40, true);
    // The table is still staged with 20 to call from the loop, so the RAISE of 40 has put 60 in
    // place. The -1 must leave that 60 and its three chips as they are.
    Player::SetChips("CALL", -1, true);
    EXPECT_EQ(SeatFixture::text(p.actionText.get()), "");
    EXPECT_EQ(Player::amountToPush, 60);
    EXPECT_EQ(Player::previewChipCount(), 3);
}

TEST(PlayerPreview, ChipsStandInColumnsByTypeAroundTheStack) {
    // A phone taller than 2 : 3.
    Harness::Options phone;
    // 1080 / 1920 is 0.5625, under the 0.65 limit for wide screens, so the layout with the larger
    // gap below the stack applies.
    phone.width = 1080;
    phone.height = 1920;
    SeatFixture f(phone);
    Player& p = *f.seats.player;
    // Table 0: 37 is a 25 (below the stack), a 10 (right column) and two 1s (left column).
    f.stage(1000, 0, 37);
    // The combined total checked below is pushedChips plus the staged amount. Starting from 0
    // makes it exactly the 37 of this call.
    Player::pushedChips = 0;
    Player::SetChips("CALL", 37, true);
    const ChipList chips = Player::previewChips();
    ASSERT_EQ(chips.size(), 4u);
    EXPECT_EQ(Player::pushedChipsAndChipsToPush, 37);

    // The stack's position is read from the scene instead of being written as a number, because
    // its place depends on the screen shape. The offsets below are relative to it.
    const Vec3 s = p.playerStack->localPosition();
    // The name of a chip is the index of its type: 0 for the 1s, 2 for the 10 and 3 for the 25.
    // Chips in one column are 0.03 apart, which is why the first of the two 1s is at 0.43 and the
    // second at 0.4.
    struct Expected {
        const char* name;
        Vec3 at;
        const char* face;
    };
    // Built type by type, each column from its top chip down.
    const Expected expected[] = {
        {"0", s + Vec3{-0.75f, 0.43f, 0}, "chip1b"},
        {"0", s + Vec3{-0.75f, 0.4f, 0}, "chip1b"},
        {"2", s + Vec3{0.75f, 0.4f, 0}, "chip10b"},
        {"3", s + Vec3{-0.375f, -0.4f, 0}, "chip25b"},
    };
    // Preview chips are larger than the template by 1 / 0.75. Landing in the bet area multiplies
    // them by 0.75 again, which brings them back to the template's size.
    const Vec3 templateScale = f.board.chipTemplate->localScale();
    for (size_t i = 0; i < 4; ++i) {
        Element* chip = chips[i].get();
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->name(), expected[i].name);
        EXPECT_TRUE(approxEqual(chip->localPosition(), expected[i].at, 1e-5f)) << i;
        EXPECT_TRUE(approxEqual(chip->localScale(), templateScale * (1 / 0.75f), 1e-5f));
        // The chip element itself draws the shadow, hence the alpha of 0.4. The visible face is
        // its single child, set off by -0.01 in z.
        EXPECT_EQ(spriteName(chip), "chip_shadow");
        EXPECT_FLOAT_EQ(SeatFixture::alpha(chip), 0.4f);
        ASSERT_EQ(chip->childCount(), 1);
        EXPECT_EQ(spriteName(chip->child(0)), expected[i].face);
        EXPECT_TRUE(approxEqual(chip->child(0)->localPosition(), Vec3{0, 0, -0.01f}, 1e-6f));
    }
    EXPECT_EQ(f.h.countLogged("ADDING PLAYER CHIP"), 4);
    EXPECT_TRUE(f.h.logged("USING IPAD: False"));
}

TEST(PlayerPreview, TheLargestChipsStandCloserToTheStackOnWideScreens) {
    struct Case {
        int width, height;
    };
    // The reference screen itself counts as wide (2 : 3 is above 0.65).
    for (const Case c : {Case{768, 1024}, Case{640, 960}}) {
        // The screen size is an option of the fixture's constructor, so each screen needs a
        // fixture of its own. The ratios are 0.75 and about 0.667.
        Harness::Options wide;
        wide.width = c.width;
        wide.height = c.height;
        SeatFixture f(wide);
        f.stage(1000, 0, 25);
        Player::SetChips("CALL", 25, true);
        const ChipList chips = Player::previewChips();
        ASSERT_EQ(chips.size(), 1u);
        const Vec3 s = f.seats.player->playerStack->localPosition();
        // Compared with the tall screen the column keeps its x offset of -0.375, but stands 0.08
        // below the stack instead of 0.4.
        EXPECT_TRUE(approxEqual(chips[0]->localPosition(), s + Vec3{-0.375f, -0.08f, 0}, 1e-5f));
        EXPECT_TRUE(f.h.logged("USING IPAD: True"));
    }
}

TEST_F(PlayerTest, PushingFliesThePreviewToTheBetAreaAndKeepsTheStackOnTable) {
    f.stage(100, 0, 37);
    Player::SetChips("CALL", 37, true);
    // The references are copied before the push, since pushing empties the preview list. They are
    // used below to follow the same elements into the bet area.
    const ChipList chips = Player::previewChips();
    p.PushChips(37);

    // The stack drops at once and is kept for a restart; the preview is now the bet.
    EXPECT_EQ(Player::chipsInStack, 63);
    EXPECT_EQ(SeatFixture::text(p.stackText.get()), "Stack: $63");
    // The default of -1 cannot be mistaken for a stack, so a missing entry would fail here.
    EXPECT_EQ(f.h.prefs().GetInt("chips_on_table", -1), 63);
    EXPECT_EQ(Player::amountToPush, 0);
    EXPECT_EQ(Player::previewChipCount(), 0);
    ASSERT_EQ(Player::chipsOnTable.size(), 4u);
    EXPECT_TRUE(f.h.logged("TOTAL PUSHED CHIPS: 37"));
    // The chips are put at z -9 within PushChips itself, before a frame has run.
    for (const Ref<Element>& c : chips) EXPECT_FLOAT_EQ(c->localPosition().z, -9.0f);
    // The bet label waits for the last chip.
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.pushText.get()), 0);

    // The pushed total reaches 37 when the last chip has landed, so this wait also covers the
    // label and the final chip positions checked below.
    ASSERT_TRUE(f.h.runUntil([] { return Player::pushedChips == 37; }, 120));
    EXPECT_EQ(SeatFixture::text(p.pushText.get()), "$37");
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.pushText.get()), 0.8f);
    const Vec3 bet = p.pushLoc->localPosition();
    const Vec3 previewScale = f.board.chipTemplate->localScale() * (1 / 0.75f);
    for (const Ref<Element>& c : chips) {
        ASSERT_TRUE(c);
        // The chips are spread around the bet location and do not land on one point, hence the
        // wide tolerances.
        EXPECT_NEAR(c->localPosition().x, bet.x, 0.3f);
        EXPECT_NEAR(c->localPosition().y, bet.y, 0.2f);
        EXPECT_TRUE(approxEqual(c->localScale(), previewScale * 0.75f, 1e-5f));
    }
    // Four chips landing sound like a few chips of the hero's.
    EXPECT_FALSE(marrowby::testing::soundRequests(f.h, "chip2_player").empty());
}

TEST_F(PlayerTest, PushingWithoutPreviewChipsChangesNothing) {
    f.stage(100, 0, 20);
    // The stored value is set first so that an unwanted write would show. No SetChips comes before
    // the push, so there is no preview to send, and even the stack must stay at 100.
    f.h.prefs().SetInt("chips_on_table", 100);
    p.PushChips(20);
    EXPECT_EQ(Player::chipsInStack, 100);
    EXPECT_EQ(f.h.prefs().GetInt("chips_on_table", -1), 100);
    EXPECT_TRUE(Player::chipsOnTable.empty());
    EXPECT_TRUE(f.board.chipAnimator->animations.empty());
}

TEST_F(PlayerTest, DestroyingThePreviewRemovesItsChips) {
    f.stage(1000, 0, 68);
    Player::SetChips("CALL", 68, true);
    const ChipList chips = Player::previewChips();
    // 68 splits into 25 + 25 + 10 + 5 + 1 + 1 + 1, seven chips.
    ASSERT_EQ(chips.size(), 7u);
    Player::DestroyPushChips();
    EXPECT_EQ(Player::previewChipCount(), 0);
    // The list is empty at once, but the elements are checked after a frame has run, when the
    // references held here have turned null.
    f.h.runFrames(1);
    for (const Ref<Element>& c : chips) EXPECT_FALSE(c);
    EXPECT_TRUE(f.h.logged("DESTROYING PUSH CHIPS: 7"));
    // The colon after CHIP keeps the summary line, which says CHIPS, out of this count.
    EXPECT_EQ(f.h.countLogged("DESTROYING PUSH CHIP: "), 7);
}

TEST_F(PlayerTest, SetPushChipsShowsTheBetOrHidesItAndForgetsTheBetChips) {
    p.SetPushChips(1500);
    EXPECT_EQ(SeatFixture::text(p.pushText.get()), "$1500");
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.pushText.get()), 0.8f);
    // An element is placed in the list by hand, so that the call with 0 has something to forget.
    Player::chipsOnTable.emplace_back(Element::create("chip"));
    p.SetPushChips(0);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.pushText.get()), 0);
    EXPECT_TRUE(Player::chipsOnTable.empty());
    EXPECT_EQ(Player::pushedChips, 0);
}

TEST_F(PlayerTest, TheFoldButtonDimsWhileNothingIsOwed) {
    Element* fold = p.foldButton.get();
    Element* text = p.foldButtonText.get();
    // The hero has already put in the 20 that the call level asks for, so nothing is owed.
    f.stage(1000, 20, 20);
    f.h.runFrames(1);
    EXPECT_TRUE(p.foldDimmed());
    EXPECT_FLOAT_EQ(SeatFixture::alpha(fold), 0.4f);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(text), 0.4f);

    // 60 to call less the 20 invested leaves 40 owed. The button follows on the next frame, so
    // each change of the game here is followed by runFrames.
    f.game->callLevel = 60;
    f.h.runFrames(1);
    EXPECT_FALSE(p.foldDimmed());
    EXPECT_FLOAT_EQ(SeatFixture::alpha(fold), 1);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(text), 0.8f);

    // An all-in hero owes nothing more, whatever the call level.
    f.game->stacks[0] = 0;
    f.h.runFrames(1);
    EXPECT_TRUE(p.foldDimmed());
}

TEST_F(PlayerTest, FoldingWhileDimmedOrDisabledOnlyResetsTheRaiseControl) {
    RaiseButton& raise = *f.seats.raiseButton;
    Element* button = f.seats.raiseButtonElement;
    // The raise control exists once it has been up.
    f.h.prefs().SetInt("raise_help4", 1);
    f.stage(1000, 0, 20);
    p.ShowRaiseButton();
    f.h.runFrames(1);
    ASSERT_EQ(RaiseButton::singleton.get(), &raise);
    struct Case {
        bool dimmed;
        bool foldDisabled;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // The two reasons for refusing are kept apart: in the first case 20 of 20 is paid and
        // folding is enabled, in the second 20 is owed and only foldDisabled stands in the way.
        f.stage(1000, c.dimmed ? 20 : 0, 20);
        f.h.runFrames(1);
        Game::foldDisabled = c.foldDisabled;
        // position0 is the home that a reset returns to. The button is then lifted by 150, as a
        // drag in progress would leave it, so that the return can be seen.
        raise.position0 = button->position();
        button->setPosition(raise.position0 + Vec3{0, 150, 0});
        p.FoldHand();
        EXPECT_TRUE(approxEqual(button->position(), raise.position0, 1e-4f));
        EXPECT_FALSE(f.game->folded[0]);
        EXPECT_TRUE(Player::cardAnimator2->animations.empty());
    }
}

TEST_F(PlayerTest, FoldingTossesBothCardsInTwoHalvesAndMarksTheHeroFolded) {
    f.dealHeroCards();
    f.stage(1000, 0, 20);
    f.h.runFrames(1);
    Game::foldDisabled = false;
    Element* check = Element::create("Check");
    Element* actionButton = Element::create("ActionButton");
    Element* fastForward = Element::create("FastForward");
    // It starts turned off because the fold has to turn it on, while the other two buttons start
    // active and have to go off.
    fastForward->setActive(false);
    p.check = check;
    p.actionButton = actionButton;
    p.fastForwardButton = fastForward;
    // A call is staged before the fold, so that the fold has a preview to remove.
    Player::SetChips("CALL", 20, true);
    const ChipList preview = Player::previewChips();
    ASSERT_FALSE(preview.empty());

    CardAnimator& cards = *f.board.cardAnimator;
    // The hero's cards are at indexes 5 and 6. dealtCards holds the shadows, which carry position
    // and scale, and dealtCards2 holds the card pictures.
    Element* shadow5 = cards.dealtCards[5].get();
    Element* card6 = cards.dealtCards2[6].get();
    Element* shadow6 = cards.dealtCards[6].get();
    ASSERT_TRUE(shadow5 && card6 && shadow6);
    // The start values are kept because the toss is measured against them: half the way to the
    // middle after the first part, the middle itself after the second.
    const Vec3 p5 = shadow5->localPosition(), s5 = shadow5->localScale();
    const Vec3 p6 = shadow6->localPosition(), s6 = shadow6->localScale();

    p.FoldHand();
    EXPECT_TRUE(f.game->folded[0]);
    EXPECT_FALSE(f.game->autoStartDisabled);
    EXPECT_FALSE(p.foldButton->activeSelf());
    EXPECT_FALSE(check->activeSelf());
    EXPECT_FALSE(actionButton->activeSelf());
    EXPECT_TRUE(fastForward->activeSelf());
    EXPECT_EQ(SeatFixture::text(p.actionText.get()), "FOLD");
    EXPECT_EQ(Player::previewChipCount(), 0);

    // The fold sound holds the queue for two frames; the first halves then take 0.25 s and
    // complete on their 16th visit, side by side.
    f.h.runFrames(2 + 15);
    // Frame 17 is the 15th visit of the first halves, one short of the end, so the card is not yet
    // flat.
    EXPECT_GT(shadow5->localScale().y, 0);
    f.h.runFrames(1);
    EXPECT_TRUE(approxEqual(shadow5->localPosition(), Vec3{p5.x / 2, p5.y / 2, p5.z}, 1e-5f));
    // At the halfway point the height is 0, so the card is seen edge-on. The width is 0.75 of the
    // start, midway between full size and the final half.
    EXPECT_TRUE(approxEqual(shadow5->localScale(), Vec3{0.75f * s5.x, 0, 0.75f * s5.z}, 1e-5f));
    EXPECT_FLOAT_EQ(SeatFixture::alpha(card6), 0.5f);
    EXPECT_EQ(spriteName(card6), "Kh");

    // The second halves open face down at half size and fade out at the middle.
    f.h.runFrames(1);
    // The picture changes from Kh to the back while the card has no height, so the swap is hidden
    // from the player.
    EXPECT_EQ(spriteName(card6), "back");
    EXPECT_EQ(spriteName(shadow6), "card_shadow");
    // The second halves had their first visit in the frame before, so 15 more frames make 16, the
    // same count as the first halves.
    f.h.runFrames(15);
    EXPECT_TRUE(approxEqual(shadow6->localPosition(), Vec3{0, 0, p6.z}, 1e-5f));
    EXPECT_TRUE(approxEqual(shadow6->localScale(), s6 / 2, 1e-5f));
    EXPECT_FLOAT_EQ(SeatFixture::alpha(shadow6), 0);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(card6), 0);
    EXPECT_TRUE(Player::cardAnimator2->animations.empty());
    EXPECT_FALSE(marrowby::testing::soundRequests(f.h, "fold_hero").empty()) << "the fold is heard";

    // "FOLD" stays two seconds, then fades.
    f.h.runFrames(120 - 34);
    // 2 + 15 + 1 + 1 + 15 = 34 frames had run since the fold, so this is frame 120, the last of
    // the two seconds at 60 frames per second.
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.actionText.get()), 0.8f);
    f.h.runFrames(32);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.actionText.get()), 0);
}

TEST(PlayerFoldButton, ComesUpWithTheHerosSecondCard) {
    struct Case {
        int heroInvested; // 20 to call: not dimmed; all paid: dimmed
        float button, text;
    };
    for (const Case c : {Case{0, 1, 0.8f}, Case{20, 0.4f, 0.4f}}) {
        SeatFixture g;
        Player& hero = *g.seats.player;
        g.stage(1000, c.heroInvested, 20);
        g.h.runFrames(1);
        // Folding is switched off beforehand, so that the false expected after the deal must come
        // from the deal itself.
        Game::foldDisabled = true;
        g.dealHeroCards();
        EXPECT_FALSE(Game::foldDisabled);
        ASSERT_TRUE(hero.foldButton->activeSelf());
        g.h.runUntil([&] { return Player::animator->animations.empty(); }, 60);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(hero.foldButton.get()), c.button);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(hero.foldButtonText.get()), c.text);
    }
}

TEST_F(PlayerTest, FadingTheButtonsFadesThemOutAndTurnsThemOff) {
    f.stage(1000, 0, 20);
    f.h.prefs().SetInt("raise_help4", 1);
    p.ShowFoldButton();
    p.ShowRaiseButton();
    // Both buttons have to be fully up before the fade out starts, so the test waits for the
    // shared animator to run empty.
    f.h.runUntil([] { return Player::animator->animations.empty(); }, 60);
    ASSERT_TRUE(p.raiseButton->activeSelf());
    p.FadeFoldButton();
    p.FadeRaiseButton();
    f.h.runUntil([] { return Player::animator->animations.empty(); }, 60);
    EXPECT_FALSE(p.foldButton->activeSelf());
    EXPECT_FALSE(p.raiseButton->activeSelf());
}

TEST_F(PlayerTest, TheRaiseButtonComesUpOnlyWhenTheHeroCanPutInMoreThanACall) {
    f.h.prefs().SetInt("raise_help4", 1);
    struct Case {
        int stack, invested, callLevel;
        bool shown;
    };
    // The button needs stack + invested to be greater than the call level. 80 + 20 only equals 100
    // and gives no button, while 100 + 20 and 101 + 0 exceed it.
    const Case cases[] = {
        {100, 0, 100, false}, {80, 20, 100, false}, {100, 20, 100, true}, {101, 0, 100, true}};
    for (const Case& c : cases) {
        f.stage(c.stack, c.invested, c.callLevel);
        // Both results are put back to their off state, so that a shown button in one case cannot
        // pass for the next.
        p.raiseButton->setActive(false);
        Game::raiseDisabled = true;
        p.ShowRaiseButton();
        EXPECT_EQ(p.raiseButton->activeSelf(), c.shown) << c.stack << " " << c.invested;
        EXPECT_EQ(Game::raiseDisabled, !c.shown);
    }
    f.h.runUntil([] { return Player::animator->animations.empty(); }, 60);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.raiseButton.get()), 1);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(p.raiseButtonText.get()), 0.8f);
    EXPECT_FALSE(p.raiseHelp->activeSelf()) << "the hint was dismissed before";
}

TEST_F(PlayerTest, TheDragHintRisesSweepsDownAndHidesOncePerRun) {
    f.stage(1000, 0, 20);
    // Here raise_help4 is left unset, unlike in the tests above, so the hint is free to appear.
    Element* hint = p.raiseHelp.get();
    const Vec3 home = hint->localPosition();
    p.ShowRaiseButton();
    ASSERT_TRUE(hint->activeSelf());
    // The count goes to 1 when the hint starts and to 2 when it has finished; with 2 reached, the
    // next ShowRaiseButton leaves the hint off.
    EXPECT_EQ(Player::raiseHelpCount, 1);

    // 1 s up (61 visits), 1.5 s down (91 visits), then the end callback's two frames.
    f.h.runFrames(61);
    EXPECT_NEAR(hint->localPosition().y, home.y + 400, 1e-3f);
    f.h.runFrames(91);
    // The sweep covers 600 units, from 400 above the hint's home to 200 below it.
    EXPECT_NEAR(hint->localPosition().y, home.y - 200, 1e-3f);
    EXPECT_TRUE(hint->activeSelf());
    f.h.runFrames(2);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(Player::raiseHelpCount, 2);

    // Later turns of the same run bring the button up without the hint.
    p.ShowRaiseButton();
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(p.raiseButton->activeSelf());
}

TEST_F(PlayerTest, TheActionTextFadesAfterTwoSecondsOrAQuarterWithoutAnimation) {
    struct Case {
        bool instant;
        int framesVisible; // frames after which the fade has not started yet
    };
    // At 60 frames per second, 120 frames are the two seconds and 15 frames the quarter second.
    for (const Case c : {Case{false, 120}, Case{true, 15}}) {
        CustomAnimation::noAnimation = c.instant;
        p.ShowActionMessage("CALL $20");
        p.StartFadeMessage();
        f.h.runFrames(c.framesVisible);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(p.actionText.get()), 0.8f) << c.instant;
        f.h.runUntil([] { return Player::animator->animations.empty(); }, 120);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(p.actionText.get()), 0) << c.instant;
    }
    // noAnimation is static and would otherwise shorten the waits in the tests that run after this
    // one.
    CustomAnimation::noAnimation = false;
}
