// Chips, frame by frame: the breakdown of amounts into the table's denominations, the layout of
// a bet in rows, the flights to the bet area, the pot piles and a winner's stack, with their idle
// frames, sounds and the label updates that wait for the chips to land. At 60 frames a second a
// step of d seconds completes on its visit d * 60 + 1 (0.2 s: 13, 0.3 s: 19, 0.4 s: 25).
// Without a Sounds component in the scene no step's sound is heard; its log line records the
// frame the step asks for it, which is what these tests time.
#include "table/ChipAnimator.h"
#include "foundation/StringUtils.h"
#include "foundation/Util.h"
#include "platform/core/Visuals.h"
#include "table/GameBoard.h"
#include "table/Opponent.h"
#include "table/Player.h"
#include "table/support/BoardFixture.h"

#include "support/SoundRequests.h"
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// The frame on which clip was first recorded, or -1.
int64_t heardOn(Harness& h, const std::string& clip) {
    const std::vector<int64_t> frames = marrowby::testing::soundRequests(h, clip);
    return frames.empty() ? -1 : frames.front();
}

int64_t countHeard(Harness& h, const std::string& clip) {
    return static_cast<int64_t>(marrowby::testing::soundRequests(h, clip).size());
}

} // namespace

// ---- breakdown ------------------------------------------------------------------------------

TEST(ChipAnimator, ChipBreakdownTakesTheLargestChipsFirst) {
    struct Case {
        int table;
        int amount;
        std::array<int, 4> counts;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0}},
        {0, -40, {0, 0, 0, 0}},
        {0, 1, {1, 0, 0, 0}},
        {0, 68, {3, 1, 1, 2}},
        {4, 700, {2, 1, 0, 0}},
        {2, 1230, {3, 0, 2, 2}},
        {3, 1650, {2, 1, 1, 1}},
        {1, 100, {0, 0, 0, 1}},
        {4, 20000, {0, 0, 0, 4}},
        // Below the smallest chip: one smallest chip stands for the rest.
        {1, 3, {1, 0, 0, 0}},
        {3, 130, {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Harness h;
        GameBoard::SetChipValuesForTable(c.table);
        EXPECT_EQ(ChipAnimator::ChipBreakdown(c.amount), c.counts)
            << "table " << c.table << " amount " << c.amount;
    }
}

TEST(ChipAnimator, BreakdownOfAnyMultipleOfTheSmallestChipAddsUpExactly) {
    Harness h;
    for (int table = 0; table < 5; ++table) {
        GameBoard::SetChipValuesForTable(table);
        const int unit = GameBoard::chipValues[0];
        for (int k = 1; k <= 400; ++k) {
            const auto counts = ChipAnimator::ChipBreakdown(k * unit);
            EXPECT_EQ(ChipAnimator::BreakdownValue(counts), k * unit) << table << " " << k;
        }
    }
}

// ---- a bet ----------------------------------------------------------------------------------

TEST(ChipAnimator, ABetOfNineChipsLiesInARowOfEightAndOneAbove) {
    BoardFixture t;
    ChipAnimator* a = t.opponentAnimators[0];
    const Vec3 endLoc{1, 2, 0.5f};
    std::vector<Element*> chips;
    for (int k = 0; k < 9; ++k) {
        Element* c = t.betChip(1, 0);
        chips.push_back(c);
        a->AnimateChip(false, c, 9, k, k == 8, 90, c->localScale(), c->localScale(), endLoc, k);
    }
    ASSERT_EQ(a->animations.size(), 9u);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(a->animations[static_cast<size_t>(k)]->async, k != 8);
    t.h.runFrames(13);
    for (int k = 0; k < 9; ++k) {
        const Vec3 p = chips[static_cast<size_t>(k)]->localPosition();
        const float column = static_cast<float>(k % 8) * 0.05f - 0.2f;
        const float row = static_cast<float>(k / 8) * 0.25f;
        EXPECT_NEAR(p.x, endLoc.x + column, 0.03f + 1e-5f) << k;
        EXPECT_NEAR(p.y, endLoc.y + row, 0.15f + 1e-5f) << k;
        // Each chip 0.01 nearer than the one before it.
        EXPECT_FLOAT_EQ(p.z, endLoc.z - 3.01f - 0.01f * static_cast<float>(k)) << k;
    }
    EXPECT_TRUE(a->animations.empty());
}

