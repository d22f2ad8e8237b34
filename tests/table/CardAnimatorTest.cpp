// The card dealer, frame by frame: each card's sound step, pause, flight and turn-over in the
// quick and slow deal modes and with animation off, where each card lands, the hero's fold
// button after the second hole card, and clearing the table between hands. Frame f counts from
// the frame after the deal was queued (f = 1 is the sound step's first visit); at 60 frames a
// second a 0.15 s step completes on its tenth visit and a 0.10 s step on its seventh.
#include "table/CardAnimator.h"
#include "anim/CustomAnimation.h"
#include "engine/Deck.h"
#include "engine/Game.h"
#include "foundation/Util.h"
#include "platform/core/Visuals.h"
#include "table/GameBoard.h"
#include "table/Player.h"
#include "table/support/BoardFixture.h"

#include "support/SoundRequests.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;

namespace {

struct Dealer : BoardFixture {
    CardAnimator* cards = nullptr;
    int64_t queued = 0;

    explicit Dealer(int animationPref = 0, Harness::Options o = {}) : BoardFixture(o, false) {
        h.prefs().SetInt("prefs_animation", animationPref);
        h.runFrames(1);
        cards = board.cardAnimator;
        queued = h.engine().frameCount();
    }
    // Runs until frame f of the deal (counted from the frame it was queued in).
    void runTo(int64_t f) { h.runFrames(static_cast<int>(queued + f - h.engine().frameCount())); }
    Element* shadow(int i) const { return cards->dealtCards[static_cast<size_t>(i)].get(); }
    Element* card(int i) const { return cards->dealtCards2[static_cast<size_t>(i)].get(); }
    static std::string sprite(const Element* e) {
        const auto* s = e ? e->findComponent<WorldSprite>() : nullptr;
        return s && s->sprite ? s->sprite->name : "";
    }
    // The frames (of the deal) on which clip was heard.
    std::vector<int64_t> heard(const std::string& clip) {
        std::vector<int64_t> out;
        for (const int64_t f : marrowby::testing::soundRequests(h, clip)) out.push_back(f - queued);
        return out;
    }
    Vec3 s() const { return board.cardTemplate->localScale(); }
    // Whether the hero's fold button has been brought up (it starts hidden).
    bool foldButtonUp() const { return foldButton->activeSelf(); }
};

} // namespace

// ---- places ---------------------------------------------------------------------------------

