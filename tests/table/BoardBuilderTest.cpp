// The board as the scene gets it: everything a deal and a pot need is wired, and on the
// 640 x 960 reference screen every dealt card and every pot pile lies on the screen, clear of
// the hero's cards.
#include "table/BoardBuilder.h"
#include "engine/Deck.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace marrowby;

namespace {

// The world camera shows 9.6 units of height; on the reference screen 6.4 of width.
constexpr float HALF_WIDTH = 3.2f, HALF_HEIGHT = 4.8f;

// The world rectangle a world sprite covers (its picture's size at 200 pixels per unit, as the
// generated art is drawn), from its world position and scale.
Rect worldBounds(const Element* e, float pictureWidth, float pictureHeight) {
    const Vec3 p = e->position();
    const Vec3 s = e->lossyScale();
    const float w = pictureWidth / 200 * std::fabs(s.x), h = pictureHeight / 200 * std::fabs(s.y);
    return Rect(p.x - w / 2, p.y - h / 2, w, h);
}

bool onScreen(const Rect& r) {
    return r.xMin() >= -HALF_WIDTH && r.xMax() <= HALF_WIDTH && r.yMin() >= -HALF_HEIGHT &&
           r.yMax() <= HALF_HEIGHT;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

} // namespace

TEST(BoardBuilder, WiresTheBoardItsAnimatorsAndMarkers) {
    BoardFixture t;
    CardAnimator* cards = t.board.cardAnimator;
    EXPECT_EQ(GameBoard::singleton.get(), t.board.gameBoard);
    EXPECT_EQ(cards->element(), t.board.board);
    EXPECT_EQ(t.board.chipAnimator->element(), t.board.board);
    EXPECT_EQ(cards->sprites.get(), t.board.cardLayer);
    EXPECT_FALSE(t.board.cardTemplate->activeSelf());
    EXPECT_FALSE(t.board.chipTemplate->activeSelf());
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_TRUE(cards->opponentHoleCards[k]) << k;
        EXPECT_TRUE(cards->opponentShowdownCards[k]) << k;
        EXPECT_TRUE(cards->opponentDiscardedCards[k]) << k;
    }
    for (const Ref<Element>& m : t.board.gameBoard->dealerButtons) EXPECT_TRUE(m);
    for (const char* name : {"card_shadow", "card_shadow_small", "back", "back_small", "As", "2c"})
        EXPECT_TRUE(cards->GetSprite(std::string(name))) << name;
    for (int table = 0; table < 5; ++table) {
        GameBoard::SetChipValuesForTable(table);
        for (int type = 0; type < 4; ++type)
            EXPECT_TRUE(t.board.chipAnimator->GetSprite(ChipStack::FaceSpriteName(type)))
                << table << " " << type;
    }
}

TEST(BoardBuilder, EveryDealtCardLiesOnTheReferenceScreen) {
    BoardFixture t;
    CardAnimator* cards = t.board.cardAnimator;
    for (int i = 0; i < CardAnimator::NUM_CARDS; ++i) cards->DealCard0(i, "Ah");
    t.h.runFrames(300);
    ASSERT_TRUE(cards->animations.empty());
    Rect heroCards[2];
    for (int i = 0; i < CardAnimator::NUM_CARDS; ++i) {
        const Element* c = cards->dealtCards2[static_cast<size_t>(i)].get();
        ASSERT_NE(c, nullptr);
        const bool small = i >= CardAnimator::FIRST_OPPONENT_CARD;
        const Rect r = worldBounds(c, small ? 90 : 180, small ? 126 : 252);
        EXPECT_TRUE(onScreen(r)) << "card " << i << " at " << r.x << ", " << r.y;
        if (i == 5 || i == 6) heroCards[i - 5] = r;
    }
    // The board's cards stay clear of the hero's.
    for (int i = 0; i < 5; ++i) {
        const Rect r = worldBounds(cards->dealtCards2[static_cast<size_t>(i)].get(), 180, 252);
        EXPECT_FALSE(overlap(r, heroCards[0]) || overlap(r, heroCards[1])) << i;
    }
}

TEST(BoardBuilder, FullPotPilesStayOnScreenAndOffTheHerosCards) {
    BoardFixture t;
    const Vec3 pot = t.board.potLoc->localPosition();
    Element* probe = Element::create("Probe", t.board.tableSpace);
    probe->setLocalScale(t.board.chipTemplate->localScale());
    const Vec3 heroTop = t.board.tableSpace->transformPoint(
        CardAnimator::HoleCardPosition(6) +
        Vec3{0, 1.26f, 0} * t.board.cardTemplate->localScale().y);
    for (int p = 0; p < GameBoard::NUM_PILES; ++p)
        for (int n : {1, GameBoard::CHIPS_PER_PILE}) {
            probe->setLocalPosition(pot + GameBoard::PileOffset(p, n));
            const Rect r = worldBounds(probe, 128, 128);
            EXPECT_TRUE(onScreen(r)) << p << " " << n;
            EXPECT_GT(r.yMin(), heroTop.y) << p << " " << n;
        }
}

TEST(BoardBuilder, LabelsSitBetweenTheBoardsCardsAndTheHeros) {
    BoardFixture t;
    ASSERT_NE(t.board.potText, nullptr);
    ASSERT_NE(t.board.message, nullptr);
    // Interface positions are screen pixels; the world's origin is the screen's middle, at 100
    // pixels per unit on the reference screen.
    auto pixelsY = [&](Vec3 cardLayerPoint) {
        return 480 + 100 * t.board.tableSpace->transformPoint(cardLayerPoint).y;
    };
    const float s = t.board.cardTemplate->localScale().y;
    const float boardBottom =
        pixelsY(CardAnimator::CommunityCardPosition(0) - Vec3{0, 0.63f * s, 0});
    const float heroTop = pixelsY(CardAnimator::HoleCardPosition(6) + Vec3{0, 1.26f * s, 0});
    const Rect pot = t.board.potText->element()->worldRect();
    const Rect message = t.board.message->element()->worldRect();
    // The message, over the piles it announces, above the pot label; both between the cards.
    EXPECT_FALSE(overlap(pot, message));
    EXPECT_GE(message.yMin(), pot.yMax());
    EXPECT_LE(message.yMax(), boardBottom);
    EXPECT_GE(pot.yMin(), heroTop);
    // The pot label sits below the lower row of piles.
    Element* probe = Element::create("Probe", t.board.tableSpace);
    probe->setLocalScale(t.board.chipTemplate->localScale());
    probe->setLocalPosition(t.board.potLoc->localPosition() + GameBoard::PileOffset(6, 1));
    EXPECT_LE(pot.yMax(), 480 + 100 * worldBounds(probe, 128, 128).yMin());
}
