// The hero's counters and ratios, the league point total and its report, and the hooks in the
// real hand flow that feed them: once-per-hand flags, checks counted as calls, blinds not
// counted as money put in, and points only for chips actually won.
#include "GameTestSupport.h"

#include "engine/PlayerStats.h"
#include "engine/PointManager.h"
#include "engine/PointsReporter.h"
#include "foundation/FileUtil0.h"
#include "foundation/Util.h"
#include "platform/core/Engine.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>

using namespace marrowby;
using marrowby::test::Table;

namespace {

// One call to UpdateUserPoints as the reporter received it. The last field is the gain over the
// past day including the win being reported, so it equals that win when the day holds no earlier
// one.
struct Report {
    std::string username;
    int points = 0;
    int pointsInLast24Hours = 0;
    bool operator==(const Report&) const = default;
};

// Keeps every report instead of sending it; installed for its lifetime.
class RecordingReporter final : public PointsReporter {
public:
    // The reporter installs its own address, so the destructor has to uninstall it before the
    // object goes away. It installs nullptr, not the reporter that was there before, so two
    // recorders must not overlap in one test.
    RecordingReporter() { PointsReporter::Install(this); }
    ~RecordingReporter() override { PointsReporter::Install(nullptr); }
    void UpdateUserPoints(std::string_view username, int points, int gain) override {
        // The name arrives as a view, so it is copied into a string that stays valid after the
        // call returns.
        reports.push_back({std::string(username), points, gain});
    }
    std::vector<Report> reports;
};

// The tests write expected values as bare lists, so the field order is part of their meaning: {1,
// 0, 0, 0, 0, 4} is one hand and four calls. A new or moved field means revisiting those lists as
// well as the three functions below.
struct Counters {
    int hands = 0, moneyIn = 0, raised = 0, reraised = 0, betOrRaised = 0, called = 0;
    bool operator==(const Counters&) const = default;
};

// Reads the stored keys and not the PlayerStats getters, so a test sees what was really written.
// The keys must stay in the field order of Counters, because the braces fill it by position.
Counters counters(const Prefs& p) {
    return {p.GetInt("HandsPlayed"),
            p.GetInt("PutMoneyInPotFirstTimeInHand"),
            p.GetInt("PreFlopRaiseFirstTimeInHand"),
            p.GetInt("PreFlopReraiseFirstTimeInHand"),
            p.GetInt("BetOrRaised"),
            p.GetInt("Called")};
}

// Lets a test measure a single hand as the difference of two snapshots, leaving out what the
// set-up hand had already counted.
Counters operator-(const Counters& a, const Counters& b) {
    return {a.hands - b.hands,       a.moneyIn - b.moneyIn,         a.raised - b.raised,
            a.reraised - b.reraised, a.betOrRaised - b.betOrRaised, a.called - b.called};
}

// GoogleTest finds this operator through the namespace of Counters and uses it to print both sides
// when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Counters& c) {
    return os << "{hands " << c.hands << ", moneyIn " << c.moneyIn << ", raised " << c.raised
              << ", reraised " << c.reraised << ", betOrRaised " << c.betOrRaised << ", called "
              << c.called << "}";
}

// A player whose choices the test writes as a function of the table.
class PolicyPlayer final : public BotPlayer {
public:
    using Policy = std::function<BotAction(const Game&, int)>;
    // The policy stays replaceable after construction: seatHeroInTheBigBlind swaps it for one hand
    // and puts it back.
    explicit PolicyPlayer(Policy policy) : policy_(std::move(policy)) {}
    BotAction act(const Game& game, int seat) override { return policy_(game, seat); }
    Policy policy_;
};

BotAction foldAll(const Game&, int) {
    return BotAction::fold();
}

