/*
 * Builds the session and lifetime figures and formats them as text. Read picks the session of the
 * newest stored hand and passes its per-table figures to From, which sums them and adds the
 * lifetime counters. The line methods then work from the stored values alone.
 */
#include "app/SessionFigures.h"

#include "engine/PlayerStats.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace marrowby {

namespace {

std::string handCount(int n) {
    return std::to_string(n) + (n == 1 ? " hand" : " hands");
}

std::string percent(double v) {
    return std::to_string(std::lround(v)) + "%";
}

} // namespace

SessionFigures SessionFigures::Read(const HandHistoryStore* store) {
    // No store and an empty store both give zero session totals, yet the lifetime statistics are
    // still filled in.
    if (!store) return From({});
    const std::vector<HandSummary> newest = store->latest(1);
    if (newest.empty()) return From({});
    return From(store->tableFigures(newest.front().session));
}

SessionFigures SessionFigures::From(std::vector<TableFigures> tables) {
    SessionFigures f;
    f.tables = std::move(tables);
    for (const TableFigures& t : f.tables) {
        f.hands += t.hands;
        f.net += t.net;
    }
    f.lifetimeHands = PlayerStats::NumHandsPlayed();
    f.vpip = PlayerStats::VPIP();
    f.pfr = PlayerStats::PFR();
    f.af = PlayerStats::AF();
    return f;
}

std::string SessionFigures::Result(int64_t chips) {
    // Beyond what a label can show anyway; the abbreviation takes an int.
    constexpr int64_t TOP = std::numeric_limits<int>::max();
    // Clamped while still 64-bit, so a result of 3,000,000,000 becomes 2,147,483,647 instead of
    // wrapping in the cast. The sign is dropped here and put back before the dollar sign below.
    const int magnitude = static_cast<int>(std::min(TOP, chips < 0 ? -chips : chips));
    std::string amount = "$" + StringUtils::NumericAbbreviation(magnitude);
    if (chips > 0) return "+" + amount;
    if (chips < 0) return "-" + amount;
    return amount;
}

std::string SessionFigures::SessionLine() const {
    return handCount(hands) + ", " + Result(net);
}

std::string SessionFigures::TableLine(const TableFigures& t) {
    return t.table + " (" + std::to_string(t.smallBlind) + "/" + std::to_string(t.bigBlind) +
           "): " + handCount(t.hands) + ", " + Result(t.net);
}

std::string SessionFigures::StatsLine() const {
    char af[32];
    // One decimal is kept, unlike the percentages, which round to whole numbers: 22.5 shows as
    // 23%.
    std::snprintf(af, sizeof af, "%.1f", this->af);
    return "Over " + handCount(lifetimeHands) + ":  VPIP " + percent(vpip) + "   PFR " +
           percent(pfr) + "   AF " + af;
}

} // namespace marrowby
