// Computer members on SQLite and PostgreSQL: a person's league is filled with them, their hands
// are really played at a person's pace (the test's clock moved by hand, each tick called by the
// test), their points count only while the league runs, they come back for the next league, and
// no person can take their names or report points for them.
#include "support/ServerFixture.h"

#include "engine/OpponentBrain.h"
#include "engine/PopulationNN.h"
#include "foundation/ServiceProtocol.h"
#include "platform/core/Resources.h"
#include "server/ComputerPlayers.h"
#include "server/ComputerTable.h"

#include <map>
#include <set>

namespace marrowby::test {
namespace {

constexpr int OK = protocol::STATUS_SUCCESS;
constexpr int HAND_SECONDS = 40;
constexpr int LEAGUE_SECONDS = 3600;

class ComputerMembers : public BackendTest {
protected:
    ServerConfig withComputers() {
        ServerConfig c = config();
        c.computerPlayers = true;
        c.assetsFolder = MARROWBY_ASSETS_DIR;
        c.computerHandSeconds = HAND_SECONDS;
        c.computerTickMs = 0; // the test ticks
        c.leagueSeconds = LEAGUE_SECONDS;
        return c;
    }
    Standings standings(const std::string& name) {
        const Reply r = game().send(WireClient::leagueStats(name));
        EXPECT_EQ(r.status(), OK) << "standings of " << name;
        Message m = r.message();
        return Standings::read(m);
    }
    // Ticks every ten seconds of the test's clock for this long; the hands played.
    int play(int seconds) {
        int hands = 0;
        for (int t = 0; t < seconds; t += 10) {
            now += 10;
            hands += server->playComputerHands();
        }
        return hands;
    }
    int64_t computerUsers() {
        return Database::integer(
            peek().query("SELECT count(*) FROM users WHERE computer = 1").at(0).at(0));
    }
};

TEST_P(ComputerMembers, FillAPersonsLeagueAndPlayRealHandsAtAPersonsPace) {
    start(withComputers());
    ASSERT_TRUE(server->hasComputerPlayers());
    ASSERT_EQ(game().send(WireClient::createUser("device-alice", "Alice")).status(), OK);
    const Standings first = standings("Alice");
    // The league is not empty: 24 places with Alice, each computer member named as one.
    ASSERT_EQ(first.members.size(), 23u);
    std::set<std::string> names;
    for (const auto& m : first.members) {
        EXPECT_TRUE(m.name.ends_with(" (bot)")) << m.name;
        EXPECT_EQ(m.points, 0) << m.name;
        names.insert(m.name);
    }
    EXPECT_EQ(names.size(), 23u) << "every name its own";

    // Ten minutes: each member plays a hand every 20 to 60 seconds, so 10 to 31 of them.
    const int hands = play(600);
    EXPECT_GE(hands, 23 * 10);
    EXPECT_LE(hands, 23 * 31);
    const Standings later = standings("Alice");
    int winners = 0;
    std::set<int> distinctPoints;
    for (const auto& m : later.members) {
        EXPECT_GE(m.points, 0);
        winners += m.points > 0;
        distinctPoints.insert(m.points);
    }
    // Real hands at 1/2 spread the chips: most have won some, and they are no longer level.
    EXPECT_GE(winners, 12);
    EXPECT_GE(distinctPoints.size(), 8u);
    // The ranking moves as they play on.
    play(300);
    const Standings after = standings("Alice");
    int moved = 0;
    for (const auto& m : after.members) {
        EXPECT_GE(m.points, later.pointsOf(m.name)) << "points never go down";
        moved += m.points > later.pointsOf(m.name);
    }
    EXPECT_GE(moved, 3);

    // Once the league is over nobody plays in it, and its standings stay as they ended.
    now = now.load() + LEAGUE_SECONDS;
    const Standings ended = standings("Alice");
    EXPECT_TRUE(ended.frozen);
    EXPECT_EQ(play(600), 0);
    for (const auto& m : standings("Alice").members)
        EXPECT_EQ(m.points, ended.pointsOf(m.name)) << m.name;

    // The next league takes the same members back instead of making new ones.
    ASSERT_EQ(game().send(WireClient::createNewLeague("Alice", "Amateur\nLeague Mid")).status(),
              OK);
    const Standings next = standings("Alice");
    EXPECT_FALSE(next.frozen);
    ASSERT_EQ(next.members.size(), 23u);
    std::set<std::string> again;
    for (const auto& m : next.members) {
        again.insert(m.name);
        EXPECT_EQ(m.points, 0) << "a new league starts from its baseline: " << m.name;
    }
    EXPECT_EQ(again, names);
    EXPECT_EQ(computerUsers(), 23);
    EXPECT_GT(play(120), 0);
}

TEST_P(ComputerMembers, NoPersonTakesTheirNamesOrReportsTheirPoints) {
    start(withComputers());
    ASSERT_EQ(game().send(WireClient::createUser("device-bob", "Bob")).status(), OK);
    const Standings s = standings("Bob");
    ASSERT_FALSE(s.members.empty());
    const std::string computer = s.members[0].name;
    for (const std::string& name :
         {computer, std::string("Bob (bot)"), std::string("bob(BOT)"), std::string("Ann  (Bot)")}) {
        EXPECT_EQ(game().send(WireClient::createUser("device-bob", name)).status(),
                  protocol::STATUS_SPECIAL_ERROR)
            << name;
    }
    EXPECT_EQ(game().send(WireClient::createUser("device-bob", "Robot Bob")).status(), OK);

    std::string key = computer;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(game()
                  .send(WireClient::points(computer, 5000, 5000, protocol::DEFAULT_DAEDALUS_KEY))
                  .status(),
              0);
    EXPECT_EQ(storedPoints(key), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ComputerMembers, BACKENDS, backendName);

class ComputerMembersOff : public BackendTest {};

TEST_P(ComputerMembersOff, WithoutTheOptionOrTheNetworksALeagueHasOnlyPeople) {
    TempDir empty;
    struct Case {
        const char* what;
        bool on;
        std::string assets;
    } cases[] = {{"off by default", false, MARROWBY_ASSETS_DIR},
                 {"no networks in the assets folder", true, empty.path()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerConfig cfg = config();
        cfg.computerPlayers = c.on;
        cfg.assetsFolder = c.assets;
        cfg.computerTickMs = 0;
        start(cfg);
        EXPECT_FALSE(server->hasComputerPlayers());
        const std::string name = std::string("Solo") + (c.on ? "On" : "Off");
        ASSERT_EQ(game().send(WireClient::createUser("device-" + name, name)).status(), OK);
        const Reply r = game().send(WireClient::leagueStats(name));
        ASSERT_EQ(r.status(), OK);
        Message m = r.message();
        // Only the people of the earlier cases, who share this database.
        for (const auto& member : Standings::read(m).members)
            EXPECT_FALSE(ComputerPlayers::isComputerName(member.name)) << member.name;
        EXPECT_EQ(Database::integer(
                      peek().query("SELECT count(*) FROM users WHERE computer = 1").at(0).at(0)),
                  0);
        EXPECT_EQ(server->playComputerHands(), 0);
        server.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ComputerMembersOff, ::testing::Values(std::string("sqlite")),
                         backendName);

// One member's table, played hand after hand with the shipped networks: its points are chips it
// won from the others, never more than its stack gained, and a member who busts sits down again.
TEST(ComputerTable, PointsAreTheChipsWonFromTheOthersByAPersonsRule) {
    const FolderResources assets(MARROWBY_ASSETS_DIR);
    auto population = PopulationNN::loadResource(assets);
    ASSERT_TRUE(population);
    CryptoUtil random, decisions;
    random.setSeed(11);
    decisions.setSeed(12);
    OddsCalculator odds(random);
    odds.usePreFlopTables(OddsCalculator::loadPreFlopTables(assets));
    OpponentBrain brain(*population, odds, decisions);
    brain.setLogging(false);

    ComputerTable table(7, 1, 2, 3);
    int total = 0, wins = 0;
    for (int hand = 0; hand < 300; ++hand) {
        const int seats = table.tablesSeated();
        const int before = table.stack();
        const int points = table.playHand(brain, decisions);
        const int gained =
            table.tablesSeated() > seats ? table.stack() - 100 : table.stack() - before;
        ASSERT_GE(points, 0);
        if (points > 0) {
            ++wins;
            EXPECT_LE(points, gained) << "hand " << hand;
        }
        total += points;
    }
    EXPECT_EQ(table.handsPlayed(), 300);
    EXPECT_GT(wins, 20);
    EXPECT_GT(total, 0);
    // The pre-flop questions were answered from the tables, not simulated each time.
    EXPECT_LT(odds.simulations(), 300 * 6);
}

TEST(ComputerPlayers, NamesCarryTheMarkAndStayFree) {
    std::set<std::string> taken;
    auto isTaken = [&](const std::string& key) { return taken.count(key) > 0; };
    for (int i = 0; i < 100; ++i) {
        const std::string name = ComputerPlayers::newName(static_cast<uint64_t>(i % 3), isTaken);
        EXPECT_TRUE(ComputerPlayers::isComputerName(name)) << name;
        EXPECT_LE(name.size(), 14u) << "one line in the league bar";
        std::string key = name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        EXPECT_TRUE(taken.insert(key).second) << name << " given twice";
    }
    for (const char* person : {"Bobby", "Bot", "robot", "(bot) first", "Abbot"})
        EXPECT_FALSE(ComputerPlayers::isComputerName(person)) << person;
}

} // namespace
} // namespace marrowby::test
