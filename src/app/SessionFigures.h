// The figures the History page shows above the list: the hands of the player's last session
// and the chips won or lost at each table in it (from the kept hands), and the hero's VPIP, PFR
// and aggression factor over every hand played (the lifetime counters of PlayerStats). Plain
// values and their texts; the page reads them once when it opens.
#pragma once

#include "history/HandHistoryStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marrowby {

struct SessionFigures {
    // Per table of the session, in the order the tables were first played.
    std::vector<TableFigures> tables;
    int hands = 0;
    int64_t net = 0;
    // Over every hand the hero has played, from PlayerStats.
    int lifetimeHands = 0;
    double vpip = 0, pfr = 0, af = 0;

    // The figures of the session of the newest kept hand (none when nothing is kept), and the
    // hero's statistics from the running engine's store.
    static SessionFigures Read(const HandHistoryStore* store);
    // The same from given tables, with the statistics from PlayerStats.
    static SessionFigures From(std::vector<TableFigures> tables);

    // "12 hands, +$340" (the session).
    std::string SessionLine() const;
    // "Table 2 (5/10): 8 hands, -$120".
    static std::string TableLine(const TableFigures& table);
    // "VPIP 23%   PFR 12%   AF 1.5" (over every hand).
    std::string StatsLine() const;
    // "+$1.2k", "-$40", "$0": a chip result in the game's style.
    static std::string Result(int64_t chips);
};

} // namespace marrowby
