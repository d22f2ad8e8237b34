// The all-in answer units: every decision outside a pre-flop all-in is left exactly as it was,
// inside one the continue signal moves by slope x (win chance - chance), and at a real table
// a committee that folds everything calls a shove with just the hands above the line.
#include "train/AllInAnswer.h"
#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/Statistics.h"
#include "platform/core/Resources.h"
#include "platform/core/Statics.h"
#include "train/Baselines.h"
#include "train/Evolution.h"
#include "train/SeededRandom.h"
#include "train/SelfPlay.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace marrowby;

namespace {

PopulationNN randomCommittee(int members, int hidden, int64_t seed) {
    CryptoUtil random = seededRandom(seed);
    PopulationNN pop(0, 10, hidden, 2, random);
    for (int m = 0; m < members; ++m) {
        pop.members.push_back(Evolution::randomMember(hidden, random));
        pop.members.back().timesReproduced = 1 + m;
    }
    return pop;
}

// Win chance, pot over the buy-ins, stage over 3; the other inputs fixed at plausible values.
std::array<double, 10> inputs(double chance, double potShare, double stage) {
    return {chance, 0.3, 0.8, 0.9, potShare, 0.4, 0.6, 1.0, stage, 0.5};
}

std::array<double, 2> signals(const PopulationNN& pop, const std::array<double, 10>& in) {
    PopulationNN::Scratch scratch;
    std::array<double, 2> out{};
    pop.calculateGroupOutput(in.data(), scratch, out);
    return out;
}

} // namespace

TEST(AllInAnswer, ChangesOnlyTheContinueSignalAndOnlyFacingAPreFlopAllIn) {
    const PopulationNN before = randomCommittee(4, 5, 77);
    const AllInAnswer answer;
    const PopulationNN after = withAllInAnswer(before, answer);
    ASSERT_EQ(after.numHidden, 7);
    ASSERT_EQ(after.members.size(), before.members.size());
    for (size_t m = 0; m < after.members.size(); ++m) {
        EXPECT_EQ(after.members[m].timesReproduced, before.members[m].timesReproduced);
        EXPECT_EQ(after.members[m].radiation, before.members[m].radiation);
    }

    // Ordinary pre-flop pots (blinds, an open, a three-bet) and every pot after the flop,
    // up to six buy-ins in one pot: the decision is the old one to the bit.
    for (double chance : {0.29, 0.5, 0.64, 0.85}) {
        for (double pot : {0.005, 0.02, 0.04}) {
            SCOPED_TRACE(testing::Message() << "pre-flop, chance " << chance << ", pot " << pot);
            EXPECT_EQ(signals(after, inputs(chance, pot, 0)),
                      signals(before, inputs(chance, pot, 0)));
        }
    }
    for (double chance : {0.02, 0.5, 0.64, 0.99}) {
        for (double stage : {1.0 / 3, 2.0 / 3, 1.0}) {
            for (double pot : {0.01, 0.2, 1.0, 3.0, 6.0}) {
                SCOPED_TRACE(testing::Message()
                             << "stage " << stage << ", chance " << chance << ", pot " << pot);
                EXPECT_EQ(signals(after, inputs(chance, pot, stage)),
                          signals(before, inputs(chance, pot, stage)));
            }
        }
    }

    // Facing an all-in before the flop (a 50-big-blind shove into six buy-ins is 0.17 of them,
    // more at a shorter table): s0 moves by slope x (chance - 0.64), s1 not at all.
    for (double chance : {0.29, 0.5, 0.64, 0.7, 0.85}) {
        for (double pot : {0.17, 0.34, 0.9, 2.5}) {
            SCOPED_TRACE(testing::Message() << "all-in, chance " << chance << ", pot " << pot);
            const auto was = signals(before, inputs(chance, pot, 0));
            const auto now = signals(after, inputs(chance, pot, 0));
            EXPECT_NEAR(now[0] - was[0], answer.slope * (chance - answer.chance), 1e-9);
            EXPECT_EQ(now[1], was[1]);
        }
    }

    // The grown population is an ordinary population file.
    const auto reloaded = PopulationNN::loadFromBytes(after.toBytes());
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(reloaded->toBytes(), after.toBytes());
}

