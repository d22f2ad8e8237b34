// An opponent seat on the scene's own table: its action over the dark disc and the fade that
// follows, a bet broken into chips that start invisible at the stack and land in the bet area,
// the stack and bet labels, showing the cards face up (the first opening two frames before the
// second), tossing them on a fold, dimming and brightening the seat, and the labels leaving
// with a seat that leaves the table.
#include "table/Opponent.h"
#include "anim/CustomAnimation.h"
#include "engine/Deck.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/support/SeatFixture.h"

#include "support/SoundRequests.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

std::string spriteName(const Element* e) {
    if (!e) return "<none>";
    if (auto* s = e->findComponent<WorldSprite>()) return s->sprite ? s->sprite->name : "";
    return "<no picture>";
}

int card(int rank, int suit) {
    return (rank + 1) * 16 + suit;
}

struct OpponentTest : ::testing::Test {
    SeatFixture f;
    // The seat of player index 2 (view 1): cards 9 and 10.
    Opponent& o = *f.seats.opponents[1];
    CardAnimator& cards = *f.board.cardAnimator;

    void dealSeatCards() {
        cards.DealCard(o.firstCardIndex(), card(12, 2));
        cards.DealCard(o.secondCardIndex(), card(9, 0));
        f.h.runUntil([&] { return cards.animations.empty(); }, 600);
    }
};

} // namespace

TEST_F(OpponentTest, AnActionShowsOverTheDiscAndFadesWhenAsked) {
    struct Case {
        bool autoFade;
        bool instant;
        int framesShown; // frames the action surely stays
        bool fades;
    };
    const Case cases[] = {
        {true, false, 120, true}, {true, true, 15, true}, {false, false, 400, false}};
    for (const Case& c : cases) {
        CustomAnimation::noAnimation = c.instant;
        o.ShowActionMessage("CHECK", c.autoFade);
        EXPECT_EQ(SeatFixture::text(o.actionText.get()), "CHECK");
        EXPECT_FLOAT_EQ(SeatFixture::alpha(o.actionText.get()), 0.8f);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(o.blackCircle.get()), 0.65f);
        f.h.runFrames(c.framesShown);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(o.actionText.get()), 0.8f) << c.autoFade << c.instant;
        f.h.runFrames(32);
        const float expected = c.fades ? 0.0f : 0.8f;
        EXPECT_FLOAT_EQ(SeatFixture::alpha(o.actionText.get()), expected) << c.instant;
        EXPECT_FLOAT_EQ(SeatFixture::alpha(o.blackCircle.get()), c.fades ? 0.0f : 0.65f);
    }
    CustomAnimation::noAnimation = false;
}

TEST_F(OpponentTest, ABetFliesAsChipsFromTheStackToTheBetArea) {
    o.SetStack(1000);
    o.PushChips("RAISE", 68);
    // The stack label drops at once; the bet label waits for the chips.
    EXPECT_EQ(o.chipsInStack, 932);
    EXPECT_EQ(SeatFixture::text(o.stackText.get()), "$932");
    EXPECT_EQ(SeatFixture::text(o.actionText.get()), "RAISE");
    EXPECT_FLOAT_EQ(SeatFixture::alpha(o.pushText.get()), 0);

    // Table 0: 68 is three 1s, a 5, a 10 and two 25s, smallest first.
    ASSERT_EQ(o.chipsOnTable.size(), 7u);
    const std::vector<std::string> types = {"0", "0", "0", "1", "2", "3", "3"};
    const std::vector<std::string> faces = {"chip1b",  "chip1b",  "chip1b", "chip5b",
                                            "chip10b", "chip25b", "chip25b"};
    const Vec3 stack = o.stackCenter->localPosition();
    const ChipList chips = o.chipsOnTable;
    for (size_t i = 0; i < chips.size(); ++i) {
        Element* chip = chips[i].get();
        EXPECT_EQ(chip->name(), types[i]);
        EXPECT_EQ(spriteName(chip->child(0)), faces[i]);
        EXPECT_TRUE(approxEqual(chip->child(0)->localPosition(), Vec3{0, 0, -0.1f}, 1e-6f));
        EXPECT_EQ(chip->localScale(), Vec3(0, 0, 0)) << "invisible until its flight starts";
        EXPECT_TRUE(approxEqual(chip->localPosition(), Vec3{stack.x, stack.y, -3.01f}, 1e-6f));
    }

    ASSERT_TRUE(f.h.runUntil([&] { return o.pushChips == 68; }, 120));
    EXPECT_EQ(SeatFixture::text(o.pushText.get()), "$68");
    EXPECT_FLOAT_EQ(SeatFixture::alpha(o.pushText.get()), 0.8f);
    const Vec3 bet = o.pushLoc->localPosition();
    const Vec3 full = f.board.chipTemplate->localScale();
    for (const Ref<Element>& chip : chips) {
        EXPECT_NEAR(chip->localPosition().x, bet.x, 0.3f);
        EXPECT_NEAR(chip->localPosition().y, bet.y, 0.2f);
        EXPECT_TRUE(approxEqual(chip->localScale(), full, 1e-5f));
    }
    EXPECT_FALSE(marrowby::testing::soundRequests(f.h, "chip3_opponent").empty());

    // A second bet in the stage adds to the label.
    o.PushChips("CALL", 30);
    ASSERT_TRUE(f.h.runUntil([&] { return o.pushChips == 98; }, 120));
    EXPECT_EQ(o.chipsOnTable.size(), 7u + 2u); // a 25 and a 5
    EXPECT_EQ(o.chipsInStack, 902);
}