TEST(ChipAnimator, TheBetLabelChangesWhenTheLastChipLands) {
    for (bool isPlayer : {false, true}) {
        BoardFixture t;
        ChipAnimator* a = isPlayer ? t.playerAnimator : t.opponentAnimators[2];
        Element* chip = t.betChip(isPlayer ? 0 : 3, 1);
        const Vec3 from = chip->localPosition();
        const Vec3 to{0.5f, -1, 0};
        const Vec3 s1{0.2f, 0.2f, 1}, s2{0.6f, 0.6f, 1};
        a->AnimateChip(isPlayer, chip, 1, 0, true, 150, s1, s2, to, 0);
        ASSERT_EQ(a->animations.size(), 1u);
        EXPECT_FALSE(a->animations[0]->async);
        auto shown = [&] { return isPlayer ? t.player->pushedChips : t.opponents[2]->pushChips; };
        t.h.runFrames(1); // the first visit shows the start
        EXPECT_EQ(chip->localPosition(), from);
        EXPECT_EQ(chip->localScale(), s1);
        t.h.runFrames(6); // visit 7: halfway
        EXPECT_NEAR(chip->localScale().x, 0.4f, 1e-4f);
        t.h.runFrames(5); // visit 12: still in the air
        EXPECT_EQ(shown(), 0) << isPlayer;
        t.h.runFrames(1); // visit 13: landed
        EXPECT_EQ(shown(), 150) << isPlayer;
        EXPECT_EQ(chip->localScale(), s2);
        // A row of one is centred half a chip's spacing to the left.
        EXPECT_NEAR(chip->localPosition().x, to.x - 0.025f, 0.03f + 1e-5f);
        EXPECT_FLOAT_EQ(chip->localPosition().z, -3.01f);
        EXPECT_EQ(t.h.logged("SET PLAYER PUSH CHIPS: 150"), isPlayer);
    }
}

// ---- into the pot ---------------------------------------------------------------------------

TEST(ChipAnimator, PotChipsDimTheirShadowAtOnceAndTheLastOneSetsThePot) {
    BoardFixture t;
    ChipAnimator* a = t.board.chipAnimator;
    Element* c1 = t.betChip(1, 0);
    Element* c2 = t.betChip(2, 0);
    a->AnimatePotCollect(c1, false, 70, Vec3{1, 1, 0});
    a->AnimatePotCollect(c2, true, 70, Vec3{2, 1, 0});
    EXPECT_FLOAT_EQ(Util::GetAlpha(c1), ChipAnimator::POT_SHADOW_ALPHA);
    EXPECT_TRUE(a->animations[0]->async);
    EXPECT_FALSE(a->animations[1]->async);
    t.h.runFrames(18);
    EXPECT_EQ(GameBoard::currentPot, 0);
    t.h.runFrames(1);
    EXPECT_EQ(GameBoard::currentPot, 70);
    EXPECT_EQ(BoardFixture::text(t.board.potText), "$70");
    EXPECT_EQ(c2->localPosition(), (Vec3{2, 1, 0}));
    // The flight left the shadow as it was.
    EXPECT_FLOAT_EQ(Util::GetAlpha(c2), ChipAnimator::POT_SHADOW_ALPHA);
}

// ---- to a winner ----------------------------------------------------------------------------

TEST(ChipAnimator, HeroCollectHearsEachChipAndCountsTheStackUp) {
    BoardFixture t;
    t.player->SetStack(500);
    ChipAnimator* a = t.playerAnimator;
    const Vec3 stack = t.playerStack->localPosition();
    std::vector<Ref<Element>> chips;
    const std::vector<int> totals{510, 520, 535};
    const int64_t queued = t.h.engine().frameCount();
    // 0.2 s, about 0.208 s and 0.2 s away: the chips land on frames 13, 14 and 15 of the scan.
    const float distance[] = {2.5f, 2.6f, 2.5f};
    for (int k = 0; k < 3; ++k) {
        Element* c = t.betChip(3, 0);
        c->setLocalPosition(stack + Vec3{0, distance[k], 0});
        chips.emplace_back(c);
        a->AnimatePlayerCollect(true, k, c, k == 2, totals[static_cast<size_t>(k)], stack);
    }
    // "chips" blocks for two frames; then chip k moves from frame 1 (k < 2) or 2k - 1 and its
    // clink is heard on frame 2k + 1 of the scan.
    std::vector<int> stackSeen;
    for (int f = 1; f <= 30; ++f) {
        t.h.runFrames(1);
        if (stackSeen.empty() || stackSeen.back() != Player::chipsInStack)
            stackSeen.push_back(Player::chipsInStack);
    }
    EXPECT_EQ(heardOn(t.h, "chips"), queued + 1);
    EXPECT_EQ(countHeard(t.h, "chip_player"), 3);
    std::vector<int64_t> clinks;
    for (const int64_t f : marrowby::testing::soundRequests(t.h, "chip_player"))
        clinks.push_back(f - (queued + 2));
    EXPECT_EQ(clinks, (std::vector<int64_t>{1, 3, 5}));
    EXPECT_EQ(stackSeen, (std::vector<int>{500, 510, 520, 535}));
    EXPECT_EQ(BoardFixture::text(t.player->stackText.get()), "Stack: $535");
    for (const Ref<Element>& c : chips) EXPECT_FALSE(c) << "won chips vanish on the stack";
    EXPECT_EQ(t.h.prefs().GetInt("chips_on_table", -1), 535);
}