TEST(AllInAnswer, AtARealTableACommitteeThatFoldsEverythingCallsAShoveOnlyAboveTheLine) {
    Statics::resetAll();
    Statistics::Init(FolderResources(MARROWBY_ASSETS_DIR));
    HandRanking::init();
    Game::smallBlind = Game::smallBlind0 = 10;
    Game::bigBlind = Game::bigBlind0 = 20;

    // One member with no weights but a continue bias of -0.5: it folds (or checks) always.
    PopulationNN folder = randomCommittee(1, 3, 5);
    NN& nn = folder.members[0];
    std::fill(nn.weightsIH.begin(), nn.weightsIH.end(), 0.0);
    std::fill(nn.weightsHO.begin(), nn.weightsHO.end(), 0.0);
    nn.wHO(nn.numHidden, 0) = -0.5;
    const AllInAnswer answer;
    const PopulationNN committee = withAllInAnswer(folder, answer);
    const double line = answer.chance + 0.5 / answer.slope; // where s0 turns positive

    int shovesFaced = 0, called = 0, otherContinues = 0;
    for (int d = 0; d < 6; ++d) {
        std::array<std::unique_ptr<BotPlayer>, 3> shovers;
        std::array<TablePlayer, Game::MAX_PLAYERS> players{};
        for (int k = 0; k < 3; ++k) {
            shovers[static_cast<size_t>(k)] = makeBaseline(Baseline::Shove20, 40 + 3 * d + k);
            players[static_cast<size_t>(2 * k)] = {shovers[static_cast<size_t>(k)].get(), nullptr,
                                                   1};
            players[static_cast<size_t>(2 * k + 1)] = {nullptr, &committee, 0, 0};
        }
        DuplicateTable table(DealSetConfig{});
        std::vector<DuplicateTable::Decision> hand;
        table.setDecisionObserver([&](const DuplicateTable::Decision& x) { hand.push_back(x); });
        table.setHandEndObserver([&](const DuplicateTable::HandEnd& end) {
            bool allIn = false;
            for (const DuplicateTable::Decision& x : hand) {
                const bool network = end.bySeat[static_cast<size_t>(x.seat)].committee != nullptr;
                if (!network) {
                    allIn = allIn || (x.stage == 0 && x.kind == DuplicateTable::Decision::Raise);
                    continue;
                }
                const bool continues = x.kind == DuplicateTable::Decision::Call ||
                                       x.kind == DuplicateTable::Decision::Raise;
                if (!(allIn && x.stage == 0)) {
                    otherContinues += continues;
                    continue;
                }
                const auto& cards = end.game.holeCards[static_cast<size_t>(x.seat)];
                const auto odds = Statistics::preFlopOdds(1, cards[0], cards[1]);
                ASSERT_TRUE(odds.has_value());
                ++shovesFaced;
                called += continues;
                EXPECT_EQ(continues, odds->x > line)
                    << Deck::fullCardName(cards[0]) << " " << Deck::fullCardName(cards[1])
                    << " win chance " << odds->x;
            }
            hand.clear();
        });
        table.play(900 + d, players);
    }
    EXPECT_EQ(otherContinues, 0);
    EXPECT_GT(shovesFaced, 100);
    EXPECT_GT(called, 3); // the line is crossed both ways
    EXPECT_LT(called, shovesFaced / 4);
    Statics::resetAll();
}

TEST(ContinueScale, KeepsEveryUnskewedDecisionAndEveryBetSizeAndLetsTheSkewReachFurther) {
    const PopulationNN before = randomCommittee(3, 6, 91);
    const PopulationNN after = withContinueScale(before, 0.5);
    CryptoUtil random = seededRandom(8);
    int movedBySkew = 0, movedBefore = 0;
    for (int k = 0; k < 3000; ++k) {
        std::array<double, 10> in{};
        for (double& v : in) v = random.random0();
        const auto was = signals(before, in);
        const auto now = signals(after, in);
        EXPECT_EQ(now[1], was[1]);         // the raise size is s1 x the pot
        EXPECT_EQ(now[0] > 0, was[0] > 0); // no skew: the same fold or continue
        EXPECT_NEAR(now[0], 0.5 * was[0], 1e-12);
        // The loosest skew's steady offset of 0.20 turns more folds into continues.
        const bool moved = was[0] <= 0 && was[0] + 0.2 > 0;
        const bool movesNow = now[0] <= 0 && now[0] + 0.2 > 0;
        EXPECT_TRUE(!moved || movesNow);
        movedBefore += moved;
        movedBySkew += movesNow;
    }
    EXPECT_GT(movedBySkew, movedBefore);
}
