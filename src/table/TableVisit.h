// A visit to a table from the user's side: opening a table from the lobby (its guards and the
// bankroll gate), the buy-in kept under "chips_on_table", the blinds of the five tables and
// their increases while the user plays. Leaving belongs to the table controller
// (GameComponent::LeaveTable), which knows the hand in play.
//
// The bankroll and the scene history live in the shell, above this layer: the app installs
// them through Hooks() at start-up (InstallLayerHooks), before the lobby can open a table. A hook
// left empty is logged and the step is skipped, so a table scene run on its own (tests, the
// benchmark) still plays. Everything here is run-wide and main-thread only; Statics::resetAll puts
// it back to table 2.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace marrowby {

// What a table visit needs from the shell.
struct TableVisitHooks {
    // True once the app's first scene is up.
    std::function<bool()> initialSceneSet;
    // The user's chips off the table.
    std::function<int()> returnBankroll;
    // Takes n chips from the bankroll and stores it.
    std::function<void(int n)> subtractChips;
    // Adds n chips to the bankroll (quietly) and stores it.
    std::function<void(int n)> addChips;
    // Opens a scene on top of the history, and goes back to the previous one.
    std::function<void(std::string_view scene)> pushScene;
    std::function<void()> popTopScene;
};

class TableVisit {
public:
    static constexpr int NUM_TABLES = 5;
    // The buy-in, and the smallest bankroll that may sit down, in big blinds.
    static constexpr int BUY_IN_BIG_BLINDS = 50;
    // Taps on a table within this many milliseconds of the last opening (or hand start) are
    // taken as one.
    static constexpr int64_t DOUBLE_TAP_MS = 1000;
    // Increases are counted from 0 and allowed while the count is at most this: six doublings.
    static constexpr int LAST_BLIND_INCREASE = 5;
    static constexpr int SECONDS_PER_BLIND_UNIT = 300;

    static constexpr const char* GAME_BOARD_SCENE = "GameBoard";
    static constexpr const char* CHIPS_ON_TABLE = "chips_on_table";
    static constexpr const char* PREFS_BLINDS = "prefs_blinds";
    static constexpr const char* PREFS_OPPONENTS = "prefs_opponents";
    static constexpr const char* BANKROLL_TOO_SMALL =
        "Your bankroll is not large enough to join this table.\n\nVisit the Cashier to add more "
        "chips instantly.";

    // The shell's side, installed at start-up; a fresh engine clears it.
    static TableVisitHooks& Hooks();

    // The table opened last (0..4); 2 before any.
    static int tableNum;
    // Readings of the millisecond clock: the last opening or hand start, and the last opening
    // or blind increase.
    static int64_t lastTableOpenTime;
    static int64_t lastBlindResetTime;
    // Increases so far in this visit.
    static int blindIncreases;

    // The lobby's table buttons: opens table tableNum0 if the guards and the bankroll allow.
    static void OpenTable(int tableNum0);
    // Offline play (the only kind a lobby table offers), then OpenUpGameBoard.
    static void PlayOffline();
    // Pays the buy-in, stores it as the table chips and opens the table scene.
    static void OpenUpGameBoard();

    // Sets the four blinds of table n and the seats; a number outside 0..4 keeps the blinds.
    static void SetBlindsForTable(int n);
    // The buy-in at the blinds set now, and at table n's own blinds.
    static int BuyIn();
    static int BuyInForTable(int n);

    // At each hand start: doubles the blinds when "prefs_blinds" says an increase is due.
    // True when it did (the caller shows the dialog).
    static bool ApplyBlindIncrease();
    // "Blinds increasing to 20/40" for the blinds set now.
    static std::string BlindIncreaseText();

    // The stored table chips (0 when none).
    static int ChipsOnTable();
    // Stores the hero's table stack and saves the store at once.
    static void StoreChipsOnTable(int chips);
};

} // namespace marrowby
