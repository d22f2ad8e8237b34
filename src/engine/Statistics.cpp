/*
 * Estimates how often a hand beats all its opponents, and by how many hand categories it leads
 * those it beats. A question goes to a cache first, then before the flop to a precomputed table,
 * and otherwise to a simulation of TRIALS deals. Init fills the tables that preFlopOdds reads;
 * without them the answers come from simulation. The fast simulation keeps the random stream in
 * step with the plain one by making the same draws. OddsCalculator follows the same path with a
 * cache and generator of its own.
 */
#include "engine/Statistics.h"

#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/Game.h"
#include "engine/HandRanking.h"
#include "foundation/Message.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Statics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace marrowby {

bool Statistics::initialized = false;
bool Statistics::loaded = false;
std::unique_ptr<LRU<std::string, Statistics::Odds>> Statistics::oddsCache;
// Slot m - 1 belongs to m opponents. It is either empty or holds one entry per pair, which is how
// preFlopOdds tells a loaded table from a refused one.
std::array<std::vector<Statistics::Odds>, Statistics::TABLE_OPPONENTS> Statistics::holeCardOdds;

namespace {

// Registered during static initialization. The flags have to be cleared together with the data:
// Init and loadHoleCardOdds return at once while theirs is set, so emptied tables would otherwise
// stay empty.
const bool registered = Statics::add([] {
    Statistics::initialized = false;
    Statistics::loaded = false;
    Statistics::oddsCache.reset();
    for (auto& table : Statistics::holeCardOdds) table.clear();
});

// The deck position (index in Deck::deck0) of a real card, or -1.
int deckPosition(int card) {
    // The high bits hold the rank, 3 to 15, and the low four the suit, 0 to 3. Card 82 is 5 * 16 +
    // 2 and gives (5 - 3) * 4 + 2 = 10; the largest, 243, gives 51. Without the suit check 52
    // would pass as position 4, which is card 64.
    if (card < 48 || card > 243 || (card & 15) > 3) return -1;
    return ((card >> 4) - 3) * 4 + (card & 15);
}

// The simulation's fixed buffers are sized for MAX_OPPONENTS, so the count is limited before it
// gets there. With 0 opponents every trial counts as won, and the odds are 1 and 0.
int clampOpponents(int numOpponents) {
    if (numOpponents >= 0 && numOpponents <= Statistics::MAX_OPPONENTS) return numOpponents;
    Log::line("ODDS FOR " + std::to_string(numOpponents) + " OPPONENTS: USING " +
              std::to_string(numOpponents < 0 ? 0 : Statistics::MAX_OPPONENTS));
    return numOpponents < 0 ? 0 : Statistics::MAX_OPPONENTS;
}

// The win rate is per trial, the margin per beaten opponent hand. In 1000 trials with 250 wins,
// and 400 hands beaten by 600 categories in total, the result is 0.25 and 1.5.
Statistics::Odds result(int wins, int64_t margin, int64_t beaten, int trials) {
    return {static_cast<double>(wins) / trials,
            beaten > 0 ? static_cast<double>(margin) / static_cast<double>(beaten) : 0.0};
}

// The key of determineOdds: the seven numbers joined by "_". Up to 7 * 11 + 6 characters.
struct OddsKey {
    // Hole cards 82 and 243 before the flop give "82_243_0_0_0_0_0". The cards are not sorted, so
    // the same ones in another order make another key. The view points into this buffer and must
    // not outlive the key.
    char buffer[96];
    size_t length = 0;
    OddsKey(const int* hole, const int* board) {
        char* end = buffer;
        const int cards[7] = {hole[0], hole[1], board[0], board[1], board[2], board[3], board[4]};
        for (int i = 0; i < 7; ++i) {
            if (i > 0) *end++ = '_';
            end = std::to_chars(end, buffer + sizeof buffer, cards[i]).ptr;
        }
        length = static_cast<size_t>(end - buffer);
    }
    std::string_view view() const { return {buffer, length}; }
};

// 0 stands for a board card not yet dealt, so five zeros mean the hand is before the flop.
bool anyBoardCard(const int* board) {
    for (int b = 0; b < 5; ++b)
        if (board[b] != 0) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// The fast simulation.
//
// Every trial of the plain version shuffles all 52 cards with a forward Fisher-Yates pass and
// then deals the first cards that are not known. After step i of the pass position i never
// changes again, and the known cards (two hole cards and the known board) can take at most
// that many of the first positions, so the first 7 + 2m positions always hold every card the
// trial deals. Only those steps need their swap; the other draws still run, because each one
// feeds the next through the generator's state. That dependent chain of draws is the cost
// floor, and the evaluations of a trial are placed between its first steps and the rest of its
// chain so the processor can run them while the chain continues.
// ---------------------------------------------------------------------------------------

struct Setup {
    int hole[2];
    int board[5];
    uint64_t excluded = 0; // by deck position
    // The board indexes still to be dealt, ascending, with only the first numUnknown entries set.
    // A flop leaves 3 and 4 here.
    int unknownSlots[5];
    int numUnknown = 0;
    int fixedOwn = 0; // the hand's value when the whole board is known
};

// False when the hole cards and the known board are not distinct real cards.
bool prepare(const int* hole, const int* board, Setup& s) {
    // Each accepted card sets the bit of its deck position, so a second appearance, in the hand or
    // on the board, is caught by the same test. The bits accumulate, so s must be freshly made.
    for (int i = 0; i < 2; ++i) {
        const int p = deckPosition(hole[i]);
        if (p < 0 || (s.excluded >> p & 1)) return false;
        s.excluded |= uint64_t{1} << p;
        s.hole[i] = hole[i];
    }
    for (int b = 0; b < 5; ++b) {
        s.board[b] = board[b];
        // The 0 stays in s.board, where trialOnDeck uses it to recognise a card it must draw;
        // simulate writes its dealt cards over it in a copy.
        if (board[b] == 0) {
            s.unknownSlots[s.numUnknown++] = b;
            continue;
        }
        const int p = deckPosition(board[b]);
        if (p < 0 || (s.excluded >> p & 1)) return false;
        s.excluded |= uint64_t{1} << p;
    }
    if (s.numUnknown == 0)
        s.fixedOwn = HandRanking::evaluate7(s.hole[0], s.hole[1], s.board[0], s.board[1],
                                            s.board[2], s.board[3], s.board[4]);
    return true;
}

// One draw of CryptoUtil::random0 on a state held in a register.
inline uint64_t nextState(uint64_t x) {
    // Unsigned arithmetic makes the right shift bring in zeros and lets the left shifts and the
    // negation below wrap without undefined behaviour.
    for (int k = 0; k < 3; ++k) {
        x ^= x << 21;
        x ^= x >> 35;
        x ^= x << 4;
    }
    // The absolute value of the state read as a signed number. The one exception is 2^63, which is
    // its own negation and stays negative; the clamp in simulate takes care of it.
    return static_cast<int64_t>(x) < 0 ? ~x + 1 : x;
}

// The unshuffled order, copied at the start of every fast trial so that no trial depends on the
// swaps of the one before.
constexpr std::array<uint8_t, 52> kPositions = [] {
    std::array<uint8_t, 52> a{};
    for (int i = 0; i < 52; ++i) a[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return a;
}();

// wins counts trials in which every opponent was beaten, beaten counts single opponent hands, and
// margin adds up the category differences over those hands. A tie is not a beaten hand.
struct Tally {
    int wins = 0;
    int64_t margin = 0;
    int64_t beaten = 0;
};

// Runs trials deals with M opponents (MC > 0 fixes M at compile time; MC = 0 reads m).
template <int MC>
void simulate(const Setup& s, int m, CryptoUtil& random, int trials, Tally& tally) {
    // A fixed MC gives the loops over P and M constant bounds the compiler can unroll. Only MC = 0
    // looks at m, and its buffer is sized for the largest count allowed.
    const int M = MC > 0 ? MC : m;
    constexpr int kMaxP = 7 + 2 * (MC > 0 ? MC : Statistics::MAX_OPPONENTS);
    // On the flop against 3 opponents a trial needs 2 board cards and 6 hole cards. Of the first 7
    // + 6 = 13 positions at most 5 can hold known cards, which leaves at least those 8. P must
    // stay within the 52 positions.
    const int P = 7 + 2 * M;
    const auto& deck0 = Deck::deck0();

    // The generator's state lives in this local until the loop ends, so nothing called in between
    // may draw from random: its draws would be repeated here and then overwritten.
    uint64_t x = static_cast<uint64_t>(random.nextRandom);
    int board[5] = {s.board[0], s.board[1], s.board[2], s.board[3], s.board[4]};
    for (int t = 0; t < trials; ++t) {
        alignas(64) std::array<uint8_t, 52> d = kPositions;
        int i = 0;
        for (; i < P; ++i) {
            x = nextState(x);
            const double r = static_cast<double>(static_cast<int64_t>(x)) * 0x1p-63;
            // Picks a position from i to 51: at i = 10 with r = 0.5 it is 0.5 * 42 + 10 = 31.
            int j = static_cast<int>(r * (52 - i) + i);
            // A state close to 2^63 rounds to r = 1.0 and would give 52, one past the end; a
            // negative state would give a position below i.
            j = std::clamp(j, i, 51);
            std::swap(d[static_cast<size_t>(i)], d[static_cast<size_t>(j)]);
        }

        // The first cards that are not known, in dealing order (branch-free).
        uint8_t dealt[kMaxP];
        int k = 0;
        for (int q = 0; q < P; ++q) {
            const uint8_t pos = d[static_cast<size_t>(q)];
            // Every position is written, but k moves on only past an unknown card, so a known one
            // is overwritten by the next. If 10 is known and the pass starts 7, 10, 3, dealt
            // becomes 7, 10 and then 7, 3. k never exceeds q, so the write stays inside the
            // buffer.
            dealt[k] = pos;
            k += static_cast<int>(~s.excluded >> pos & 1);
        }
        // The board takes the first dealt cards and the opponents the ones after them, two each,
        // the same order in which trialOnDeck draws.
        for (int u = 0; u < s.numUnknown; ++u) board[s.unknownSlots[u]] = deck0[dealt[u]];
        const int own = s.numUnknown == 0
                            ? s.fixedOwn
                            : HandRanking::evaluate7(s.hole[0], s.hole[1], board[0], board[1],
                                                     board[2], board[3], board[4]);
        // The category sits in bits 20 to 23 of a hand's value.
        const int ownCategory = own >> 20 & 15;
        int win = 1;
        const uint8_t* opp = dealt + s.numUnknown;
        for (int o = 0; o < M; ++o) {
            const int theirs =
                HandRanking::evaluate7(deck0[opp[2 * o]], deck0[opp[2 * o + 1]], board[0], board[1],
                                       board[2], board[3], board[4]);
            // beat is 0 or 1 and multiplies what is added, which avoids a branch the processor
            // could not predict. A hand of category 5 over one of category 2 adds 3 to margin and
            // 1 to beaten; a tie adds nothing and clears win.
            const int beat = theirs < own;
            tally.margin += beat * (ownCategory - (theirs >> 20 & 15));
            tally.beaten += beat;
            win &= beat;
        }
        tally.wins += win;

        // The rest of the pass: positions no trial reads, but every draw moves the stream.
        for (; i < 52; ++i) x = nextState(x);
    }
    // Hands the stream back where a full shuffle per trial would have left it, so the caller's
    // next draws do not depend on the shortcut.
    random.nextRandom = static_cast<int64_t>(x);
}

// One to five opponents get a version compiled for their count. Every other count, 0 included,
// runs the general one.
void simulateFast(const Setup& s, int m, CryptoUtil& random, int trials, Tally& tally) {
    switch (m) {
    case 1: simulate<1>(s, m, random, trials, tally); break;
    case 2: simulate<2>(s, m, random, trials, tally); break;
    case 3: simulate<3>(s, m, random, trials, tally); break;
    case 4: simulate<4>(s, m, random, trials, tally); break;
    case 5: simulate<5>(s, m, random, trials, tally); break;
    default: simulate<0>(s, m, random, trials, tally); break;
    }
}

// One trial the plain way on a real deck, evaluated without the shared cache.
void trialOnDeck(const Setup& s, int m, CryptoUtil& random, Deck& deck, Tally& tally) {
    // The known cards have to leave the deck before the first random draw, or they could turn up
    // again on the board or in an opponent's hand.
    deck.reset(random);
    deck.removeCard(s.hole[0]);
    deck.removeCard(s.hole[1]);
    for (int b = 0; b < 5; ++b) deck.removeCard(s.board[b]);
    int board[5];
    for (int b = 0; b < 5; ++b) board[b] = s.board[b] != 0 ? s.board[b] : deck.removeRandomCard();
    const int own = HandRanking::evaluate7(s.hole[0], s.hole[1], board[0], board[1], board[2],
                                           board[3], board[4]);
    bool win = true;
    for (int o = 0; o < m; ++o) {
        const int c1 = deck.removeRandomCard();
        const int c2 = deck.removeRandomCard();
        const int theirs =
            HandRanking::evaluate7(c1, c2, board[0], board[1], board[2], board[3], board[4]);
        if (theirs < own) {
            tally.margin += HandRanking::getRankValue(own) - HandRanking::getRankValue(theirs);
            ++tally.beaten;
        } else {
            win = false;
        }
    }
    tally.wins += win;
}

// Odds of 0 and 0 let the game go on after a bad call, and the line names all seven cards so the
// caller can be traced.
Statistics::Odds invalidCards(const int* hole, const int* board) {
    std::string line = "ODDS OF INVALID CARDS:";
    for (int i = 0; i < 2; ++i) line += " " + std::to_string(hole[i]);
    for (int b = 0; b < 5; ++b) line += " " + std::to_string(board[b]);
    Log::line(line);
    return {0.0, 0.0};
}

void logMissingTable(int numOpponents) {
    // Keeps a table that simulates hand after hand from flooding the log. The flags last for the
    // whole process, as the Statics callback does not clear them, and counts above TABLE_OPPONENTS
    // share the last slot.
    static bool logged[Statistics::TABLE_OPPONENTS + 1] = {};
    const int slot = std::clamp(numOpponents, 0, Statistics::TABLE_OPPONENTS);
    if (logged[slot]) return;
    logged[slot] = true;
    Log::line("NO HOLE CARD ODDS FOR " + std::to_string(numOpponents) + " OPPONENTS: SIMULATING");
}

} // namespace

// ---- one-time setup ---------------------------------------------------------------------

void Statistics::Init(const Resources& resources) {
    (void)registered;
    // The flag is set before the work, so the first call decides: a later one with other resources
    // changes nothing until the flag is reset, even if no table could be loaded.
    if (initialized) return;
    initialized = true;
    Log::line("INITIALIZING STATISTICS");
    HandRanking::init();
    oddsCache = std::make_unique<LRU<std::string, Odds>>(CACHE_CAPACITY);
    for (auto& table : holeCardOdds) table.clear();
    loadHoleCardOdds(resources);
}

void Statistics::Init() {
    if (initialized) return;
    if (Engine* engine = Engine::find()) {
        Init(engine->resources());
        return;
    }
    // With no engine there is nothing to load from. The empty resources make every table missing,
    // which is logged, and questions before the flop are then simulated.
    const MemoryResources none;
    Init(none);
}

void Statistics::loadHoleCardOdds(const Resources& resources) {
    if (loaded) return;
    loaded = true;
    Log::line("Loading hole card odds");
    // Each table stands alone: a missing or refused one leaves its slot empty and the others still
    // load.
    for (int m = 1; m <= TABLE_OPPONENTS; ++m) {
        const std::string name = TABLE_RESOURCE + std::to_string(m);
        std::optional<Bytes> bytes = resources.Load(name);
        if (!bytes) {
            Log::line("HOLE CARD ODDS REFUSED: " + name + " is missing");
            continue;
        }
        if (auto table = parseHoleCardOdds(*bytes, name))
            holeCardOdds[static_cast<size_t>(m - 1)] = std::move(*table);
    }
    Log::line("Hole card odds loaded");
}

// ---- pair index and tables --------------------------------------------------------------

int Statistics::getPairIndex(int card1, int card2) {
    int p = deckPosition(card1);
    int q = deckPosition(card2);
    if (p < 0 || q < 0 || p == q) return -1;
    // Sorting makes the index independent of the order of the two cards. Positions 0 and 51 give
    // 50, positions 1 and 2 give 51, and the last pair, 50 and 51, gives 2550 - 1225 = 1325.
    if (p > q) std::swap(p, q);
    // Pairs (0, 1) .. (0, 51) come first, then (1, 2) .. (1, 51), and so on.
    return p * 51 - p * (p - 1) / 2 + (q - p - 1);
}

std::optional<Statistics::Odds> Statistics::preFlopOdds(int numOpponents, int card1, int card2) {
    if (numOpponents < 1 || numOpponents > TABLE_OPPONENTS) return std::nullopt;
    const std::vector<Odds>& table = holeCardOdds[static_cast<size_t>(numOpponents - 1)];
    const int index = getPairIndex(card1, card2);
    // The size test covers a table that was never loaded, the index test a card that is not real
    // or a pair of the same card twice.
    if (table.size() != NUM_PAIRS || index < 0) return std::nullopt;
    return table[static_cast<size_t>(index)];
}

std::vector<uint8_t> Statistics::encodeHoleCardOdds(std::span<const Odds> table) {
    Message m;
    // Always writes NUM_PAIRS records, the length parseHoleCardOdds insists on: a short table is
    // filled up with zeros and surplus entries are ignored. Values keep four decimals, so 0.85337
    // is stored as 8534.
    for (int index = 0; index < NUM_PAIRS; ++index) {
        const Odds odds = static_cast<size_t>(index) < table.size()
                              ? table[static_cast<size_t>(index)]
                              : Odds{0.0, 0.0};
        m.write4Bytes(index);
        m.write4Bytes(static_cast<int>(std::lround(odds.x * 10000)));
        m.write4Bytes(static_cast<int>(std::lround(odds.y * 10000)));
    }
    return m.returnBytes();
}

std::optional<std::vector<Statistics::Odds>>
Statistics::parseHoleCardOdds(std::span<const uint8_t> bytes, std::string_view name) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::vector<Odds>> {
        Log::line("HOLE CARD ODDS REFUSED: " + std::string(name) + " " + reason);
        return std::nullopt;
    };
    // The length has to be settled first, because field reads its four bytes without a bounds
    // check.
    if (bytes.size() != TABLE_BYTES) {
        return refuse("has " + std::to_string(bytes.size()) + " bytes, expected " +
                      std::to_string(TABLE_BYTES));
    }
    auto field = [&](size_t at) {
        // Put together unsigned, high byte first, and only then made signed, so bytes FF FF FF FF
        // read as -1 and fail the range checks below.
        return static_cast<int32_t>(uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                                    uint32_t{bytes[at + 2]} << 8 | uint32_t{bytes[at + 3]});
    };
    std::vector<Odds> table(NUM_PAIRS);
    std::vector<bool> seen(NUM_PAIRS, false);
    // Records may come in any order, since the key and not the position decides the slot. The
    // range check on the key must precede its use as an index into seen and table.
    for (int r = 0; r < NUM_PAIRS; ++r) {
        const size_t at = static_cast<size_t>(r) * RECORD_BYTES;
        const int key = field(at);
        const int win = field(at + 4);
        const int margin = field(at + 8);
        if (key < 0 || key >= NUM_PAIRS)
            return refuse("record " + std::to_string(r) + " has key " + std::to_string(key));
        if (seen[static_cast<size_t>(key)])
            return refuse("gives pair " + std::to_string(key) + " twice");
        // A win rate above 1 or a margin above the 8 categories there are is no table of ours.
        if (win < 0 || win > 10000 || margin < 0 || margin > 80000) {
            return refuse("pair " + std::to_string(key) + " has values " + std::to_string(win) +
                          " " + std::to_string(margin));
        }
        seen[static_cast<size_t>(key)] = true;
        table[static_cast<size_t>(key)] = {win / 10000.0, margin / 10000.0};
    }
    // 1326 distinct keys in range cover every pair; kept as a guard for the loop above.
    for (int key = 0; key < NUM_PAIRS; ++key)
        if (!seen[static_cast<size_t>(key)]) return refuse("misses pair " + std::to_string(key));
    return table;
}

// ---- the game's questions ---------------------------------------------------------------

Statistics::Odds Statistics::determineOdds(const int* holeCards, const int* publicCards0,
                                           int numOpponents) {
    // Lets the question be asked before Init has run, or after a reset has dropped the cache.
    if (!oddsCache) oddsCache = std::make_unique<LRU<std::string, Odds>>(CACHE_CAPACITY);
    const OddsKey key(holeCards, publicCards0);
    Odds odds;
    if (oddsCache->TryGetValue(key.view(), odds)) return odds;
    // Only hands with a board card are cached. Before the flop the table lookup is cheap already,
    // and a simulated answer is worked out anew each time.
    if (anyBoardCard(publicCards0)) {
        odds = determineOdds0(holeCards, publicCards0, numOpponents);
        oddsCache->Put(std::string(key.view()), odds);
        return odds;
    }
    if (auto table = preFlopOdds(numOpponents, holeCards[0], holeCards[1])) return *table;
    // Without its table the question is still answerable, only slower.
    logMissingTable(numOpponents);
    return determineOdds0(holeCards, publicCards0, numOpponents);
}

Statistics::Odds Statistics::determineOdds0(const int* holeCards, const int* publicCards0,
                                            int numOpponents) {
    // A throwaway deck and the game's own generator: each simulated answer moves the stream the
    // game draws from.
    Deck deck;
    return determineOdds0(holeCards, publicCards0, numOpponents, Game::random(), deck);
}

// ---- simulation on any thread -----------------------------------------------------------

Statistics::Odds Statistics::determineOdds0(const int* holeCards, const int* publicCards0,
                                            int numOpponents, CryptoUtil& random, Deck& deck) {
    const int m = clampOpponents(numOpponents);
    Setup s;
    if (!prepare(holeCards, publicCards0, s)) return invalidCards(holeCards, publicCards0);
    Tally tally;
    // All trials but the last take the fast way. The last runs on the caller's deck, so that deck
    // ends up shuffled and dealt as the final trial of determineOdds0Plain would leave it.
    simulateFast(s, m, random, TRIALS - 1, tally);
    trialOnDeck(s, m, random, deck, tally);
    return result(tally.wins, tally.margin, tally.beaten, TRIALS);
}

Statistics::Odds Statistics::determineOdds0(const int* holeCards, const int* publicCards0,
                                            int numOpponents, CryptoUtil& random) {
    const int m = clampOpponents(numOpponents);
    Setup s;
    if (!prepare(holeCards, publicCards0, s)) return invalidCards(holeCards, publicCards0);
    Tally tally;
    // No deck to leave behind, so every trial can take the fast way. random must not be in use by
    // another thread meanwhile.
    simulateFast(s, m, random, TRIALS, tally);
    return result(tally.wins, tally.margin, tally.beaten, TRIALS);
}

Statistics::Odds Statistics::determineOdds0Plain(const int* holeCards, const int* publicCards0,
                                                 int numOpponents, CryptoUtil& random, Deck& deck) {
    // The simulation written out step by step, the measure for the fast one. It does not run the
    // cards through prepare, so the caller must pass distinct real ones.
    const int m = clampOpponents(numOpponents);
    int wins = 0;
    int64_t margin = 0;
    int64_t beaten = 0;
    for (int t = 0; t < TRIALS; ++t) {
        deck.reset(random);
        deck.removeCard(holeCards[0]);
        deck.removeCard(holeCards[1]);
        for (int b = 0; b < 5; ++b) deck.removeCard(publicCards0[b]);
        int board[5];
        for (int b = 0; b < 5; ++b)
            board[b] = publicCards0[b] != 0 ? publicCards0[b] : deck.removeRandomCard();
        const int own = HandRanking::findBestHandRank(holeCards, board);
        const int ownCategory = HandRanking::getRankValue(own);
        bool win = true;
        for (int o = 0; o < m; ++o) {
            // A braced list is evaluated left to right, so the first draw is surely the first
            // card, as in trialOnDeck.
            const int theirCards[2] = {deck.removeRandomCard(), deck.removeRandomCard()};
            const int theirs = HandRanking::findBestHandRank(theirCards, board);
            if (theirs < own) {
                margin += ownCategory - HandRanking::getRankValue(theirs);
                ++beaten;
            } else {
                win = false;
            }
        }
        if (win) ++wins;
    }
    return result(wins, margin, beaten, TRIALS);
}

// ---- OddsCalculator ---------------------------------------------------------------------

OddsCalculator::OddsCalculator(CryptoUtil& random, int cacheCapacity)
    : random_(random), cache_(cacheCapacity) {}

Statistics::Odds OddsCalculator::determineOdds(const int* holeCards, const int* publicCards0,
                                               int numOpponents) {
    const OddsKey key(holeCards, publicCards0);
    Statistics::Odds odds;
    if (cache_.TryGetValue(key.view(), odds)) return odds;
    if (!anyBoardCard(publicCards0)) {
        // Tables of the calculator's own take the place of the shared ones altogether: if they
        // lack an entry the question is simulated, and Statistics::preFlopOdds is not consulted.
        if (tables_) {
            if (numOpponents >= 1 && numOpponents <= Statistics::TABLE_OPPONENTS) {
                const auto& table = (*tables_)[static_cast<size_t>(numOpponents - 1)];
                const int index = Statistics::getPairIndex(holeCards[0], holeCards[1]);
                if (table.size() == Statistics::NUM_PAIRS && index >= 0)
                    return table[static_cast<size_t>(index)];
            }
        } else if (auto table = Statistics::preFlopOdds(numOpponents, holeCards[0], holeCards[1])) {
            return *table;
        }
    }
    // Counts only the questions that neither the cache nor a table could answer.
    ++simulations_;
    odds = Statistics::determineOdds0(holeCards, publicCards0, numOpponents, random_);
    if (anyBoardCard(publicCards0)) cache_.Put(std::string(key.view()), odds);
    return odds;
}

std::shared_ptr<const OddsCalculator::PreFlopTables>
OddsCalculator::loadPreFlopTables(const Resources& resources) {
    // Reads the tables into an object apart from the shared holeCardOdds. The result is never
    // null: a missing or refused table is an empty slot, which determineOdds recognises by its
    // size. Being const, one set can be read by several calculators.
    auto tables = std::make_shared<PreFlopTables>();
    for (int m = 1; m <= Statistics::TABLE_OPPONENTS; ++m) {
        const std::string name = Statistics::TABLE_RESOURCE + std::to_string(m);
        if (std::optional<Bytes> bytes = resources.Load(name)) {
            if (auto table = Statistics::parseHoleCardOdds(*bytes, name))
                (*tables)[static_cast<size_t>(m - 1)] = std::move(*table);
        } else {
            Log::line("HOLE CARD ODDS REFUSED: " + name + " is missing");
        }
    }
    return tables;
}

} // namespace marrowby