TEST_F(OpponentTest, AnEmptyBetLabelForgetsTheChipsInFrontOfTheSeat) {
    o.SetPushChips(2500);
    EXPECT_EQ(SeatFixture::text(o.pushText.get()), "$2500");
    o.chipsOnTable.emplace_back(Element::create("chip"));
    o.SetPushChips(0);
    EXPECT_FLOAT_EQ(SeatFixture::alpha(o.pushText.get()), 0);
    EXPECT_TRUE(o.chipsOnTable.empty());
    o.SetStack(123456);
    EXPECT_EQ(SeatFixture::text(o.stackText.get()), "$123k");
}

TEST_F(OpponentTest, ShowingTheHandOpensTheFirstCardTwoFramesBeforeTheSecond) {
    dealSeatCards();
    Element* card1 = cards.dealtCards2[static_cast<size_t>(o.firstCardIndex())].get();
    Element* card2 = cards.dealtCards2[static_cast<size_t>(o.secondCardIndex())].get();
    Element* shadow1 = cards.dealtCards[static_cast<size_t>(o.firstCardIndex())].get();
    const int k1 = o.firstCardIndex() - 7, k2 = o.secondCardIndex() - 7;
    Element* marker1 = cards.opponentShowdownCards[static_cast<size_t>(k1)].get();
    Element* marker2 = cards.opponentShowdownCards[static_cast<size_t>(k2)].get();

    // Where each card lies face down: it opens there.
    const Vec3 dealt1 = card1->localPosition(), dealt2 = card2->localPosition();
    const Vec3 angles1 = card1->localEulerAngles(), angles2 = card2->localEulerAngles();
    o.ShowHand(card(12, 2), card(9, 0));
    EXPECT_FLOAT_EQ(shadow1->localPosition().z, marker1->localPosition().z);
    // Frame 1-2: the first card's one-frame flash from its showdown marker back to where it
    // was dealt; frame 3 it starts opening and the second card's flash begins; frame 5 the
    // second starts opening.
    f.h.runFrames(2);
    EXPECT_NEAR(card1->localPosition().x, dealt1.x, 1e-5f);
    EXPECT_NEAR(card1->localPosition().y, dealt1.y, 1e-5f);
    f.h.runFrames(1);
    EXPECT_EQ(spriteName(card1), Deck::fullCardName(card(12, 2)));
    EXPECT_EQ(spriteName(card2), "back_small");
    f.h.runFrames(2);
    EXPECT_EQ(spriteName(card2), Deck::fullCardName(card(9, 0)));
    EXPECT_GT(card1->localScale().x, 0) << "the two openings overlap";
    EXPECT_LT(card1->localScale().x, marker1->localScale().x);

    f.h.runUntil([&] { return cards.animations.empty(); }, 60);
    struct Shown {
        Element* card;
        Element* marker;
        Vec3 dealt, angles;
    };
    for (const Shown& c :
         {Shown{card1, marker1, dealt1, angles1}, Shown{card2, marker2, dealt2, angles2}}) {
        // Open at the marker's scale, where it was dealt, turned as it was dealt.
        EXPECT_TRUE(approxEqual(c.card->localScale(), c.marker->localScale(), 1e-5f));
        EXPECT_NEAR(c.card->localPosition().x, c.dealt.x, 1e-5f);
        EXPECT_NEAR(c.card->localPosition().y, c.dealt.y, 1e-5f);
        EXPECT_TRUE(approxEqual(c.card->localEulerAngles(), c.angles, 1e-4f));
    }
}

