/*
 * Plays whole hands of the game without a screen or real waiting. The game asks HeadlessView for
 * delayed steps, which go into a ring queue, and playHand pops them and hands them back to the
 * game one by one. When the queue runs dry on the hero's turn, heroTurn asks the player in seat 0;
 * the other seats are answered through signalsFor. A table is kept from hand to hand until the
 * visit ends or a hand fails to finish, and then seatFreshTable builds a new one. Blinds and the
 * fold-button flag are static members of Game, not state of the runner.
 */
#include "engine/HandRunner.h"

#include "engine/Deck.h"

#include <numeric>

namespace marrowby {

namespace {
std::string cards(std::initializer_list<int> list) {
    std::string out;
    for (int c : list) {
        if (!out.empty()) out += ' ';
        out += Deck::fullCardName(c);
    }
    return out;
}
} // namespace

// ---------------- HeadlessView ----------------

HeadlessView::HeadlessView() {
    // Views number the opponents alone, so view v is seat v + 1 and seat 0 is the hero.
    for (int v = 0; v < Game::MAX_PLAYERS - 1; ++v) names[v] = "Seat " + std::to_string(v + 1);
    messages.reserve(8);
}

// Clears what belongs to one hand. Chips and queued steps stay, since the last payout may already
// have queued the next hand.
void HeadlessView::beginHand() {
    paidOut = 0;
    leaveTableShown = false;
    newHandButtonShown = false;
    messages.clear();
    dealt_ = {};
    board_ = {};
}

void HeadlessView::push(GameStep step) {
    // A full queue drops the step and raises the flag that stops playHand's loop, so the hand is
    // reported as unfinished rather than overwriting older steps.
    if (count_ == QUEUE_CAPACITY) {
        overflowed_ = true;
        return;
    }
    queue_[(head_ + count_) % QUEUE_CAPACITY] = step;
    ++count_;
}

// There is no test for an empty queue here; callers check queueEmpty first, or head and count
// would no longer match the contents.
GameStep HeadlessView::popStep() {
    const GameStep step = queue_[head_];
    head_ = (head_ + 1) % QUEUE_CAPACITY;
    --count_;
    return step;
}

int HeadlessView::runQueued(Game& g, int maxSteps) {
    int ran = 0;
    // A step may queue further steps while it runs, so maxSteps is what bounds this loop.
    while (!queueEmpty() && ran < maxSteps) {
        g.runStep(popStep());
        ++ran;
    }
    return ran;
}

// Delays are added up but not waited for. Steps run in the order they were requested, so a short
// delay does not overtake a longer one queued earlier.
void HeadlessView::StartRoutine(double seconds, GameStep step) {
    secondsQueued += seconds;
    push(step);
}

void HeadlessView::PlayerSetChips(std::string_view message, int numChips, bool) {
    // Only posted blinds are printed here; heroTurn prints the hero's other actions once it knows
    // what they amounted to.
    if (message == "POST" && printing()) print("You: POST " + std::to_string(numChips));
}

void HeadlessView::OpponentPushChips(int view, std::string_view message, int amount) {
    chips[view + 1] -= amount;
    if (printing()) print(names[view] + ": " + std::string(message) + " " + std::to_string(amount));
}

void HeadlessView::OpponentFoldHand(int view) {
    if (printing()) print(names[view] + ": FOLD");
}

void HeadlessView::OpponentShowActionMessage(int view, std::string_view message, bool) {
    if (printing()) print(names[view] + ": " + std::string(message));
}

void HeadlessView::OpponentShowHand(int view, int card1, int card2) {
    if (printing()) print(names[view] + " shows " + cards({card1, card2}));
}

void HeadlessView::OpponentHide(int view) {
    if (printing()) print(names[view] + " leaves the table");
}

void HeadlessView::SetMessage(std::string_view message) {
    if (message.empty()) return;
    if (recordMessages) messages.emplace_back(message);
    if (printing()) print(message);
}

void HeadlessView::MoveDealerButton(int seat) {
    if (seat >= 0 && printing()) print("Dealer: " + std::string(seatName(seat)));
}

void HeadlessView::GatherChipsToPot() {
    if (printing() && game) print("Pot: " + std::to_string(game->currentPot));
}

void HeadlessView::DealCard(int cardIndex, int card) {
    if (cardIndex < 5) {
        board_[cardIndex] = card;
        if (!printing()) return;
        if (cardIndex == 2) print("Flop: " + cards({board_[0], board_[1], board_[2]}));
        if (cardIndex == 3) print("Turn: " + cards({board_[0], board_[1], board_[2], board_[3]}));
        if (cardIndex == 4)
            print("River: " + cards({board_[0], board_[1], board_[2], board_[3], board_[4]}));
        return;
    }
    // Indexes 0 to 4 are the board; from 5 on, each seat has two in a row. Index 10 gives seat 2,
    // pass 1, its second card.
    const int seat = (cardIndex - 5) / 2;
    const int pass = (cardIndex - 5) % 2;
    if (seat >= Game::MAX_PLAYERS) return;
    dealt_[seat][pass] = card;
    // The hero's fold button comes up with its second card.
    if (seat == 0 && pass == 1) Game::foldDisabled = false;
    if (pass == 1 && printing())
        print(std::string(seatName(seat)) + (seat == 0 ? " are" : " is") + " dealt " +
              cards({dealt_[seat][0], dealt_[seat][1]}));
}

Sequencer HeadlessView::CollectChipsForWinner(int seat, int amount) {
    chips[seat] += amount;
    // Adds up over the hand, so several winners or several payouts to one seat all count in the
    // result's paid amount.
    paidOut += amount;
    if (printing())
        print(std::string(seatName(seat)) + (seat == 0 ? " collect " : " collects ") +
              std::to_string(amount));
    return Sequencer::winnerChips(seat);
}

void HeadlessView::ShowLeaveTable(std::string_view text) {
    leaveTableShown = true;
    if (printing()) print(text);
}

// ---------------- HandResult ----------------

int HandResult::chipsBefore() const {
    return std::accumulate(stacksBefore.begin(), stacksBefore.end(), 0);
}

int HandResult::chipsAfter() const {
    return std::accumulate(stacksAfter.begin(), stacksAfter.end(), 0);
}

// ---------------- HandRunner ----------------

HandRunner::HandRunner(const HandRunnerConfig& config,
                       const std::array<BotPlayer*, Game::MAX_PLAYERS>& players)
    : config_(config), players_(players) {
    rng_.setSeed(config.seed);
    // Stack sizes have their own generator, so drawing them uses up none of the numbers rng_ gives
    // the game. Both follow from the one configured seed.
    stackRng_.setSeed(CryptoUtil::hash64(config.seed ^ 0x5eed));
    view_.recordMessages = config.recordMessages;
    result_.messages.reserve(8);
}

void HandRunner::seatFreshTable() {
    // A new visit: new controller, so nobody is gone, and the blinds of the table as opened.
    Game::smallBlind = Game::smallBlind0 = config_.smallBlind;
    Game::bigBlind = Game::bigBlind0 = config_.bigBlind;
    // Steps left over from the old table must not run on the new controller.
    view_.clearQueue();
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        int stack = config_.stacks[s];
        if (config_.maxStackUnits > 0) {
            // With 20 to 100 units and a small blind of 5, span is 81; a draw of 0.5 gives 20 + 40
            // = 60 units, a stack of 300. The cap at span - 1 keeps a draw of exactly 1 within the
            // maximum.
            const int span = config_.maxStackUnits - config_.minStackUnits + 1;
            const int units = config_.minStackUnits +
                              std::min(span - 1, static_cast<int>(stackRng_.random0() * span));
            stack = units * config_.smallBlind;
        }
        view_.chips[s] = stack;
    }
    game_.reset();
    game_.emplace(view_, rng_);
    // Signal source, logging and observer are set before Start, so they are in place for whatever
    // it triggers.
    game_->setSignalSource(this);
    game_->setLogging(config_.logging);
    game_->setObserver(config_.observer);
    view_.game = &*game_;
    game_->Start();
    ++tables_;
    needsTable_ = false;
}