TEST(ChipAnimator, HeroCollectChipsStartMovingAfterTheirIdleFrames) {
    BoardFixture t;
    ChipAnimator* a = t.playerAnimator;
    const Vec3 stack = t.playerStack->localPosition();
    std::vector<Element*> chips;
    for (int k = 0; k < 4; ++k) {
        Element* c = t.betChip(2, 0);
        c->setLocalPosition(stack + Vec3{0, 5, 0}); // 0.4 s of flight
        chips.push_back(c);
        a->AnimatePlayerCollect(true, k, c, k == 3, 100 + k, stack);
    }
    const std::vector<int> startsOn{1, 1, 3, 5}; // frames of the scan, which begins after "chips"
    t.h.runFrames(2);
    for (int f = 1; f <= 6; ++f) {
        t.h.runFrames(1);
        for (size_t k = 0; k < 4; ++k) {
            // A chip's first visit writes its start, so it has moved from the frame after.
            const bool moved = chips[k]->localPosition().y < stack.y + 5 - 1e-4f;
            EXPECT_EQ(moved, f > startsOn[k]) << "chip " << k << " frame " << f;
        }
    }
}

TEST(ChipAnimator, OpponentCollectShrinksTheChipsAndOnlyTheLastSetsTheStack) {
    BoardFixture t;
    t.opponents[1]->SetStack(300);
    ChipAnimator* a = t.opponentAnimators[1];
    const Vec3 stack = t.stackCentres[1]->localPosition();
    std::vector<Element*> chips;
    for (int k = 0; k < 2; ++k) {
        Element* c = t.betChip(1, 1);
        c->setLocalScale(Vec3{0.8f, 0.8f, 1});
        chips.push_back(c);
        a->AnimatePlayerCollect(false, k, c, k == 1, k == 1 ? 420 : 350, stack);
    }
    ASSERT_EQ(a->animations.size(), 3u); // "chips", then the two chips
    EXPECT_EQ(a->animations[0]->soundName, "chips");
    EXPECT_FALSE(a->animations[2]->async);
    EXPECT_EQ(a->animations[1]->scale2, (Vec3{0.2f, 0.2f, 10}));
    Ref<Element> first(chips[0]);
    t.h.runFrames(2 + 24);
    EXPECT_EQ(t.opponents[1]->chipsInStack, 300);
    EXPECT_TRUE(first);
    t.h.runFrames(1);
    EXPECT_EQ(t.opponents[1]->chipsInStack, 420);
    EXPECT_EQ(BoardFixture::text(t.opponents[1]->stackText.get()), "$420");
    EXPECT_FALSE(first);
}

TEST(ChipAnimator, ADestroyedChipStillLandsItsLabelUpdate) {
    BoardFixture t;
    ChipAnimator* a = t.opponentAnimators[4];
    Element* c = t.betChip(5, 0);
    a->AnimateChip(false, c, 1, 0, true, 40, c->localScale(), c->localScale(), Vec3{}, 0);
    c->destroy();
    t.h.runFrames(13);
    EXPECT_EQ(t.opponents[4]->pushChips, 40);
}

TEST(ChipAnimator, CallbacksIgnoreArgumentsThatAreNoNumber) {
    BoardFixture t;
    t.player->SetStack(800);
    t.opponents[0]->SetStack(600);
    GameBoard::singleton->SetPot(90);
    for (const char* bad : {"", "abc", "12x", "-1"}) {
        t.playerAnimator->SetPlayerStack(bad);
        t.playerAnimator->SetPlayerPushChips(bad);
        t.opponentAnimators[0]->SetOpponentStack(bad);
        t.opponentAnimators[0]->SetPushChips(bad);
        t.board.chipAnimator->SetPotChips(bad);
    }
    EXPECT_EQ(Player::chipsInStack, 800);
    EXPECT_EQ(t.opponents[0]->chipsInStack, 600);
    EXPECT_EQ(GameBoard::currentPot, 90);
    EXPECT_FALSE(t.h.prefs().HasKey("chips_on_table"));
    t.playerAnimator->SetPlayerStack("750");
    EXPECT_EQ(Player::chipsInStack, 750);
    EXPECT_EQ(t.h.prefs().GetInt("chips_on_table", -1), 750);
}