TEST(CardAnimator, CommunityCardsLie1Point3ApartCentredOnTheMiddle) {
    const float xs[] = {-2.6f, -1.3f, 0, 1.3f, 2.6f};
    for (int i = 0; i < 5; ++i) {
        const Vec3 p = CardAnimator::CommunityCardPosition(i);
        EXPECT_NEAR(p.x, xs[i], 1e-5f) << i;
        EXPECT_FLOAT_EQ(p.y, 0.387f);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
}

TEST(CardAnimator, HeroCardsSitLowerOnTallPhonesThanOnWideScreens) {
    struct Case {
        int width, height;
        float y5, y6;
    };
    const Case cases[] = {{1080, 1920, -4.61f, -4.56f}, {640, 960, -4.51f, -4.46f}};
    for (const Case& c : cases) {
        Harness::Options o;
        o.width = c.width;
        o.height = c.height;
        Harness h(o);
        EXPECT_EQ(CardAnimator::HoleCardPosition(5), (Vec3{-2, c.y5, 0})) << c.width;
        EXPECT_EQ(CardAnimator::HoleCardPosition(6), (Vec3{-0.6f, c.y6, -0.01f})) << c.width;
    }
}

TEST(CardAnimator, TheDealIsQuickOnlineOrAtTheDefaultPreference) {
    struct Case {
        int pref;
        bool online;
        bool quick;
    };
    const Case cases[] = {{0, false, true}, {1, false, false}, {2, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        Harness h;
        h.prefs().SetInt("prefs_animation", c.pref);
        Game::playingOnline = c.online;
        EXPECT_EQ(CardAnimator::QuickDeal(), c.quick) << c.pref << " " << c.online;
        Game::playingOnline = false;
    }
}

// ---- hero and community cards ---------------------------------------------------------------

TEST(CardAnimator, SlowHeroCardHoldsTheQueueThroughPauseFlightAndOpening) {
    Dealer t(1);
    t.cards->DealCard0(5, "As");
    t.cards->DealCard0(6, "Kd");
    const Vec3 S = t.s() * 2;
    ASSERT_NE(t.card(5), nullptr);
    EXPECT_FLOAT_EQ(Util::GetAlpha(t.shadow(5)), 0.4f);
    EXPECT_EQ(Dealer::sprite(t.shadow(5)), "card_shadow");

    t.runTo(12); // sound (1-2), pause (3-12)
    EXPECT_EQ(t.shadow(5)->localPosition(), t.cards->DealerPosition());
    t.runTo(21); // flying while it flattens
    EXPECT_GT(t.card(5)->localScale().y, 0);
    EXPECT_EQ(Dealer::sprite(t.card(5)), "back");
    t.runTo(22); // landed as a line
    EXPECT_EQ(t.shadow(5)->localPosition(), CardAnimator::HoleCardPosition(5));
    EXPECT_EQ(t.card(5)->localPosition(), CardAnimator::HoleCardPosition(5) + (Vec3{0, 0, -0.01f}));
    EXPECT_FLOAT_EQ(t.card(5)->localScale().y, 0);
    EXPECT_EQ(Dealer::sprite(t.card(5)), "back");
    t.runTo(23); // opening, face up
    EXPECT_EQ(Dealer::sprite(t.card(5)), "As");
    t.runTo(31);
    EXPECT_LT(t.card(5)->localScale().y, S.y);
    EXPECT_TRUE(t.heard("deal_hero") == std::vector<int64_t>{1});
    t.runTo(32);
    EXPECT_EQ(t.card(5)->localScale(), S);
    EXPECT_EQ(t.shadow(5)->localScale(), S);
    t.runTo(33); // only now the next card is heard
    EXPECT_EQ(t.heard("deal_hero"), (std::vector<int64_t>{1, 33}));
}

TEST(CardAnimator, QuickHeroCardOpensWhileItFlies) {
    Dealer t(0);
    t.cards->DealCard0(5, "Th");
    t.cards->DealCard0(6, "9h");
    const Vec3 S = t.s() * 2;
    t.runTo(3);
    // The next card's sound follows at once.
    EXPECT_EQ(t.heard("deal_hero"), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(Dealer::sprite(t.card(5)), "Th");
    EXPECT_FLOAT_EQ(t.card(5)->localScale().y, 0);
    t.runTo(8); // visit 6 of the flight: five ninths of the way and of the height
    EXPECT_NEAR(t.card(5)->localScale().y, S.y * 5 / 9, 1e-4f);
    const Vec3 from = t.cards->DealerPosition();
    const Vec3 to = CardAnimator::HoleCardPosition(5);
    EXPECT_NEAR(t.shadow(5)->localPosition().y, from.y + (to.y - from.y) * 5 / 9, 1e-4f);
    t.runTo(12);
    EXPECT_EQ(t.card(5)->localScale(), S);
    EXPECT_EQ(t.shadow(5)->localPosition(), to);
}

TEST(CardAnimator, CommunityCardsPauseEvenInTheQuickDeal) {
    struct Case {
        int index;
        float x;
    };
    for (const Case& c : {Case{0, -2.6f}, Case{2, 0}, Case{4, 2.6f}}) {
        Dealer t(0);
        t.cards->DealCard0(c.index, "2c");
        t.cards->DealCard0(c.index == 0 ? 1 : 0, "3c");
        EXPECT_FLOAT_EQ(Util::GetAlpha(t.shadow(c.index)), 0.4f);
        t.runTo(12);
        EXPECT_EQ(t.shadow(c.index)->localPosition(), t.cards->DealerPosition()) << c.index;
        t.runTo(13);
        EXPECT_EQ(t.heard("deal_community"), (std::vector<int64_t>{1, 13})) << c.index;
        t.runTo(22);
        EXPECT_NEAR(t.shadow(c.index)->localPosition().x, c.x, 1e-5f);
        EXPECT_EQ(t.card(c.index)->localScale(), t.s()) << "community cards keep their size";
        EXPECT_EQ(Dealer::sprite(t.card(c.index)), "2c");
    }
}

// ---- opponent cards -------------------------------------------------------------------------

TEST(CardAnimator, OpponentCardsFlyFaceDownAlongsideTheNextSound) {
    struct Case {
        int pref;
        int64_t flightStarts;
    };
    for (const Case& c : {Case{1, 13}, Case{0, 3}}) {
        Dealer t(c.pref);
        const int index = 7 + 2 * 4; // the last seat, whose cards spin the other way
        t.cards->DealCard0(index, "Qs");
        t.cards->DealCard0(5, "Js");
        const Vec3 s = t.s();
        const Element* marker = t.cards->opponentHoleCards[static_cast<size_t>(index - 7)].get();
        EXPECT_FLOAT_EQ(Util::GetAlpha(t.shadow(index)), 0.5f);
        t.runTo(c.flightStarts);
        EXPECT_EQ(Dealer::sprite(t.shadow(index)), "card_shadow_small");
        EXPECT_EQ(Dealer::sprite(t.card(index)), "back_small");
        EXPECT_EQ(t.heard("deal_hero"), (std::vector<int64_t>{c.flightStarts})) << c.pref;
        // The settling step puts the seat's size on at once; the flight takes over from the
        // next frame, dropping from six times the size.
        EXPECT_EQ(t.shadow(index)->localScale(), s * 1.4f) << c.pref;
        t.runTo(c.flightStarts + 1);
        EXPECT_TRUE(approxEqual(t.shadow(index)->localScale(), lerp(s * 6, s * 1.4f, 1.0f / 6)));
        t.runTo(c.flightStarts + 6);
        EXPECT_EQ(t.shadow(index)->localPosition(), marker->localPosition());
        EXPECT_EQ(t.shadow(index)->localEulerAngles(),
                  (Vec3{0, 0, marker->localEulerAngles().z - 360}));
        EXPECT_EQ(t.card(index)->localScale(), s * 1.4f);
        EXPECT_EQ(Dealer::sprite(t.card(index)), "back_small") << "never face up";
    }
}

TEST(CardAnimator, OnlyTheLastTwoSeatsCardsSpin) {
    Dealer t(0);
    for (int i = 7; i < 17; ++i) t.cards->DealCard0(i, "4d");
    t.runTo(60);
    for (int i = 7; i < 17; ++i) {
        const float z =
            t.cards->opponentHoleCards[static_cast<size_t>(i - 7)]->localEulerAngles().z;
        EXPECT_FLOAT_EQ(t.shadow(i)->localEulerAngles().z, i >= 13 ? z - 360 : z) << i;
    }
}

// ---- instant mode, the fold button, clearing ------------------------------------------------

TEST(CardAnimator, WithoutAnimationEachBlockingStepTakesOneFrame) {
    struct Case {
        int pref;
        int64_t doneOn; // the second hero card's Done
    };
    // Slow: each card's sound, pause, flattening flight and opening take a frame each. Quick:
    // a card's sound, then its three steps together with the next card's sound.
    for (const Case& c : {Case{1, 8}, Case{0, 3}}) {
        Dealer t(c.pref);
        CustomAnimation::noAnimation = true;
        t.cards->DealCard0(5, "8c");
        t.cards->DealCard0(6, "8d");
        t.runTo(c.doneOn - 1);
        EXPECT_FALSE(t.foldButtonUp()) << c.pref;
        t.runTo(c.doneOn);
        EXPECT_TRUE(t.foldButtonUp()) << c.pref;
        EXPECT_EQ(t.shadow(6)->localPosition(), CardAnimator::HoleCardPosition(6));
        EXPECT_EQ(Dealer::sprite(t.card(6)), "8d");
        EXPECT_EQ(t.card(6)->localScale(), t.s() * 2);
    }
}

TEST(CardAnimator, OnlyTheHerosSecondCardBringsUpTheFoldButton) {
    Dealer t(0);
    Game::foldDisabled = true;
    for (int i = 0; i < 17; ++i)
        if (i != 6) t.cards->DealCard(i, Deck::encodeCard("7s"));
    t.runTo(200);
    EXPECT_TRUE(t.cards->animations.empty());
    EXPECT_FALSE(t.foldButtonUp());
    EXPECT_TRUE(Game::foldDisabled);
    t.cards->DealCard(6, Deck::encodeCard("7h"));
    t.runTo(240);
    EXPECT_TRUE(t.foldButtonUp());
    EXPECT_FALSE(Game::foldDisabled);
    EXPECT_EQ(Dealer::sprite(t.card(6)), "7h");
    // Dealing the others again does not bring it back.
    t.foldButton->setActive(false);
    t.cards->DealCard(5, Deck::encodeCard("7c"));
    t.cards->DealCard(0, Deck::encodeCard("7d"));
    t.runTo(300);
    EXPECT_FALSE(t.foldButtonUp());
}

TEST(CardAnimator, RemoveAllCardsClearsTheTableAndLetsQueuedStepsFinish) {
    Dealer t(1);
    t.cards->RemoveAllCards(); // nothing dealt: nothing happens
    t.cards->DealCard0(0, "Ac");
    t.cards->DealCard0(6, "Ad");
    t.cards->DealCard0(7, "Ah");
    std::vector<Ref<Element>> made;
    for (int i : {0, 6, 7}) {
        made.emplace_back(t.shadow(i));
        made.emplace_back(t.card(i));
    }
    t.runTo(5);
    t.cards->RemoveAllCards();
    for (const Ref<Element>& e : made) EXPECT_FALSE(e);
    for (int i = 0; i < 17; ++i) {
        EXPECT_FALSE(t.cards->dealtCards[static_cast<size_t>(i)]) << i;
        EXPECT_FALSE(t.cards->dealtCards2[static_cast<size_t>(i)]) << i;
    }
    t.runTo(200);
    EXPECT_TRUE(t.cards->animations.empty());
    // The second hero card's end callback still ran.
    EXPECT_TRUE(t.foldButtonUp());
}

TEST(CardAnimator, BadCardsAreRefusedOrShowNoFace) {
    Dealer t(0);
    t.cards->DealCard0(17, "As");
    t.cards->DealCard0(-1, "As");
    EXPECT_TRUE(t.cards->animations.empty());
    EXPECT_TRUE(t.h.logged("DEAL CARD: NO PLACE FOR CARD INDEX 17"));
    t.cards->DealCard0(5, "Xx");
    t.runTo(20);
    EXPECT_EQ(Dealer::sprite(t.card(5)), "");
}