// Returns a reference to the one result_ that the next call overwrites; copy it to keep it.
const HandResult& HandRunner::playHand() {
    HandResult& r = result_;
    // Read before seating, because seatFreshTable clears the flag.
    r.freshTable = needsTable_;
    if (needsTable_) seatFreshTable();
    ++r.hand;
    r.table = tables_;
    // Taken after seating but before any step of this hand runs, so the blinds are still in the
    // stacks.
    r.stacksBefore = view_.chips;
    r.finished = false;
    view_.beginHand();

    if (view_.printing()) {
        view_.print("=== Hand " + std::to_string(r.hand) + " (table " + std::to_string(tables_) +
                    ", blinds " + std::to_string(Game::smallBlind) + "/" +
                    std::to_string(Game::bigBlind) + ") ===");
        std::string line = "Stacks:";
        for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
            if (game_->playerGone[s]) continue;
            line += ' ';
            line += view_.seatName(s);
            line += ' ';
            line += std::to_string(view_.chips[s]);
        }
        view_.print(line);
    }

    Game& g = *game_;
    // An automatic new hand may already be queued from the last payout.
    if (view_.queueEmpty()) g.NewHand();
    // Bounds a hand that never reaches EnableTapToStart; it then ends with finished still false.
    constexpr int kMaxSteps = 1000000;
    for (int step = 0; step < kMaxSteps && !view_.overflowed(); ++step) {
        if (!view_.queueEmpty()) {
            const GameStep next = view_.popStep();
            g.runStep(next);
            if (next == GameStep::EnableTapToStart) {
                r.finished = true;
                break;
            }
            continue;
        }
        if (g.heroTurnPending()) {
            heroTurn();
            continue;
        }
        // No step is queued and the hero has no turn, so nothing can move the hand on.
        break;
    }

    r.dealer = g.dealerIndex;
    r.stacksAfter = view_.chips;
    r.pot = g.currentPot;
    r.paid = view_.paidOut;
    r.showdown = g.showdownSeen;
    r.visitOver = view_.leaveTableShown;
    r.messages.clear();
    for (auto& m : view_.messages) r.messages.push_back(m);
    // A hand that stalled also forces a new table, so its half-played state does not leak into the
    // next one.
    needsTable_ = r.visitOver || !r.finished;
    return r;
}