// Seats a table in the runner with a throwaway hand of folds, then puts the button where the
// next hand deals it to seat 4, making the hero the big blind (seat 5 the small blind, seat 1
// first to act).
void seatHeroInTheBigBlind(HandRunner& runner, std::array<PolicyPlayer*, 6> players) {
    // The policies are set aside during the throwaway hand because some carry state, such as how
    // many raises the hero has made. Folding in their place leaves that state untouched for the
    // hand under test.
    std::array<PolicyPlayer::Policy, 6> keep;
    for (int s = 0; s < 6; ++s) {
        keep[s] = players[s]->policy_;
        players[s]->policy_ = foldAll;
    }
    ASSERT_TRUE(runner.playHand().finished);
    for (int s = 0; s < 6; ++s) players[s]->policy_ = keep[s];
    // The button moves on one seat when a hand is dealt, so 3 here becomes 4 in the next hand.
    runner.game().dealerIndex = 3;
}

} // namespace

// ==== counters and ratios ===========================================================

TEST(PlayerStats, EachCounterAddsOneToItsKeyAndSaves) {
    Harness h;
    // Pairs each counting function with the one key it may change, so that a single loop can check
    // them all.
    const std::pair<void (*)(), const char*> counters[] = {
        {PlayerStats::HandPlayed, "HandsPlayed"},
        {PlayerStats::PutMoneyInPotFirstTimeInHand, "PutMoneyInPotFirstTimeInHand"},
        {PlayerStats::PreFlopRaiseFirstTimeInHand, "PreFlopRaiseFirstTimeInHand"},
        {PlayerStats::PreFlopReraiseFirstTimeInHand, "PreFlopReraiseFirstTimeInHand"},
        {PlayerStats::BetOrRaised, "BetOrRaised"},
        {PlayerStats::Called, "Called"},
    };
    for (const auto& [count, key] : counters) {
        SCOPED_TRACE(key);
        // All keys start at 0 and the one under test at 41, so a count that lands in the wrong key
        // shows up as a stray 1.
        for (const auto& [other, otherKey] : counters) h.prefs().SetInt(otherKey, 0);
        h.prefs().SetInt(key, 41);
        const int saves = h.prefs().saveCount();
        count();
        EXPECT_EQ(h.prefs().GetInt(key), 42);
        // One count must cause exactly one save. The check on pending keys below adds the order:
        // saving before the change would give the same save count but leave the key waiting.
        EXPECT_EQ(h.prefs().saveCount(), saves + 1);
        EXPECT_TRUE(h.prefs().pendingKeys().empty()) << "saved after the change";
        // Comparing through string_view compares the text of the keys, where two plain char
        // pointers would compare addresses.
        for (const auto& [other, otherKey] : counters)
            EXPECT_EQ(h.prefs().GetInt(otherKey), otherKey == std::string_view(key) ? 42 : 0);
    }
    // A counter at the top of the range stays there instead of turning negative.
    h.prefs().SetInt("Called", INT_MAX);
    // Adding one to INT_MAX would overflow a signed int, which is undefined in C++, so the counter
    // has to test for the limit before it adds.
    PlayerStats::Called();
    EXPECT_EQ(h.prefs().GetInt("Called"), INT_MAX);
}

