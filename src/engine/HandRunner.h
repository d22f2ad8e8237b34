// Plays complete hands at a six-seat table with no window: the same Game rule and flow code as
// the animated table, driven by built-in players. HeadlessView stands in for the seat views,
// the board and the sequencers: stacks are plain ints and every queued continuation simply runs
// next, from a small work queue (so nothing recurses however long a hand is).
//
// The runner owns its view and its table controller; the players are the caller's and must
// outlive it. After the first hands warm the buffers up, a hand allocates nothing unless the
// result texts are recorded or printed.
#pragma once

#include "engine/BotPlayers.h"
#include "engine/CryptoUtil.h"
#include "engine/Game.h"
#include "engine/GameView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class HeadlessView : public GameView {
public:
    static constexpr int QUEUE_CAPACITY = 32;
    using Printer = std::function<void(std::string_view)>;

    // Each seat's stack as its seat view holds it (seat 0 the hero).
    std::array<int, Game::MAX_PLAYERS> chips{};
    // Opponent names by view index ("Seat 1" .. "Seat 5" unless changed).
    std::array<std::string, Game::MAX_PLAYERS - 1> names;
    // Chips handed to winners since the last beginHand.
    int paidOut = 0;
    // Seconds of pacing the animated table would have spent (delays only).
    double secondsQueued = 0;
    bool leaveTableShown = false;
    bool newHandButtonShown = false;
    // Board messages since the last beginHand, when recording.
    std::vector<std::string> messages;
    bool recordMessages = false;
    // Set by the runner so the printer can show the pot.
    const Game* game = nullptr;

    HeadlessView();

    // Forgets the last hand's payouts and messages.
    void beginHand();
    // Prints the hand as it goes, one line per event.
    void setPrinter(Printer printer) { printer_ = std::move(printer); }
    bool printing() const { return static_cast<bool>(printer_); }
    void print(std::string_view line) const {
        if (printer_) printer_(line);
    }

    bool queueEmpty() const { return count_ == 0; }
    GameStep popStep();
    void clearQueue() { count_ = head_ = 0; }
    // More continuations were queued than any hand needs: the chain is broken.
    bool overflowed() const { return overflowed_; }
    // Runs queued continuations on game until none is left or maxSteps have run; returns how
    // many ran. Tests use it to play a situation they have set up by hand.
    int runQueued(Game& game, int maxSteps = 100000);

    // GameView
    int PlayerChipsInStack() override { return chips[0]; }
    int OpponentChipsInStack(int view) override { return chips[view + 1]; }
    std::string_view OpponentName(int view) override { return names[view]; }
    void PlayerSetChips(std::string_view message, int numChips, bool updateChips) override;
    void PlayerPushChips(int amount) override { chips[0] -= amount; }
    void PlayerSetStack(int numChips) override { chips[0] = numChips; }
    void OpponentPushChips(int view, std::string_view message, int amount) override;
    void OpponentFoldHand(int view) override;
    void OpponentShowActionMessage(int view, std::string_view message, bool fade) override;
    void OpponentShowHand(int view, int card1, int card2) override;
    void OpponentSetStack(int view, int numChips) override { chips[view + 1] = numChips; }
    void OpponentHide(int view) override;
    void SetMessage(std::string_view message) override;
    void MoveDealerButton(int seat) override;
    void GatherChipsToPot() override;
    void DealCard(int cardIndex, int card) override;
    Sequencer CollectChipsForWinner(int seat, int amount) override;
    void ShowNewHandButton() override { newHandButtonShown = true; }
    void ShowLeaveTable(std::string_view text) override;
    void AddDelay(Sequencer on, double seconds) override { secondsQueued += seconds; }
    void AddEndMethod(Sequencer on, GameStep step) override { push(step); }
    void StartRoutine(double seconds, GameStep step) override;
    bool wantsText() const override { return recordMessages || printing(); }

    // "You" for the hero, the name label otherwise.
    std::string_view seatName(int seat) const {
        if (seat == 0) return "You";
        return names[seat - 1];
    }

