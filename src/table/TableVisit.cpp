/*
 * Seats the user at a table and raises the stakes while the visit lasts. OpenTable checks that a
 * tap counts, sets the blinds and compares the bankroll with the buy-in; PlayOffline and
 * OpenUpGameBoard then move the chips and open the scene. The blinds live in Game's static fields
 * and BuyIn reads them there, so SetBlindsForTable has to run first. ApplyBlindIncrease later
 * doubles those fields, timed from the clock reading that OpenTable stored.
 */
#include "table/TableVisit.h"

#include "engine/Game.h"
#include "engine/GameLogLine.h"
#include "foundation/Util.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "table/PersistentSound.h"
#include "ui/Iris.h"

#include <array>
#include <climits>

namespace marrowby {

int TableVisit::tableNum = 2;
int64_t TableVisit::lastTableOpenTime = 0;
int64_t TableVisit::lastBlindResetTime = 0;
int TableVisit::blindIncreases = 0;

namespace {
struct Blinds {
    int small, big;
};
// Indexed by table number. Table 3 plays 50/100, so its buy-in is 50 * 100 = 5000 chips.
constexpr std::array<Blinds, TableVisit::NUM_TABLES> kTables{{
    {1, 2},
    {5, 10},
    {10, 20},
    {50, 100},
    {100, 200},
}};

// INT64_MIN is halved because subtracting the full minimum from a clock reading of zero or more
// would overflow.
void resetVisitStatics() {
    // A fresh engine is wired again at its start-up (InstallLayerHooks).
    TableVisit::Hooks() = {};
    TableVisit::tableNum = 2;
    // Far in the past, so the first tap of a run is never taken for a double tap.
    TableVisit::lastTableOpenTime = INT64_MIN / 2;
    TableVisit::lastBlindResetTime = 0;
    TableVisit::blindIncreases = 0;
}
[[maybe_unused]] const bool kStaticsRegistered = Statics::add(resetVisitStatics);

// Null while no engine exists, so each caller checks before it reads or stores.
Prefs* prefs() {
    Engine* engine = Engine::find();
    return engine ? &engine->prefs() : nullptr;
}

void missing(const char* name) {
    Log::line(std::string("TABLE VISIT: no ") + name + " hook installed");
}
} // namespace

TableVisitHooks& TableVisit::Hooks() {
    static TableVisitHooks hooks;
    return hooks;
}

// Sets both pairs; an increase doubles only smallBlind and bigBlind, and leaves smallBlind0 and
// bigBlind0 alone.
void TableVisit::SetBlindsForTable(int n) {
    if (n >= 0 && n < NUM_TABLES) {
        Game::smallBlind = Game::smallBlind0 = kTables[n].small;
        Game::bigBlind = Game::bigBlind0 = kTables[n].big;
    }
}

int TableVisit::BuyIn() {
    return BUY_IN_BIG_BLINDS * Game::bigBlind;
}

int TableVisit::BuyInForTable(int n) {
    return n >= 0 && n < NUM_TABLES ? BUY_IN_BIG_BLINDS * kTables[n].big : BuyIn();
}

void TableVisit::OpenTable(int tableNum0) {
    if (!Hooks().initialSceneSet || !Hooks().initialSceneSet()) {
        Log::line("OPEN TABLE IGNORED: NO SCENE YET");
        return;
    }
    blindIncreases = 0;
    const int64_t now = Util::now();
    if (now - lastTableOpenTime < DOUBLE_TAP_MS) return;
    // Stamped before the bankroll check, so a tap within a second of a refused opening is ignored
    // too.
    lastBlindResetTime = lastTableOpenTime = now;
    Log::line((GameLogLine() << "====== SETTING THE INITIAL BLIND RESET TIME: "
                             << static_cast<long long>(now))
                  .view());
    tableNum = tableNum0;
    SetBlindsForTable(tableNum0);
    // Without the hook the bankroll counts as 0, which is below the buy-in of every table in
    // kTables.
    const int bankroll = Hooks().returnBankroll ? Hooks().returnBankroll() : 0;
    if (bankroll < BuyIn()) {
        Iris::reloadSceneOnClose = true;
        Iris::ShowMessageWithoutTitle(BANKROLL_TOO_SMALL);
        return;
    }
    PlayOffline();
}

void TableVisit::PlayOffline() {
    Game::playingOnline = false;
    OpenUpGameBoard();
}

void TableVisit::OpenUpGameBoard() {
    const int buyIn = BuyIn();
    // The table chips are set before the bankroll saves, so the buy-in leaves the bankroll and
    // reaches the table in that one save: an app killed in between finds either both changes
    // or neither, never chips that left the bankroll for nowhere.
    Prefs* p = prefs();
    if (p) p->SetInt(CHIPS_ON_TABLE, buyIn);
    if (Hooks().subtractChips)
        Hooks().subtractChips(buyIn);
    else
        missing("bankroll");
    if (p) p->Save();
    if (Hooks().pushScene)
        Hooks().pushScene(GAME_BOARD_SCENE);
    else
        missing("scene history");
    PersistentSound::OpenScene();
}

bool TableVisit::ApplyBlindIncrease() {
    Prefs* p = prefs();
    const int units = p ? p->GetInt(PREFS_BLINDS, 0) : 0;
    if (units <= 0) return false;
    const int64_t interval = static_cast<int64_t>(units) * SECONDS_PER_BLIND_UNIT;
    const int64_t now = Util::now();
    // Whole seconds, rounded down: with units = 2 the interval is 600, and 599,999 ms gives 599,
    // which is not yet due.
    const int64_t elapsed = (now - lastBlindResetTime) / 1000;
    Log::line((GameLogLine() << "BLINDS DELAY: " << static_cast<long long>(elapsed) << " "
                             << static_cast<long long>(interval))
                  .view());
    // The count is tested before it grows, so it ends at 6: table 2 goes from 10/20 to 640/1280 at
    // most.
    if (elapsed < interval || blindIncreases > LAST_BLIND_INCREASE) return false;
    Game::smallBlind *= 2;
    Game::bigBlind *= 2;
    ++blindIncreases;
    // The next interval starts at this hand, so time beyond the interval is not carried over, and
    // one call doubles the blinds once at most.
    lastBlindResetTime = now;
    return true;
}

std::string TableVisit::BlindIncreaseText() {
    return "Blinds increasing to " + std::to_string(Game::smallBlind) + "/" +
           std::to_string(Game::bigBlind);
}

int TableVisit::ChipsOnTable() {
    Prefs* p = prefs();
    return p ? p->GetInt(CHIPS_ON_TABLE, 0) : 0;
}

void TableVisit::StoreChipsOnTable(int chips) {
    Prefs* p = prefs();
    if (!p) return;
    p->SetInt(CHIPS_ON_TABLE, chips);
    p->Save();
}

} // namespace marrowby