TEST(PlayerStats, RatiosArePercentagesOfHandsAndBetsPerCallWithZeroForNothingToDivideBy) {
    // The first three ratios are 100 * count / hands, so 40 of 200 gives 20. The last is bets and
    // raises per call, so 6 against 4 gives 1.5. A zero divisor gives 0, even with 3 raises and no
    // call. The thirds in the last case show that the division must be done in floating point, as
    // integers would give 33.
    struct Case {
        const char* name;
        Counters c;
        double vpip, pfr, pfrr, af;
    } cases[] = {
        {"a fresh install", {}, 0, 0, 0, 0},
        {"40 voluntary hands of 200", {200, 40, 0, 0, 0, 0}, 20, 0, 0, 0},
        {"3 bets or raises, nothing called", {10, 3, 2, 1, 3, 0}, 30, 20, 10, 0},
        {"counts without hands (a store edited by hand)", {0, 5, 5, 5, 6, 4}, 0, 0, 0, 1.5},
        {"one hand of each", {3, 1, 1, 1, 1, 2}, 100.0 / 3, 100.0 / 3, 100.0 / 3, 0.5},
    };
    Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.prefs().SetInt("HandsPlayed", c.c.hands);
        h.prefs().SetInt("PutMoneyInPotFirstTimeInHand", c.c.moneyIn);
        h.prefs().SetInt("PreFlopRaiseFirstTimeInHand", c.c.raised);
        h.prefs().SetInt("PreFlopReraiseFirstTimeInHand", c.c.reraised);
        h.prefs().SetInt("BetOrRaised", c.c.betOrRaised);
        h.prefs().SetInt("Called", c.c.called);
        EXPECT_EQ(PlayerStats::NumHandsPlayed(), c.c.hands);
        EXPECT_DOUBLE_EQ(PlayerStats::VPIP(), c.vpip);
        EXPECT_DOUBLE_EQ(PlayerStats::PFR(), c.pfr);
        EXPECT_DOUBLE_EQ(PlayerStats::PFRR(), c.pfrr);
        EXPECT_DOUBLE_EQ(PlayerStats::AF(), c.af);
    }
}

TEST(PlayerStats, SimulatorsWithoutAnEngineRecordNothingAndDoNotStop) {
    // The whole test depends on no Engine being alive here, so a leftover one stops it at once
    // instead of letting it record into that engine's preferences.
    ASSERT_EQ(Engine::find(), nullptr);
    EXPECT_FALSE(PlayerStats::Recording());
    PlayerStats::HandPlayed();
    PlayerStats::UpdateUserPoints(100);
    EXPECT_EQ(PlayerStats::NumHandsPlayed(), 0);
    EXPECT_DOUBLE_EQ(PlayerStats::VPIP(), 0);
    // With no engine to keep a history for, the gain is simply the new total less the old: 30 - 10
    // = 20.
    EXPECT_EQ(PointManager::PointsUpdated(10, 30), 20);

    RandomPlayer p0(1), p1(2), p2(3), p3(4), p4(5), p5(6);
    HandRunner runner({}, {&p0, &p1, &p2, &p3, &p4, &p5});
    // Full hands run through the same statistics hooks as the game, so this also shows that those
    // hooks get by without an engine during play.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(runner.playHand().finished) << "hand " << i;
}

// Tables another thread plays while the game runs (the server's computer members) are not the
// user's: off the record they count no hand and win no points, and their blinds stay theirs.
TEST(PlayerStats, TablesPlayedOffTheRecordOnAnotherThreadLeaveTheUsersRecordsAlone) {
    Harness h;
    RecordingReporter reporter;
    h.prefs().SetString(PlayerStats::USERNAME, "Hero");
    // The main thread gets blinds that differ from the 20 expected of the worker. If the two
    // threads shared the values, one of the checks after the join would fail.
    Game::smallBlind = Game::smallBlind0 = 100;
    Game::bigBlind = Game::bigBlind0 = 200;
    auto playOn = [](bool offTheRecord, int& heroWins, int& bigBlindSeen) {
        // The optional makes the scope conditional: when filled, it lives until the lambda
        // returns. Being declared before the runner, it is also destroyed after it, so all 40
        // hands fall inside.
        std::optional<PlayerStats::OffTheRecord> scope;
        if (offTheRecord) scope.emplace();
        RandomPlayer p0(1), p1(2), p2(3), p3(4), p4(5), p5(6);
        HandRunner runner({}, {&p0, &p1, &p2, &p3, &p4, &p5});
        for (int i = 0; i < 40; ++i) {
            const HandResult& r = runner.playHand();
            // Adds 1 for a hand that left seat 0 with more chips than it started with, and 0
            // otherwise.
            heroWins += r.stacksAfter[0] > r.stacksBefore[0];
        }
        bigBlindSeen = Game::bigBlind;
    };
    int wins = 0, blind = 0;
    std::thread worker([&] { playOn(true, wins, blind); });
    // Joining before the checks makes the worker's writes to wins and blind visible here, and
    // means that the two tables are not played at the same time.
    worker.join();
    ASSERT_GT(wins, 0) << "the hero seat must win some hands for the check to mean anything";
    EXPECT_EQ(blind, 20) << "the worker's table plays its own blinds";
    EXPECT_EQ(Game::bigBlind, 200) << "and the main thread's table keeps its own";
    EXPECT_EQ(Game::smallBlind0, 100);
    EXPECT_EQ(counters(h.prefs()), Counters{});
    EXPECT_EQ(h.prefs().GetInt(PlayerStats::USER_POINTS), 0);
    EXPECT_TRUE(reporter.reports.empty());

    // The same table on the record, on the main thread: it is the user's.
    int ownWins = 0;
    playOn(false, ownWins, blind);
    // A hand counts whether or not the hero stays in it, so 40 hands played give exactly 40.
    EXPECT_EQ(counters(h.prefs()).hands, 40);
    // Points need at least one winning hand, and this run is not required to have one, so the
    // point checks apply only if it did.
    if (ownWins > 0) {
        EXPECT_GT(h.prefs().GetInt(PlayerStats::USER_POINTS), 0);
        EXPECT_FALSE(reporter.reports.empty());
    }
}