private:
    void push(GameStep step);

    std::array<GameStep, QUEUE_CAPACITY> queue_{};
    int head_ = 0;
    int count_ = 0;
    bool overflowed_ = false;
    std::array<std::array<int, 2>, Game::MAX_PLAYERS> dealt_{};
    std::array<int, 5> board_{};
    Printer printer_;
};

struct HandRunnerConfig {
    // The table's blinds; the small blind is also the chip unit.
    int smallBlind = 10;
    int bigBlind = 20;
    // Seeds the deck, the first dealer and the random stacks.
    int64_t seed = 1;
    // A fresh table's stacks, seat 0 first.
    std::array<int, Game::MAX_PLAYERS> stacks{1000, 1000, 1000, 1000, 1000, 1000};
    // When maxStackUnits is above 0, a fresh table's stacks are instead random multiples of the
    // small blind between these counts of it.
    int minStackUnits = 0;
    int maxStackUnits = 0;
    // Keep each hand's board messages in its result.
    bool recordMessages = true;
    // Write the controller's diagnostic lines to the debug log.
    bool logging = false;
    // Hears every hand of every table seated (the hand history); not owned.
    HandObserver* observer = nullptr;
};

struct HandResult {
    int hand = 0;  // hands played by this runner, this one included
    int table = 0; // tables seated by this runner, this one included
    bool freshTable = false;
    int dealer = -1;
    // Every seat's stack, gone seats included, before the hand and after its payout.
    std::array<int, Game::MAX_PLAYERS> stacksBefore{};
    std::array<int, Game::MAX_PLAYERS> stacksAfter{};
    int pot = 0;
    int paid = 0;
    bool showdown = false;
    // The hand reached its end; false means the chain of continuations broke off.
    bool finished = false;
    // The visit ended (the hero lost, or every opponent left): the next hand seats a new table.
    bool visitOver = false;
    std::vector<std::string> messages;

    int chipsBefore() const;
    int chipsAfter() const;
    bool conserved() const { return chipsBefore() == chipsAfter(); }
};

class HandRunner final : private SignalSource {
public:
    // players[0] plays the hero's seat through the hero's controls, players[1..5] the opponents
    // through their signals. They are not owned.
    HandRunner(const HandRunnerConfig& config,
               const std::array<BotPlayer*, Game::MAX_PLAYERS>& players);

    // Plays one complete hand, first seating a fresh table when there is none or the last
    // visit is over.
    const HandResult& playHand();

    // Prints each hand as it goes (blinds, hole cards, actions, board, messages).
    void setPrinter(HeadlessView::Printer printer) { view_.setPrinter(std::move(printer)); }

    Game& game() { return *game_; }
    HeadlessView& view() { return view_; }
    const HandResult& lastResult() const { return result_; }
    int handsPlayed() const { return result_.hand; }
    int tablesSeated() const { return tables_; }
    // Each seat's name and chips, "(left)" after a seat that has left: "You 205, Seat 1 190, ...".
    std::string seatChips();

private:
    std::array<double, 2> signalsFor(const Game& game, int seat) override;
    void seatFreshTable();
    void heroTurn();

    HandRunnerConfig config_;
    std::array<BotPlayer*, Game::MAX_PLAYERS> players_;
    CryptoUtil rng_;
    CryptoUtil stackRng_;
    HeadlessView view_;
    std::optional<Game> game_;
    HandResult result_;
    int tables_ = 0;
    bool needsTable_ = true;
};

// Six RandomPlayers for a HandRunner's seats, each with its own stream derived from one seed:
// the table of the game's terminal hand and of marrowby-cli's play.
class RandomTable {
public:
    explicit RandomTable(int64_t seed);
    const std::array<BotPlayer*, Game::MAX_PLAYERS>& seats() const { return seats_; }

private:
    std::array<std::unique_ptr<RandomPlayer>, Game::MAX_PLAYERS> players_;
    std::array<BotPlayer*, Game::MAX_PLAYERS> seats_{};
};

} // namespace marrowby