TEST(OpponentFold, TossesTheCardsAndDimsTheSeatASecondLater) {
    struct Case {
        bool instant;
        int framesUntilDimming; // from the fold to the first frame the picture is dimmer
    };
    for (const Case c : {Case{false, 62}, Case{true, 2}}) {
        SeatFixture g;
        g.h.runFrames(70); // the board has seated the opponents and faded them in
        Opponent& seat = *g.seats.opponents[3];
        CardAnimator& dealer = *g.board.cardAnimator;
        dealer.DealCard(seat.firstCardIndex(), card(14, 3));
        dealer.DealCard(seat.secondCardIndex(), card(2, 1));
        g.h.runUntil([&] { return dealer.animations.empty(); }, 600);
        seat.EnableOpponent();
        const float bright = SeatFixture::alpha(seat.element());
        EXPECT_NEAR(bright, 203.0f / 255.0f, 1e-6f);
        CustomAnimation::noAnimation = c.instant;

        seat.FoldHand();
        EXPECT_EQ(SeatFixture::text(seat.actionText.get()), "FOLD");
        EXPECT_FLOAT_EQ(SeatFixture::alpha(seat.actionText.get()), 0.8f);
        int frames = 0;
        while (SeatFixture::alpha(seat.element()) >= bright && frames < 200) {
            g.h.runFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilDimming) << c.instant;

        for (int index : {seat.firstCardIndex(), seat.secondCardIndex()}) {
            const size_t k = static_cast<size_t>(index - 7);
            Element* shadow = dealer.dealtCards[static_cast<size_t>(index)].get();
            Element* discard = dealer.opponentDiscardedCards[k].get();
            EXPECT_TRUE(approxEqual(shadow->localPosition(), discard->localPosition(), 1e-5f));
            EXPECT_TRUE(approxEqual(shadow->localScale(), discard->localScale() * 6, 1e-5f));
            EXPECT_TRUE(
                approxEqual(shadow->localEulerAngles(), discard->localEulerAngles(), 1e-4f));
            EXPECT_FLOAT_EQ(SeatFixture::alpha(shadow), 0);
            EXPECT_FLOAT_EQ(
                SeatFixture::alpha(dealer.dealtCards2[static_cast<size_t>(index)].get()), 0);
        }

        g.h.runUntil([&] { return seat.animator->animations.empty(); }, 60);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(seat.element()), 0.2f) << c.instant;
        // The stack stays readable, dimmed less than the picture.
        EXPECT_FLOAT_EQ(SeatFixture::alpha(seat.stackText.get()), 0.55f);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(seat.actionText.get()), 0);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(seat.blackCircle.get()), 0);

        // A new hand brightens it at once.
        seat.EnableOpponent();
        EXPECT_NEAR(SeatFixture::alpha(seat.element()), 203.0f / 255.0f, 1e-6f);
        EXPECT_NEAR(SeatFixture::alpha(seat.stackText.get()), 195.0f / 255.0f, 1e-6f);
        EXPECT_FLOAT_EQ(SeatFixture::alpha(seat.actionText.get()), 0);
        CustomAnimation::noAnimation = false;
    }
}

TEST_F(OpponentTest, ASeatThatLeavesTakesItsLabelsWithIt) {
    ASSERT_TRUE(o.labels);
    EXPECT_TRUE(o.labels->activeSelf());
    o.element()->setActive(false);
    EXPECT_FALSE(o.labels->activeSelf());
    o.element()->setActive(true);
    EXPECT_TRUE(o.labels->activeSelf());
}