// ==== league points =================================================================

TEST(UserPoints, WinsAddUpAndTheServerHearsTotalAndDayGain) {
    Harness h;
    RecordingReporter reporter;
    h.prefs().SetString("USERNAME", "marlow");
    // The harness clock moves only when the test advances it, so this reading equals the time
    // stored with the first win.
    const int32_t t1 = Util::NowInSeconds();

    PlayerStats::UpdateUserPoints(150);
    EXPECT_EQ(h.prefs().GetInt("UserPoints"), 150);
    // An entry holds the total from before the win, here 0, not the 150 reached after it. The
    // day's gain is the new total less the oldest entry still kept.
    EXPECT_EQ(PointManager::ReadHistory(), (std::vector<PointManager::Entry>{{t1, 0}}));

    h.clock().advanceSeconds(3600);
    const int32_t t2 = Util::NowInSeconds();
    PlayerStats::UpdateUserPoints(50);
    EXPECT_EQ(PlayerStats::UserPoints(), 200);
    // The second entry stores 150, the total before the 50 were added. The oldest one is still the
    // 0 from an hour ago, so the reported gain is 200 - 0 = 200.
    EXPECT_EQ(PointManager::ReadHistory(), (std::vector<PointManager::Entry>{{t1, 0}, {t2, 150}}));

    // 25 hours later the day holds nothing older: the gain is this win alone.
    h.clock().advanceSeconds(25 * 3600);
    PlayerStats::UpdateUserPoints(70);
    EXPECT_EQ(PlayerStats::UserPoints(), 270);
    // Both older entries have dropped out, leaving the one written by this win with a total of
    // 200. The gain is therefore 270 - 200 = 70.
    EXPECT_EQ(PointManager::ReadHistory().size(), 1u);

    EXPECT_EQ(
        reporter.reports,
        (std::vector<Report>{{"marlow", 150, 150}, {"marlow", 200, 200}, {"marlow", 270, 70}}));
}

TEST(UserPoints, NothingIsWonOrSentForNoChipsAndTheTotalStopsAtTheTop) {
    Harness h;
    RecordingReporter reporter;
    h.prefs().SetInt("UserPoints", 500);
    PlayerStats::UpdateUserPoints(0);
    PlayerStats::UpdateUserPoints(-40);
    EXPECT_EQ(PlayerStats::UserPoints(), 500);
    EXPECT_TRUE(reporter.reports.empty());
    // The early return comes before the history is touched, so not even an empty file is created.
    EXPECT_FALSE(FileUtil0::Exists(PointManager::PointsPath()));

    h.prefs().SetInt("UserPoints", INT_MAX - 10);
    PlayerStats::UpdateUserPoints(1000);
    EXPECT_EQ(PlayerStats::UserPoints(), INT_MAX);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].points, INT_MAX);
    // The gain follows the total as stored and not the chips won: only 10 of the 1000 fit below
    // INT_MAX, so 10 is what gets reported.
    EXPECT_EQ(reporter.reports[0].pointsInLast24Hours, 10);
}