void HandRunner::heroTurn() {
    Game& g = *game_;
    if (g.folded[0]) {
        g.HeroJustFolded();
        return;
    }
    const int owed = g.callLevel - g.investmentInStage[0];
    const int stack = g.stacks[0];
    const bool checkShowing = owed == 0;
    // A seat without a player checks or calls.
    BotAction action = players_[0] ? players_[0]->act(g, 0) : BotAction::checkCall();

    // The hero's fold button is dimmed when nothing is owed, and disabled at the showdown.
    if (action.kind == BotAction::Fold && owed > 0 && !Game::foldDisabled) {
        g.folded[0] = true;
        view_.print("You: FOLD");
        g.HeroJustFolded();
        return;
    }
    // A fold refused above ends up here as a check or call. Owing 30 with a stack of 500, a raise
    // of 50 pushes 80; with a stack of 60 it pushes 60, all in. A negative raise amount counts as
    // 0.
    int toPush = std::min(owed, stack);
    if (action.kind == BotAction::Raise)
        toPush = std::min(owed + std::max(action.amount, 0), stack);

    // Saved before TakeAction0 changes them: the printed word comes from the differences, so an
    // all-in push that does not increase amountRaised reads as CALL.
    const int investedBefore = g.investmentInStage[0];
    const double raisedBefore = g.amountRaised[0];
    const int levelBefore = g.callLevel;
    g.TakeAction0(toPush, checkShowing);
    if (view_.printing()) {
        const int paid = g.investmentInStage[0] - investedBefore;
        std::string what = paid == 0                          ? "CHECK"
                           : g.amountRaised[0] > raisedBefore ? (levelBefore > 0 ? "RAISE" : "BET")
                                                              : "CALL";
        if (paid > 0) what += " " + std::to_string(paid);
        view_.print("You: " + what);
    }
}

// The game calls this back as its signal source for a seat's decision; seat indexes players_
// directly, without the view offset.
std::array<double, 2> HandRunner::signalsFor(const Game& g, int seat) {
    const BotAction action = players_[seat] ? players_[seat]->act(g, seat) : BotAction::checkCall();
    return opponentSignals(action, g);
}

std::string HandRunner::seatChips() {
    std::string line;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        if (s > 0) line += ", ";
        line += view_.seatName(s);
        line += ' ';
        line += std::to_string(view_.chips[s]);
        if (game_ && game_->playerGone[s]) line += " (left)";
    }
    return line;
}

// players_ owns the bots and seats_ holds plain pointers to them, valid only while players_ lives.
// Seed 3 hashes 22 for seat 0 and 23 for seat 1; with up to seven seats, seed 4 starts beyond them
// at 29.
RandomTable::RandomTable(int64_t seed) {
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        players_[s] = std::make_unique<RandomPlayer>(CryptoUtil::hash64(seed * 7 + s + 1));
        seats_[s] = players_[s].get();
    }
}

} // namespace marrowby
