// The generator of the pre-flop odds tables hole_card_odds_1 .. _5.
// The odds of two hole cards depend only on their ranks and whether they share a suit, so the
// 1326 pairs fall into 169 classes; each class is simulated once with a representative pair and
// its result copied to every pair of the class. A trial is the odds estimator's deal (the
// board, then two cards per opponent, from the cards the hole cards leave) with five
// opponents, which answers all five tables at once: the first m opponents of a deal are a deal
// against m opponents.
//
// Header-only, so both marrowby-cli and the tests compile it without a library of its own.
// Every function is pure or works on its own generator: classes may run on any threads, and a
// class's result depends only on the seed and the class.
#pragma once

#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/Statistics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marrowby::oddsgen {

constexpr int NUM_CLASSES = 169;
constexpr int MAX_OPPONENTS = Statistics::TABLE_OPPONENTS;

struct HandClass {
    int highRank = 0, lowRank = 0; // 2..14; equal for a pocket pair
    bool suited = false;
    int card1 = 0, card2 = 0; // the representative pair
    // "AA", "AKs", "72o".
    std::string name() const {
        std::string n{Deck::getCardNameFromRank(highRank), Deck::getCardNameFromRank(lowRank)};
        if (highRank != lowRank) n += suited ? 's' : 'o';
        return n;
    }
};

inline int cardOf(int rank, int suit) {
    return (rank + 1) * 16 + suit;
}

// The 169 classes: high rank from Ace down, then low rank from the high rank down; the pair,
// then suited before offsuit.
inline const std::vector<HandClass>& handClasses() {
    static const std::vector<HandClass> classes = [] {
        std::vector<HandClass> all;
        for (int hi = 14; hi >= 2; --hi) {
            for (int lo = hi; lo >= 2; --lo) {
                if (lo == hi) {
                    all.push_back({hi, lo, false, cardOf(hi, 0), cardOf(lo, 1)});
                } else {
                    all.push_back({hi, lo, true, cardOf(hi, 0), cardOf(lo, 0)});
                    all.push_back({hi, lo, false, cardOf(hi, 0), cardOf(lo, 1)});
                }
            }
        }
        return all;
    }();
    return classes;
}

// The class of two distinct real cards.
inline int classOf(int c1, int c2) {
    int hi = Deck::returnCardRank(c1), lo = Deck::returnCardRank(c2);
    if (hi < lo) std::swap(hi, lo);
    const bool suited = hi != lo && Deck::returnSuit(c1) == Deck::returnSuit(c2);
    const auto& all = handClasses();
    for (size_t i = 0; i < all.size(); ++i) {
        const HandClass& k = all[i];
        if (k.highRank == hi && k.lowRank == lo && k.suited == suited) return static_cast<int>(i);
    }
    return -1;
}

// Counts of one class, per number of opponents m (index m - 1).
struct ClassTally {
    int64_t trials = 0;
    std::array<int64_t, MAX_OPPONENTS> wins{};
    std::array<int64_t, MAX_OPPONENTS> margin{}; // sum of category differences over beaten hands
    std::array<int64_t, MAX_OPPONENTS> beaten{};

    Statistics::Odds odds(int m) const {
        const auto i = static_cast<size_t>(m - 1);
        return {trials > 0 ? static_cast<double>(wins[i]) / static_cast<double>(trials) : 0.0,
                beaten[i] > 0 ? static_cast<double>(margin[i]) / static_cast<double>(beaten[i])
                              : 0.0};
    }
};

// The stream of one class: unrelated streams for neighbouring seeds and classes, never the
// generator's fixed point 0.
inline void seedClass(CryptoUtil& random, int64_t seed, int classIndex) {
    uint64_t s = static_cast<uint64_t>(CryptoUtil::hash64(seed)) ^
                 (static_cast<uint64_t>(classIndex) + 1) * 0x9E3779B97F4A7C15ull;
    if ((s & 0x7FFFFFFFFFFFFFFFull) == 0) s = 1;
    random.setSeed(static_cast<int64_t>(s & 0x7FFFFFFFFFFFFFFFull));
}

// Runs trials deals for class k from its own stream, reseeding random for it. (A generator
// made on a worker thread would ask the shared seed source, so callers bring their own.)
inline ClassTally simulateClass(int classIndex, int64_t trials, int64_t seed, CryptoUtil& random) {
    const HandClass& k = handClasses()[static_cast<size_t>(classIndex)];
    seedClass(random, seed, classIndex);

    // The 50 cards the hole cards leave.
    std::array<int, 50> rest{};
    size_t n = 0;
    for (int c : Deck::deck0())
        if (c != k.card1 && c != k.card2) rest[n++] = c;

    constexpr int kDealt = 5 + 2 * MAX_OPPONENTS;
    ClassTally tally;
    tally.trials = trials;
    std::array<int, 50> cards{};
    for (int64_t t = 0; t < trials; ++t) {
        cards = rest;
        // A forward Fisher-Yates pass over the first kDealt places is a uniform deal of them.
        for (int i = 0; i < kDealt; ++i) {
            int j = static_cast<int>(random.random0() * (50 - i) + i);
            j = std::clamp(j, i, 49);
            std::swap(cards[static_cast<size_t>(i)], cards[static_cast<size_t>(j)]);
        }
        const int* b = cards.data();
        const int own = HandRanking::evaluate7(k.card1, k.card2, b[0], b[1], b[2], b[3], b[4]);
        const int ownCategory = HandRanking::getRankValue(own);
        bool allBeaten = true;
        int64_t margin = 0, beaten = 0;
        for (int o = 0; o < MAX_OPPONENTS; ++o) {
            const int theirs =
                HandRanking::evaluate7(b[5 + 2 * o], b[6 + 2 * o], b[0], b[1], b[2], b[3], b[4]);
            if (theirs < own) {
                margin += ownCategory - HandRanking::getRankValue(theirs);
                ++beaten;
            } else {
                allBeaten = false;
            }
            // The first o + 1 opponents are the deal against o + 1 opponents.
            tally.wins[static_cast<size_t>(o)] += allBeaten;
            tally.margin[static_cast<size_t>(o)] += margin;
            tally.beaten[static_cast<size_t>(o)] += beaten;
        }
    }
    return tally;
}

// The five tables (index m - 1), each NUM_PAIRS results by pair index, from the class tallies.
inline std::array<std::vector<Statistics::Odds>, MAX_OPPONENTS>
expandTables(const std::vector<ClassTally>& classes) {
    std::array<std::vector<Statistics::Odds>, MAX_OPPONENTS> tables;
    for (auto& t : tables) t.assign(Statistics::NUM_PAIRS, {});
    const auto& d = Deck::deck0();
    for (size_t p = 0; p < d.size(); ++p) {
        for (size_t q = p + 1; q < d.size(); ++q) {
            const int index = Statistics::getPairIndex(d[p], d[q]);
            const ClassTally& k = classes[static_cast<size_t>(classOf(d[p], d[q]))];
            for (int m = 1; m <= MAX_OPPONENTS; ++m)
                tables[static_cast<size_t>(m - 1)][static_cast<size_t>(index)] = k.odds(m);
        }
    }
    return tables;
}

} // namespace marrowby::oddsgen