TEST(UserPoints, ABrokenHistoryFileLosesNoPoints) {
    struct Case {
        const char* name;
        // Receives the harness because one of the cases needs its data folder to know where to put
        // the obstacle.
        std::function<void(const Harness&)> breakIt;
    } cases[] = {
        {"damaged, no backup",
         [](const Harness&) {
             FileUtil0::WriteFileBytes(PointManager::PointsPath(),
                                       std::vector<uint8_t>{0, 0, 0, 9});
         }},
        {"a folder in its place",
         [](const Harness& h) { std::filesystem::create_directories(h.dataFolder() / "points"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new harness, so the damage done by one does not reach the next.
        Harness h;
        RecordingReporter reporter;
        h.prefs().SetInt("UserPoints", 1000);
        c.breakIt(h);
        PlayerStats::UpdateUserPoints(250);
        // The total lives in the preferences, apart from the history file, so 1000 + 250 is stored
        // and saved even if the history cannot be used. The gain then falls back to this win
        // alone, 250.
        EXPECT_EQ(h.prefs().GetInt("UserPoints"), 1250);
        EXPECT_TRUE(h.prefs().pendingKeys().empty());
        EXPECT_EQ(reporter.reports, (std::vector<Report>{{"", 1250, 250}}));
    }
}

TEST(UserPoints, WithoutAnInstalledReporterTheReportIsOnlyLogged) {
    Harness h;
    PlayerStats::UpdateUserPoints(30);
    EXPECT_EQ(PlayerStats::UserPoints(), 30);
    // The two numbers are the new total and the day's gain, equal here because this is the first
    // win.
    EXPECT_TRUE(h.logged("POINTS NOT REPORTED (NO SERVER): 30 30"));
}

// ==== hooks in the hand flow =========================================================

TEST(HeroStatistics, PreFlopRaisesCountEachFirstOncePerHand) {
    struct Case {
        const char* name;
        std::vector<int> heroRaises; // pre-flop, in turn; then the hero calls, and checks later
        int seat1Reraise;            // seat 1's answer to the hero's first raise (0: it calls)
        int pot;
        Counters counted;
    } cases[] = {
        // The big blind owes only one big blind over a min-raise, yet faces a raise.
        {"the big blind raising over a min-raise re-raises",
         {60},
         0,
         // 20 → seat 1 to 40 → hero to 100, called; the small blind's 10.
         2 * 100 + 10,
         {1, 1, 1, 1, 1, 3}},
        {"raising again over a re-raise counts no first twice",
         {60, 120},
         100,
         // ... → seat 1 to 200 → hero to 320, called.
         2 * 320 + 10,
         {1, 1, 1, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Both variables are captured by reference, so they carry over from one hand to the next
        // and the test can rewind the hero's raises. They are declared inside the loop so that
        // each case starts afresh.
        size_t heroRaised = 0;
        bool seat1Reraised = false;
        PolicyPlayer hero([&](const Game& g, int) {
            // raiseBy adds to the current call level: over seat 1's 40, a raise by 60 makes it
            // 100. Once the listed raises are used up, the hero calls or checks.
            if (g.determineActionsStage == Game::PRE_FLOP && heroRaised < c.heroRaises.size())
                return BotAction::raiseBy(c.heroRaises[heroRaised++]);
            return BotAction::checkCall();
        });
        // Seat 1 min-raises the big blind, may re-raise the hero once, then calls and checks.
        PolicyPlayer seat1([&](const Game& g, int) {
            if (g.determineActionsStage != Game::PRE_FLOP) return BotAction::checkCall();
            // The call level equals the big blind only while nobody has raised, so this opening
            // raise cannot repeat within a hand.
            if (g.callLevel == Game::bigBlind) return BotAction::raiseBy(Game::bigBlind);
            if (c.seat1Reraise > 0 && !seat1Reraised) {
                seat1Reraised = true;
                return BotAction::raiseBy(c.seat1Reraise);
            }
            return BotAction::checkCall();
        });
        PolicyPlayer f2(foldAll), f3(foldAll), f4(foldAll), f5(foldAll);
        HandRunner runner({}, {&hero, &seat1, &f2, &f3, &f4, &f5});
        // The list must name the same players in the same seats as the runner, since the helper
        // changes their policies through these pointers.
        seatHeroInTheBigBlind(runner, {&hero, &seat1, &f2, &f3, &f4, &f5});

        const Counters before = counters(h.prefs());
        const HandResult& r = runner.playHand();
        ASSERT_TRUE(r.finished);
        // Dealer, pot and showdown are asserted first because the expected counters hold only for
        // this seating and this betting. A different pot means the hand took another course, and
        // the counters would then mislead.
        ASSERT_EQ(r.dealer, 4);
        ASSERT_EQ(r.pot, c.pot);
        ASSERT_TRUE(r.showdown);
        // The three calls are the hero's checks on the flop, turn and river. In the second case
        // both raises count in betOrRaised, while the once-per-hand counters stay at 1.
        EXPECT_EQ(counters(h.prefs()) - before, c.counted);

        // The flags clear with the next hand, where the hero is the small blind and raises an
        // unraised pot once: a first raise again, but no re-raise.
        heroRaised = c.heroRaises.size() - 1;
        const Counters before2 = counters(h.prefs());
        ASSERT_TRUE(runner.playHand().finished);
        // The hero has one raise left, the last in the list. Seat 1 now faces more than the big
        // blind, and either has no re-raise in this case or has spent it, so it just calls. The
        // three calls are again the checks after the flop.
        EXPECT_EQ(counters(h.prefs()) - before2, (Counters{1, 1, 1, 0, 1, 3}));
    }
}

TEST(HeroStatistics, ABigBlindWhoOnlyChecksPutsNoMoneyInButCountsEveryCheckAsACall) {
    Harness h;
    PolicyPlayer hero([](const Game&, int) { return BotAction::checkCall(); });
    PolicyPlayer o1(foldAll), o2(foldAll), o3(foldAll), o4(foldAll), o5(foldAll);
    // Everyone else limps and checks down.
    for (PolicyPlayer* o : {&o1, &o2, &o3, &o4, &o5})
        o->policy_ = [](const Game&, int) { return BotAction::checkCall(); };
    // The opponents' policies were replaced before this point, so the helper saves and restores
    // the checking ones and not foldAll.
    HandRunner runner({}, {&hero, &o1, &o2, &o3, &o4, &o5});
    seatHeroInTheBigBlind(runner, {&hero, &o1, &o2, &o3, &o4, &o5});

    const Counters before = counters(h.prefs());
    const HandResult& r = runner.playHand();
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.pot, 6 * 20);
    // Four calls are one check in each betting round, from pre-flop to river. The 20 chips posted
    // as the blind leave the money-in count at 0.
    EXPECT_EQ(counters(h.prefs()) - before, (Counters{1, 0, 0, 0, 0, 4}));
}

TEST(HeroStatistics, AnUncontestedWinIsReportedOnlyWithALeagueUserName) {
    for (const char* name : {"", "marlow"}) {
        SCOPED_TRACE(std::string("user name '") + name + "'");
        Harness h;
        h.prefs().SetString("USERNAME", name);
        PolicyPlayer hero(foldAll), o1(foldAll), o2(foldAll), o3(foldAll), o4(foldAll), o5(foldAll);
        HandRunner runner({}, {&hero, &o1, &o2, &o3, &o4, &o5});
        seatHeroInTheBigBlind(runner, {&hero, &o1, &o2, &o3, &o4, &o5});
        // The set-up hand may already have paid the hero, so the total goes back to 0. The
        // reporter is installed only after that hand, to hear nothing but the hand under test.
        h.prefs().SetInt("UserPoints", 0);
        RecordingReporter reporter;

        ASSERT_TRUE(runner.playHand().finished);
        ASSERT_TRUE(runner.game().playerJustWon) << "everyone folds to the hero's big blind";
        if (*name) {
            // The small blind is all the opponents put in.
            EXPECT_EQ(PlayerStats::UserPoints(), 10);
            EXPECT_EQ(reporter.reports, (std::vector<Report>{{"marlow", 10, 10}}));
        } else {
            EXPECT_EQ(PlayerStats::UserPoints(), 0);
            EXPECT_TRUE(reporter.reports.empty());
        }
    }
}

TEST(HeroStatistics, PointsAreTheChipsTheHeroGainedInTheHand) {
    // The board offers no straight or flush to the hands below, so pairs decide: aces beat kings,
    // and kings beat queens.
    constexpr const char* kBoard = "2c 7d 9h Js Kd";
    struct Seat {
        int invested = 0;
        const char* hole = nullptr; // nullptr: not at the table
    };
    // Seats left out of a case are value-initialised, so their hole pointer is null and they count
    // as gone.
    struct Case {
        const char* name;
        std::array<Seat, 6> seats;
        int points; // 0: no report
    } cases[] = {
        {"an outright win takes everything the opponents put in",
         {{{100, "As Ah"}, {100, "Kh 8s"}, {100, "Qs Qh"}}},
         200},
        {"a split pot gives back the hero's own chips: nothing won",
         {{{100, "As Ah"}, {100, "Ad Ac"}}},
         0},
        {"the main pot won, the side pot lost: only the main pot counts",
         {{{100, "As Ah"}, {300, "Kh 8s"}, {300, "Qs Qh"}}},
         200},
        {"a lost hand", {{{100, "Kh 8s"}, {100, "As Ah"}}}, 0},
    };
    // In the side pot case the hero can win 100 from each of three players, a main pot of 300,
    // while the other 400 go to the kings. The hero ends with 900 + 300 = 1200, which is 200 above
    // the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.prefs().SetString("USERNAME", "marlow");
        Table t({0, 0, 0, 0, 0, 0});
        RecordingReporter reporter;
        for (int s = 0; s < 6; ++s) {
            const Seat& seat = c.seats[static_cast<size_t>(s)];
            if (!seat.hole) {
                t.game.playerGone[s] = true;
                continue;
            }
            t.hole(s, seat.hole);
            t.game.investmentInHand[s] = seat.invested;
            // The game's stacks and the chips shown by the view are set together so that both
            // start the showdown from the same amounts.
            t.game.stacks[s] = t.view.chips[s] = 1000 - seat.invested;
            // This sum leaves out the hero's own chips, so it holds just what the opponents have
            // put in.
            if (s != 0) t.game.nonHeroChipsOnTable += seat.invested;
        }
        // The starting point for the gain: every seated player began with 1000, before the
        // investment was taken off. In the split pot the hero gets back to 900 + 100 = 1000, so no
        // points are won.
        t.game.heroChipsAtHandStart = 1000;
        t.board(kBoard);
        t.game.currentPot =
            std::accumulate(t.game.investmentInHand.begin(), t.game.investmentInHand.end(), 0);

        t.game.DetermineWinner();
        // DetermineWinner leaves steps queued in the view. They have to run before the hand is
        // over and the points can be checked.
        t.view.runQueued(t.game);
        ASSERT_TRUE(t.game.handOver);

        EXPECT_EQ(PlayerStats::UserPoints(), c.points);
        if (c.points > 0) {
            EXPECT_EQ(reporter.reports, (std::vector<Report>{{"marlow", c.points, c.points}}));
        } else {
            EXPECT_TRUE(reporter.reports.empty());
        }
    }
}
