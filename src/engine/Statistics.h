// Hole-card odds: how often two hole cards beat a number of random opponents, and by how many
// hand categories when they do. Before the flop the answer comes from the five shipped tables
// (one per number of opponents); once a board card is known it is simulated (1,000 deals) and
// memoised.
//
// Thread rules:
// - The game's path (Init, determineOdds, determineOdds0 without a generator) uses the run-wide
//   statics: oddsCache, the tables and the table's generator Game::random(). Main thread only.
// - getPairIndex, encodeHoleCardOdds and parseHoleCardOdds are pure; preFlopOdds only reads
//   the tables, which never change after Init: any thread, once Init has run.
// - determineOdds0 with a generator (and optionally a Deck) touches nothing shared: any number
//   of threads at once, each with its own generator and deck. OddsCalculator wraps that with a
//   memo of its own for one thread. determineOdds0Plain is the obvious version of the
//   simulation kept as the reference; it memoises through HandRanking's shared cache, so it
//   belongs to the main thread.
#pragma once

#include "foundation/LRU.h"
#include "foundation/Pair.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class CryptoUtil;
class Deck;
class Resources;

class Statistics {
public:
    // x: fraction of deals in which the hand beat every opponent outright (ties lose);
    // y: average category difference over the opponent hands it beat, 0 when none.
    using Odds = Pair<double, double>;

    static constexpr int NUM_PAIRS = 1326;
    static constexpr int TABLE_OPPONENTS = 5; // tables for 1..5 opponents
    static constexpr int RECORD_BYTES = 12;
    static constexpr int TABLE_BYTES = NUM_PAIRS * RECORD_BYTES;
    static constexpr int TRIALS = 1000;
    static constexpr int CACHE_CAPACITY = 100000;
    // Two hole cards, five board cards and two per opponent must fit in one deck.
    static constexpr int MAX_OPPONENTS = 22;
    static constexpr const char* TABLE_RESOURCE = "hole_card_odds_";

    // ---- one-time setup (main thread) ---------------------------------------------------
    // Logs "INITIALIZING STATISTICS", prepares the evaluator, creates the cache and loads the
    // tables. Later calls do nothing.
    static void Init(const Resources& resources);
    // The same with the running engine's resources (none when no engine runs: every pre-flop
    // question is then simulated).
    static void Init();
    // Reads "hole_card_odds_1" .. "_5". A table that is missing or refused stays empty and
    // its pre-flop questions are simulated instead.
    static void loadHoleCardOdds(const Resources& resources);

    // ---- pair index and tables ----------------------------------------------------------
    // The lexicographic number (0..1325) of the two cards' deck positions, either order;
    // -1 when the two are not distinct real cards.
    static int getPairIndex(int card1, int card2);
    // The table answer for numOpponents (1..5) or none (no such table, not loaded, bad pair).
    static std::optional<Odds> preFlopOdds(int numOpponents, int card1, int card2);
    // One table in its shipped form: 1326 records (key, x * 10000, y * 10000), rounded, in
    // pair-index order. table holds NUM_PAIRS results indexed by pair index.
    static std::vector<uint8_t> encodeHoleCardOdds(std::span<const Odds> table);
    // Decodes one shipped table. A wrong length, a key outside 0..1325, a pair given twice or
    // missing, or a value out of range refuses the whole table: none, and a log line
    // "HOLE CARD ODDS REFUSED: " + name + the reason.
    static std::optional<std::vector<Odds>> parseHoleCardOdds(std::span<const uint8_t> bytes,
                                                              std::string_view name);

    // ---- the game's questions (main thread) ---------------------------------------------
    // holeCards: two cards; publicCards0: five entries, 0 for a card not dealt yet.
    // Cached or table answer; a board card makes it a (memoised) simulation.
    static Odds determineOdds(const int* holeCards, const int* publicCards0, int numOpponents);
    // The simulation with a fresh Deck of its own, shuffling with Game::random().
    static Odds determineOdds0(const int* holeCards, const int* publicCards0, int numOpponents);

    // ---- simulation on any thread -------------------------------------------------------
    // TRIALS deals drawn from random, each a full reset-and-shuffle of a 52-card deck, with
    // results identical to determineOdds0Plain for the same generator state. Afterwards deck
    // holds the last deal exactly as the plain version leaves it.
    static Odds determineOdds0(const int* holeCards, const int* publicCards0, int numOpponents,
                               CryptoUtil& random, Deck& deck);
    // The same results and generator advance without a deck to leave behind.
    static Odds determineOdds0(const int* holeCards, const int* publicCards0, int numOpponents,
                               CryptoUtil& random);
    // The obvious version: Deck::reset, removeCard, removeRandomCard, findBestHandRank.
    static Odds determineOdds0Plain(const int* holeCards, const int* publicCards0, int numOpponents,
                                    CryptoUtil& random, Deck& deck);

    // ---- run-wide state -----------------------------------------------------------------
    static bool initialized, loaded;
    static std::unique_ptr<LRU<std::string, Odds>> oddsCache;
    // Entry m - 1 for m opponents: empty, or NUM_PAIRS results indexed by pair index.
    static std::array<std::vector<Odds>, TABLE_OPPONENTS> holeCardOdds;
};

// The game's odds rules for one worker thread: its own generator and its own memo, the shared
// tables for pre-flop questions (simulated when a table is absent). Not shared between threads.
class OddsCalculator {
public:
    // The five pre-flop tables (for 1..5 opponents), each NUM_PAIRS answers or empty.
    using PreFlopTables = std::array<std::vector<Statistics::Odds>, Statistics::TABLE_OPPONENTS>;

    explicit OddsCalculator(CryptoUtil& random, int cacheCapacity = Statistics::CACHE_CAPACITY);
    Statistics::Odds determineOdds(const int* holeCards, const int* publicCards0, int numOpponents);
    CryptoUtil& random() { return random_; }
    int simulations() const { return simulations_; }

    // Answers pre-flop questions from these tables instead of the run-wide ones, which the
    // game's main thread loads (and tests reset) whenever it likes: a calculator on a thread of
    // its own in the game's process must not read them. An empty table is simulated instead.
    void usePreFlopTables(std::shared_ptr<const PreFlopTables> tables) {
        tables_ = std::move(tables);
    }
    // The shipped tables, read and checked as Statistics::loadHoleCardOdds does; any thread.
    static std::shared_ptr<const PreFlopTables> loadPreFlopTables(const Resources& resources);

private:
    std::shared_ptr<const PreFlopTables> tables_;
    CryptoUtil& random_;
    LRU<std::string, Statistics::Odds> cache_;
    int simulations_ = 0;
};

} // namespace marrowby
