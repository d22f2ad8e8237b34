// PlayerStats and the point reporter it hands its totals to.
#include "engine/PlayerStats.h"

#include "engine/PointManager.h"
#include "engine/PointsReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace marrowby {

// ==== point reporter ==============================================================

namespace {

// Stands in until the online layer installs the real one.
class QuietReporter final : public PointsReporter {
public:
    // Ignores the user name and only logs the two numbers.
    void UpdateUserPoints(std::string_view, int points, int pointsInLast24Hours) override {
        Log::line("POINTS NOT REPORTED (NO SERVER): " + std::to_string(points) + " " +
                  std::to_string(pointsInLast24Hours));
    }
};

QuietReporter g_quiet;
// Never null: Install swaps a null for g_quiet, so current() can dereference it unchecked. An
// installed reporter is not owned and must stay alive while it is in place.
PointsReporter* g_reporter = &g_quiet;

// When Statics runs this callback, a previously installed reporter is dropped in favour of the
// quiet one.
[[maybe_unused]] const bool kReporterReset = Statics::add([] { g_reporter = &g_quiet; });

// Depth of the OffTheRecord scopes open on this thread.
thread_local int t_offTheRecord = 0;

// The one gate to storage for everything below. Null means an OffTheRecord scope is open on this
// thread or no engine exists; writers then do nothing and readers return 0 or empty text.
Prefs* prefs() {
    if (t_offTheRecord > 0) return nullptr;
    Engine* engine = Engine::find();
    return engine ? &engine->prefs() : nullptr;
}

void increment(const char* key) {
    Prefs* p = prefs();
    if (!p) return;
    const int32_t v = p->GetInt(key);
    // A counter that has reached the top stays there rather than wrapping to a negative count.
    if (v < std::numeric_limits<int32_t>::max()) p->SetInt(key, v + 1);
    p->Save();
}

int read(const char* key) {
    Prefs* p = prefs();
    return p ? p->GetInt(key) : 0;
}

// Multiplying by 100.0 first makes the division floating: 30 of 120 hands gives 25. No hands, or
// no storage, gives 0.
double percentOfHands(const char* key) {
    const int hands = read(PlayerStats::HANDS_PLAYED);
    if (hands <= 0) return 0;
    return 100.0 * read(key) / hands;
}

} // namespace

PointsReporter& PointsReporter::current() {
    return *g_reporter;
}

void PointsReporter::Install(PointsReporter* reporter) {
    g_reporter = reporter ? reporter : &g_quiet;
}

// ==== counters and ratios =========================================================

void PlayerStats::HandPlayed() {
    increment(HANDS_PLAYED);
}
// Nothing here detects a second call in the same hand; the caller must ensure it, or VPIP could
// pass 100.
void PlayerStats::PutMoneyInPotFirstTimeInHand() {
    increment(PUT_MONEY_IN_POT);
}
void PlayerStats::PreFlopRaiseFirstTimeInHand() {
    increment(PRE_FLOP_RAISE);
}
void PlayerStats::PreFlopReraiseFirstTimeInHand() {
    increment(PRE_FLOP_RERAISE);
}
void PlayerStats::BetOrRaised() {
    increment(BET_OR_RAISED);
}
void PlayerStats::Called() {
    increment(CALLED);
}

int PlayerStats::NumHandsPlayed() {
    return read(HANDS_PLAYED);
}
double PlayerStats::VPIP() {
    return percentOfHands(PUT_MONEY_IN_POT);
}
double PlayerStats::PFR() {
    return percentOfHands(PRE_FLOP_RAISE);
}
double PlayerStats::PFRR() {
    return percentOfHands(PRE_FLOP_RERAISE);
}
// Bets and raises per call: 45 against 30 gives 1.5. With no calls it is 0, however many bets were
// made.
double PlayerStats::AF() {
    const int called = read(CALLED);
    if (called <= 0) return 0;
    return static_cast<double>(read(BET_OR_RAISED)) / called;
}

// ==== league points ===============================================================

bool PlayerStats::Recording() {
    return prefs() != nullptr;
}

PlayerStats::OffTheRecord::OffTheRecord() {
    // A depth rather than a flag, so closing an inner scope doesn't resume recording while an
    // outer one is open. A scope must end on the thread that opened it.
    ++t_offTheRecord;
}
PlayerStats::OffTheRecord::~OffTheRecord() {
    --t_offTheRecord;
}

std::string PlayerStats::OnlineUserName() {
    Prefs* p = prefs();
    return p ? p->GetString(USERNAME) : std::string();
}

int PlayerStats::UserPoints() {
    return read(USER_POINTS);
}

// Losses and zero wins return early, so points never go down here.
void PlayerStats::UpdateUserPoints(int chipsWon) {
    Prefs* p = prefs();
    if (!p || chipsWon <= 0) return;
    const int previous = p->GetInt(USER_POINTS);
    // Added in 64 bits and capped: 2147483000 + 1000 stops at 2147483647.
    const int total = static_cast<int>(
        std::min<int64_t>(int64_t{previous} + chipsWon, std::numeric_limits<int32_t>::max()));
    // Saved before the history is touched: whatever happens to the file, the points stay won.
    p->SetInt(USER_POINTS, total);
    p->Save();
    // Takes the totals before and after the win; its result goes to the reporter as the points of
    // the last 24 hours.
    const int gain = PointManager::PointsUpdated(previous, total);
    PointsReporter::current().UpdateUserPoints(OnlineUserName(), total, gain);
}

} // namespace marrowby
