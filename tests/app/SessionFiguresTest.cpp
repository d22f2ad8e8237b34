// The History page's figures: the last session's hands and chips per table from the kept hands,
// and the hero's VPIP, PFR and AF from the lifetime counters, against figures worked out by
// hand.
#include "app/SessionFigures.h"

#include "HistoryFixtures.h"
#include "engine/PlayerStats.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowby {
namespace {

struct Counters {
    int hands, voluntary, raisedPreFlop, betOrRaised, called;
};

void store(Harness& h, const Counters& c) {
    h.prefs().SetInt(PlayerStats::HANDS_PLAYED, c.hands);
    h.prefs().SetInt(PlayerStats::PUT_MONEY_IN_POT, c.voluntary);
    h.prefs().SetInt(PlayerStats::PRE_FLOP_RAISE, c.raisedPreFlop);
    h.prefs().SetInt(PlayerStats::BET_OR_RAISED, c.betOrRaised);
    h.prefs().SetInt(PlayerStats::CALLED, c.called);
}

TEST(SessionFigures, MatchTheFiguresWorkedOutByHand) {
    const struct {
        Counters counters;
        std::vector<TableFigures> tables;
        std::string session;
        std::vector<std::string> tableLines;
        std::string stats;
    } cases[] = {
        // Nothing played yet: zeros, and no ratio divides by nothing.
        {{0, 0, 0, 0, 0}, {}, "0 hands, $0", {}, "Over 0 hands:  VPIP 0%   PFR 0%   AF 0.0"},
        // 40 of 200 hands played voluntarily is 20%; 15 raised is 7.5%, shown as 8%; 30 bets
        // and raises over 20 calls and checks is 1.5. Two tables: +350 and -120 make +230.
        {{200, 40, 15, 30, 20},
         {{"Table 1", 1, 2, 12, 350}, {"Table 3", 10, 20, 8, -120}},
         "20 hands, +$230",
         {"Table 1 (1/2): 12 hands, +$350", "Table 3 (10/20): 8 hands, -$120"},
         "Over 200 hands:  VPIP 20%   PFR 8%   AF 1.5"},
        // One hand, broke even; bets with no call leave the factor at 0.
        {{1, 1, 1, 3, 0},
         {{"Table 0", 1, 2, 1, 0}},
         "1 hand, $0",
         {"Table 0 (1/2): 1 hand, $0"},
         "Over 1 hand:  VPIP 100%   PFR 100%   AF 0.0"},
        // Large results in the game's short form: the digit after the point is cut.
        {{3, 1, 0, 1, 3},
         {{"Table 4", 100, 200, 2, 12'399}, {"Table 2", 5, 10, 1, -1'250'000}},
         "3 hands, -$1.2M",
         {"Table 4 (100/200): 2 hands, +$12.3k", "Table 2 (5/10): 1 hand, -$1.2M"},
         "Over 3 hands:  VPIP 33%   PFR 0%   AF 0.3"},
    };
    for (const auto& c : cases) {
        Harness h;
        store(h, c.counters);
        const SessionFigures f = SessionFigures::From(c.tables);
        SCOPED_TRACE(c.session);
        EXPECT_EQ(f.SessionLine(), c.session);
        ASSERT_EQ(f.tables.size(), c.tableLines.size());
        for (size_t t = 0; t < f.tables.size(); ++t)
            EXPECT_EQ(SessionFigures::TableLine(f.tables[t]), c.tableLines[t]);
        EXPECT_EQ(f.StatsLine(), c.stats);
    }
}

// The figures are those of the newest hand's session, each table once in the order first
// played, read through the store as the page reads them.
TEST(SessionFigures, ComeFromTheSessionOfTheNewestKeptHand) {
    Harness h;
    auto kept = HandHistoryStore::Open(h.dataFolder() / HandHistoryStore::FILE_NAME);
    kept->add(fixtures::SmallHand(0, 500, /*session=*/1)); // an earlier run: left out
    kept->add(fixtures::SmallHand(60, -20, 2));
    HandRecord atTable3 = fixtures::SmallHand(61, 75, 2);
    atTable3.table = "Table 3";
    atTable3.smallBlind = 10;
    atTable3.bigBlind = 20;
    kept->add(atTable3);
    kept->add(fixtures::SmallHand(62, -5, 2));

    const SessionFigures f = SessionFigures::Read(kept.get());
    EXPECT_EQ(f.SessionLine(), "3 hands, +$50");
    ASSERT_EQ(f.tables.size(), 2u);
    EXPECT_EQ(SessionFigures::TableLine(f.tables[0]), "Table 1 (1/2): 2 hands, -$25");
    EXPECT_EQ(SessionFigures::TableLine(f.tables[1]), "Table 3 (10/20): 1 hand, +$75");

    EXPECT_EQ(SessionFigures::Read(nullptr).hands, 0) << "no store: nothing kept";
    auto empty = HandHistoryStore::Open(h.dataFolder() / "empty.sqlite");
    EXPECT_EQ(SessionFigures::Read(empty.get()).SessionLine(), "0 hands, $0");
}

} // namespace
} // namespace marrowby
