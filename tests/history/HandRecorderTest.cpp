// The record of a hand agrees with what the rules did: hands played by the headless runner are
// checked against their own actions, against the stacks the rules left and against the plain
// side-pot rule; and it keeps only what the hero could see.
#include "history/HandRecorder.h"

#include "engine/HandRanking.h"
#include "engine/HandRunner.h"
#include "platform/core/Statics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace marrowby;

namespace {

// Two accounts of the same hand: what the runner reports and what the recorder wrote down. The
// tests hold one against the other.
struct PlayedHand {
    HandResult result;
    HandRecord record;
};

// Hands of random players on short, uneven stacks, so all-ins and side pots come often.
std::vector<PlayedHand> playHands(int64_t seed, int hands) {
    // Static state left by earlier tests is cleared before the players and the runner are built,
    // so the seed alone should decide the hands.
    Statics::resetAll();
    std::vector<HandRecord> records;
    // The callback writes into records, and the runner gets a plain pointer to the recorder. Both
    // are declared ahead of the runner and therefore outlive it.
    HandRecorder recorder([&](HandRecord&& h) { records.push_back(std::move(h)); },
                          [] { return int64_t{0}; });
    RandomTable players(seed);
    HandRunnerConfig config;
    config.seed = seed;
    config.minStackUnits = 8;
    config.maxStackUnits = 120;
    config.recordMessages = false;
    config.observer = &recorder;
    HandRunner runner(config, players.seats());
    std::vector<PlayedHand> out;
    for (int i = 0; i < hands; ++i) {
        const size_t before = records.size();
        const HandResult& r = runner.playHand();
        // An unfinished hand is left out, so the result can be shorter than the number asked for.
        if (!r.finished) continue;
        EXPECT_EQ(records.size(), before + 1) << "hand " << r.hand << " was not handed over";
        // EXPECT does not stop the loop. Without this check a missing record would pair the result
        // with an earlier hand, or call back() on an empty vector.
        if (records.size() != before + 1) continue;
        out.push_back({r, records.back()});
    }
    return out;
}

// Adds up what each seat put in over the whole hand. A seat that merely folded has an entry of 0,
// one without any action has none, so lookups have to allow for a missing seat.
std::map<int, int> contributions(const HandRecord& h) {
    std::map<int, int> in;
    for (const HandAction& a : h.actions) in[a.seat] += a.amount;
    return in;
}

bool foldedIn(const HandRecord& h, int seat) {
    return std::any_of(h.actions.begin(), h.actions.end(), [&](const HandAction& a) {
        return a.seat == seat && a.kind == HandActionKind::Fold;
    });
}

// One pot of the expected payout. With returned set, the winners are the seats that get their own
// chips back.
struct Layer {
    int amount = 0;
    std::vector<int> winners;
    bool returned = false;
};

// The pots as the plain rule pays them: a layer per all-in level of the seats still in, each to
// the best hand among those who reached it; what only folded seats put in goes back to them;
// once every layer left has the same winners they are paid together.
std::vector<Layer> plainPots(const HandRecord& h) {
    const std::map<int, int> in = contributions(h);
    std::vector<int> live;
    for (const HandSeat& s : h.seats)
        if (!foldedIn(h, s.seat)) live.push_back(s.seat);
    int total = 0;
    for (auto [seat, c] : in) total += c;
    // With one seat left it takes the whole total as a single pot. This comes before any ranking,
    // since the board may be incomplete here.
    if (live.size() == 1) return {{total, {live[0]}, false}};

    std::map<int, int> rank;
    for (int s : live) {
        const HandSeat* seat = h.findSeat(s);
        const auto& b = h.board;
        // Needs all five board cards, which a hand with two or more seats still in has reached. A
        // higher value is the better hand, and equal values split.
        rank[s] =
            HandRanking::evaluate7(seat->cards[0], seat->cards[1], b[0], b[1], b[2], b[3], b[4]);
    }
    std::vector<int> levels;
    for (int s : live) levels.push_back(in.count(s) ? in.at(s) : 0);
    std::sort(levels.begin(), levels.end());
    // Seats that put in the same amount share one level; a repeated level would add nothing.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::vector<Layer> layers;
    int previous = 0;
    for (int level : levels) {
        Layer l;
        // Takes from each seat its chips between the previous level and this one, folded seats
        // included. With 300, 1000 and 1000 put in, level 300 gives 900 and level 1000 gives 0 +
        // 700 + 700 = 1400.
        for (auto [seat, c] : in) l.amount += std::min(c, level) - std::min(c, previous);
        int best = -1;
        for (int s : live) {
            // A seat that did not reach this level cannot win the layer, however good its hand.
            if (in.at(s) < level) continue;
            // A better hand throws out the winners found so far, and the next line then adds the
            // seat; an equal one just joins them.
            if (rank[s] > best) l.winners.clear(), best = rank[s];
            if (rank[s] == best) l.winners.push_back(s);
        }
        std::sort(l.winners.begin(), l.winners.end());
        if (l.amount > 0) layers.push_back(l);
        previous = level;
    }
    // Chips above the highest live level can come from folded seats alone. If a folded seat put in
    // 500 and the live ones 300, it gets 200 back.
    Layer back{0, {}, true};
    for (auto [seat, c] : in)
        if (c > previous) back.amount += c - previous, back.winners.push_back(seat);
    if (back.amount > 0) layers.push_back(back);

    std::vector<Layer> paid;
    for (size_t i = 0; i < layers.size(); ++i) {
        // Looks whether all later layers go to the same winners. For winners A, B, B the first is
        // paid alone and the other two as one pot. A returned layer at the end counts as
        // different, so it keeps the layers before it apart.
        bool same = true;
        for (size_t j = i + 1; j < layers.size(); ++j)
            same &= !layers[j].returned && layers[j].winners == layers[i].winners;
        if (!same || layers[i].returned) {
            paid.push_back(layers[i]);
            continue;
        }
        Layer merged = layers[i];
        for (size_t j = i + 1; j < layers.size(); ++j) merged.amount += layers[j].amount;
        paid.push_back(merged);
        break;
    }
    return paid;
}

TEST(HandRecorder, EveryHandAgreesWithTheRulesAndTheirPayout) {
    const std::vector<PlayedHand> hands = playHands(7, 400);
    // Guards against a run with few finished hands, where the checks below would pass without
    // testing much.
    ASSERT_GT(hands.size(), 300u);
    int sidePotsWonApart = 0;
    for (const PlayedHand& p : hands) {
        const HandRecord& h = p.record;
        SCOPED_TRACE("hand " + std::to_string(p.result.hand));
        // The two blinds are read by index next, so a shorter list has to stop the test here.
        ASSERT_GE(h.actions.size(), 2u);
        EXPECT_EQ(h.actions[0].kind, HandActionKind::SmallBlind);
        EXPECT_EQ(h.actions[1].kind, HandActionKind::BigBlind);
        EXPECT_EQ(h.dealer, p.result.dealer);

        // Each seat: its stack, less what its actions put in, plus its shares, is what the rules
        // left it with; and the all-in marks fall where its stack ran out.
        const std::map<int, int> in = contributions(h);
        std::map<int, int> won;
        for (const HandPot& pot : h.pots) {
            ASSERT_EQ(pot.winners.size(), pot.shares.size());
            int sum = 0;
            for (size_t k = 0; k < pot.winners.size(); ++k) {
                won[pot.winners[k]] += pot.shares[k];
                sum += pot.shares[k];
            }
            EXPECT_EQ(sum, pot.amount);
            // Returned chips are exempt, as each seat gets its own excess back and these may
            // differ widely. A pot of 50 split as 30 and 20 passes with a small blind of 10.
            if (!pot.returned && !pot.shares.empty()) {
                const auto [lo, hi] = std::minmax_element(pot.shares.begin(), pot.shares.end());
                EXPECT_LE(*hi - *lo, h.smallBlind) << "a split is even to the chip unit";
            }
        }
        for (const HandSeat& s : h.seats) {
            EXPECT_EQ(s.stack, p.result.stacksBefore[s.seat]);
            EXPECT_EQ(s.finalStack, p.result.stacksAfter[s.seat]);
            const int put = in.count(s.seat) ? in.at(s.seat) : 0;
            // For a seat that starts with 1000, puts in 1000 and wins 1400, this is 1000 - 1000 +
            // 1400 = 1400.
            EXPECT_EQ(s.stack - put + won[s.seat], s.finalStack) << "seat " << s.seat;
        }
        std::map<int, int> left;
        int street = 0;
        // Replays the stacks action by action, so the all-in mark is checked at the moment the
        // chips run out.
        for (const HandSeat& s : h.seats) left[s.seat] = s.stack;
        for (const HandAction& a : h.actions) {
            EXPECT_GE(a.street, street) << "streets only move on";
            street = a.street;
            left[a.seat] -= a.amount;
            // Folds and checks put no chips in, so the mark is not tested on them.
            if (a.kind != HandActionKind::Fold && a.kind != HandActionKind::Check) {
                EXPECT_EQ(a.allIn, left[a.seat] == 0);
            }
        }
        // Seat 0 is the hero.
        EXPECT_EQ(h.heroNet, p.result.stacksAfter[0] - p.result.stacksBefore[0]);

        // The pots are the plain rule's, layer by layer.
        const std::vector<Layer> expected = plainPots(h);
        // The sizes must agree before both lists are read by the same index.
        ASSERT_EQ(h.pots.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(h.pots[i].amount, expected[i].amount) << "pot " << i;
            EXPECT_EQ(h.pots[i].winners, expected[i].winners) << "pot " << i;
            EXPECT_EQ(h.pots[i].returned, expected[i].returned) << "pot " << i;
        }
        // Counts hands whose second pot was won by other seats than the first; a returned pot is
        // no win.
        if (h.pots.size() >= 2 && !h.pots[1].returned && h.pots[0].winners != h.pots[1].winners)
            ++sidePotsWonApart;
    }
    // Without at least one such hand, the test could pass without having tried the case that
    // separates the pots.
    EXPECT_GT(sidePotsWonApart, 0) << "the hands include a side pot won by another seat";
}

TEST(HandRecorder, OnlyWhatTheHeroSawIsKept) {
    const std::vector<PlayedHand> hands = playHands(11, 150);
    bool sawHeroFold = false, sawShowdown = false;
    for (const PlayedHand& p : hands) {
        const HandRecord& h = p.record;
        SCOPED_TRACE("hand " + std::to_string(p.result.hand));
        // 0 stands for a card that is not known, so the hero's own cards must differ from it.
        EXPECT_NE(h.heroCards[0], 0);
        EXPECT_EQ(h.showdown, p.result.showdown);
        if (h.showdown) {
            EXPECT_EQ(h.board.size(), 5u);
        }
        sawHeroFold |= foldedIn(h, 0);
        sawShowdown |= h.showdown;
        for (const HandSeat& s : h.seats) {
            // A seat's cards become visible at a showdown if it did not fold. The name of its hand
            // has to be present in exactly those cases.
            const bool shown = h.showdown && !foldedIn(h, s.seat);
            EXPECT_EQ(s.shown, shown) << "seat " << s.seat;
            EXPECT_EQ(!s.handName.empty(), shown) << "seat " << s.seat;
            // The hero's cards are kept even after a fold, since the hero saw them; for the other
            // seats, cards that were not shown must read 0.
            if (s.seat == 0) {
                EXPECT_EQ(s.cards, h.heroCards);
            } else if (!shown) {
                EXPECT_EQ(s.cards, (std::array<int, 2>{0, 0})) << "seat " << s.seat;
            }
        }
    }
    // Both situations have to occur among the hands, otherwise the checks above prove little.
    EXPECT_TRUE(sawHeroFold);
    EXPECT_TRUE(sawShowdown);
}

TEST(HandRecorder, SwitchedOffItHandsNothingOver) {
    Statics::resetAll();
    int handed = 0;
    HandRecorder recorder([&](HandRecord&&) { ++handed; }, [] { return int64_t{0}; });
    RandomTable players(3);
    HandRunnerConfig config;
    config.observer = &recorder;
    HandRunner runner(config, players.seats());
    runner.playHand();
    EXPECT_EQ(handed, 1);
    // The runner goes on playing with the recorder still attached, yet the three hands are not
    // handed over. The switch is flipped between hands here, not during one.
    recorder.setEnabled(false);
    for (int i = 0; i < 3; ++i) runner.playHand();
    EXPECT_EQ(handed, 1);
    recorder.setEnabled(true);
    runner.playHand();
    // Counts the first hand and the one after switching on again; the three in between are not
    // delivered late.
    EXPECT_EQ(handed, 2);
}

} // namespace
