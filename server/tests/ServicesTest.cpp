// The game and survey services end to end over loopback, on SQLite and on PostgreSQL: users,
// points and their limits, leagues, surveys, and requests that cannot be read.
#include "support/ServerFixture.h"

#include "foundation/ServiceProtocol.h"

#include <regex>
#include <set>

namespace marrowby::test {
namespace {

// Plays the part of the game client, and of a browser for the survey page, against a server
// started inside the test. Requests go out over the wire and their replies are decoded; where a
// reply does not show what was stored, the test looks into the database directly. Time comes from
// the fixture's clock, which the tests move forward by hand, so hours and days pass without
// waiting. Most steps build on what earlier ones left in the database, so their order matters.
constexpr int64_t KEY = protocol::DEFAULT_DAEDALUS_KEY;
constexpr int OK = protocol::STATUS_SUCCESS;
const std::string MID = "Amateur\nLeague Mid";

class Services : public BackendTest {
protected:
    // Asking for standings is not a pure read: the first request puts the user into a league and
    // fixes the baseline at the current points. The order of these calls therefore decides who is
    // in which league.
    Standings standings(const std::string& name) {
        const Reply r = game().send(WireClient::leagueStats(name));
        EXPECT_EQ(r.status(), OK) << "standings of " << name;
        Message m = r.message();
        return Standings::read(m);
    }
    // A failed assertion here ends only this helper, not the test that called it; the failure is
    // still recorded.
    void createUser(const std::string& name) {
        ASSERT_EQ(game().send(WireClient::createUser("device-" + name, name)).status(), OK);
    }
    int report(const std::string& name, int points) {
        return game().send(WireClient::points(name, points, points, KEY)).status();
    }
};

TEST_P(Services, NamesAreUniqueIgnoringCaseAndBelongToTheDeviceThatMadeThem) {
    start();
    struct Case {
        std::string device, name;
        int status;
    };
    // The rows run in order against one database: the first makes d1 the owner of Alice, and the
    // refusals that follow depend on it. Status 1 means taken by another device, 0 means the
    // request itself is not acceptable.
    const Case cases[] = {
        {"d1", "Alice", OK},             // new
        {"d1", "Alice", OK},             // the same device again
        {"d2", "alice", 1},              // another device, another case: taken
        {"d2", "ALICE", 1},              //
        {"d2", "  Bob  ", OK},           // trimmed
        {"d3", "bob", 1},                //
        {"d1", "ab", 0},                 // too short
        {"d1", std::string(33, 'x'), 0}, // too long
        {"d1", "tab\tname", 0},          // a control character
        {"", "Carol", 0},                // no device id
        {"d3", "Ümlaut", OK},            // three characters or more, counted as characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game().send(WireClient::createUser(c.device, c.name)).status(), c.status)
            << c.device << " asking for [" << c.name << "]";
    }

    // Suggestions are free names: each of them can be taken.
    const Reply names = game().send(WireClient::generateNames());
    ASSERT_EQ(names.status(), OK);
    Message m = names.message();
    const int count = m.read4Bytes();
    EXPECT_EQ(count, 6);
    std::set<std::string> distinct;
    for (int i = 0; i < count; ++i) {
        const std::string name = m.readString();
        distinct.insert(name);
        // Every suggestion is claimed by a device of its own, so a success cannot come from the
        // rule that lets a device ask for its own name again.
        EXPECT_EQ(game().send(WireClient::createUser("new-" + name, name)).status(), OK) << name;
    }
    // A set drops repeats, so equal sizes mean that no name was suggested twice.
    EXPECT_EQ(distinct.size(), size_t(count));
}

TEST_P(Services, PointsNeverGoDownAndGrowNoFasterThanAllowed) {
    ServerConfig c = config();
    // The allowance starts full at 1000. Reporting 300 leaves 700, so a report of 5000 stops at
    // 300 + 700 = 1000. Half an hour earns 500 and gives 1500. Two hours would earn 2000, but the
    // allowance is capped at 1000, which gives 2500.
    c.maxPointsPerHour = 1000;
    start(c);
    createUser("Dana");
    EXPECT_EQ(report("Dana", 300), OK);
    EXPECT_EQ(storedPoints("dana"), 300);
    EXPECT_EQ(report("Dana", 200), 0) << "lower than stored";
    EXPECT_EQ(storedPoints("dana"), 300);
    EXPECT_EQ(report("Dana", 5000), OK) << "taken up to the hour's allowance";
    EXPECT_EQ(storedPoints("dana"), 1000);
    now += 1800; // half an hour earns half the allowance back
    EXPECT_EQ(report("Dana", 5000), OK);
    EXPECT_EQ(storedPoints("dana"), 1500);
    now += 7200; // never more than one hour's worth at once
    EXPECT_EQ(report("Dana", 5000), OK);
    EXPECT_EQ(storedPoints("dana"), 2500);

    EXPECT_EQ(report("Nobody", 10), 0) << "an unknown user";
    EXPECT_EQ(game().send(WireClient::points("Dana", 9000, 0, KEY + 1)).status(), 0)
        << "sealed with another key";
    EXPECT_EQ(game().send(WireClient::points("Dana", -5, 0, KEY)).status(), 0);
    EXPECT_EQ(storedPoints("dana"), 2500);
}

TEST_P(Services, LeaguesHoldTwentyFivePlacesAndFreezeWhenTheyEnd) {
    ServerConfig c = config();
    c.leagueSeconds = 1000;
    start(c);
    std::vector<std::string> users;
    // One user more than a league holds, each with a different total, so that a wrong baseline
    // cannot pass unnoticed.
    for (int i = 0; i < 26; ++i) {
        users.push_back("Player" + std::to_string(10 + i));
        createUser(users.back());
        ASSERT_EQ(report(users.back(), 10 * i), OK);
    }
    // Joining fixes each baseline at the points of that moment.
    for (int i = 0; i < 26; ++i) {
        const Standings s = standings(users[i]);
        EXPECT_EQ(s.league, MID);
        EXPECT_EQ(s.baseline, 10 * i);
        EXPECT_EQ(s.secondsRemaining, 1000);
        EXPECT_FALSE(s.frozen);
        // The list leaves out the user who asks, so the user at index i sees the i who joined
        // before. Index 24 fills the league with 24 others, and index 25 opens a new league and
        // sees nobody.
        EXPECT_EQ(s.members.size(), i < 25 ? size_t(i) : size_t(0)) << "members seen by " << i;
    }
    // Points won count from the baseline, seen by the others.
    ASSERT_EQ(report(users[0], 50), OK);
    now += 400;
    // Twenty-four others is the full league without users[1] itself. users[0] joined with 0
    // points, so 50 shows as 50, while users[2] still stands at its baseline of 20 and shows 0.
    Standings seen = standings(users[1]);
    EXPECT_EQ(seen.members.size(), 24u);
    EXPECT_EQ(seen.pointsOf(users[0]), 50);
    EXPECT_EQ(seen.pointsOf(users[2]), 0);
    EXPECT_EQ(seen.secondsRemaining, 600);

    // Once over, the standings stay as they were at the end.
    now += 600;
    // The report is accepted and stored, but it arrives when the league's 1000 seconds are up, so
    // the frozen standings must still show 50. The 500 points come back as the baseline of the
    // next league.
    ASSERT_EQ(report(users[0], 500), OK);
    seen = standings(users[1]);
    EXPECT_TRUE(seen.frozen);
    EXPECT_EQ(seen.secondsRemaining, 0);
    EXPECT_EQ(seen.pointsOf(users[0]), 50);

    // A new league: one step up is taken, a jump is not, and asking twice changes nothing.
    ASSERT_EQ(game().send(WireClient::createNewLeague(users[0], "Amateur\nLeague High")).status(),
              OK);
    Standings next = standings(users[0]);
    EXPECT_EQ(next.league, "Amateur\nLeague High");
    EXPECT_EQ(next.baseline, 500);
    EXPECT_FALSE(next.frozen);
    EXPECT_EQ(next.secondsRemaining, 1000);
    // The refused jump is still answered with success, so the status does not tell; only the
    // league name in the standings shows that nothing moved.
    ASSERT_EQ(game().send(WireClient::createNewLeague(users[1], "Pro\nLeague High")).status(), OK);
    EXPECT_EQ(standings(users[1]).league, MID);
    // This user is already in a league that is still running, so the second request is
    // acknowledged and ignored, even though it names another league.
    ASSERT_EQ(game().send(WireClient::createNewLeague(users[0], "Amateur\nLeague Low")).status(),
              OK);
    EXPECT_EQ(standings(users[0]).league, "Amateur\nLeague High");

    EXPECT_EQ(game().send(WireClient::leagueStats("Stranger")).status(), 0);
    EXPECT_EQ(game().send(WireClient::createNewLeague("Stranger", MID)).status(), 0);
}

TEST_P(Services, ACompletedSurveyCreditsItsDeviceOnce) {
    GameServer& s = start();
    const Reply asked = survey().send(WireClient::surveyUrl("org.marrowby", "dev-A"));
    ASSERT_EQ(asked.status(), OK);
    const std::string url = asked.message().readString();
    const std::string prefix = s.surveyUrl() + "/survey/";
    // Fatal on purpose: the token below is cut off at the prefix's length, which makes sense only
    // if the address really begins with it.
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    const std::string token = url.substr(prefix.size());
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{32}"))) << token;
    EXPECT_EQ(survey().send(WireClient::surveyUrl("org.marrowby", "dev-A")).message().readString(),
              url)
        << "the open survey is handed out again";
    EXPECT_NE(survey().send(WireClient::surveyUrl("org.marrowby", "dev-B")).message().readString(),
              url);

    // Asking for owed chips also pays them out: the call that returns 5000 clears the balance.
    // Each call therefore changes what the next one sees, and dev-B is asked before dev-A to show
    // that the credit went to the right device.
    auto owed = [&](const std::string& device) {
        const Reply r = survey().send(WireClient::owedChips("org.marrowby", device));
        EXPECT_EQ(r.status(), OK);
        return r.message().read4Bytes();
    };
    const std::string target = "/survey/" + token;
    EXPECT_NE(httpRequest(s.surveyPagePort(), "GET", target).find("<form"), std::string::npos);
    EXPECT_EQ(owed("dev-A"), 0);
    const std::string done =
        httpRequest(s.surveyPagePort(), "POST", target, "enjoy=5&wish=more+tables");
    EXPECT_TRUE(done.starts_with("HTTP/1.1 200")) << done;
    EXPECT_EQ(owed("dev-B"), 0);
    EXPECT_EQ(owed("dev-A"), 5000);
    EXPECT_EQ(owed("dev-A"), 0) << "paid once, then cleared";
    // The reply is ignored here; what counts is that a second form neither pays again nor, as the
    // query below shows, replaces the first answers.
    httpRequest(s.surveyPagePort(), "POST", target, "enjoy=1");
    EXPECT_EQ(owed("dev-A"), 0) << "a survey pays once";
    const auto stored =
        peek().query("SELECT answers FROM surveys WHERE token = $1", {Database::Value{token}});
    ASSERT_EQ(stored.size(), 1u);
    // The form body is stored decoded, one field to a line: the & becomes a line break and the + a
    // space.
    EXPECT_EQ(Database::text(stored[0][0]), "enjoy=5\nwish=more tables");

    EXPECT_TRUE(httpRequest(s.surveyPagePort(), "GET", "/survey/" + std::string(32, 'a'))
                    .starts_with("HTTP/1.1 404"));
    EXPECT_TRUE(httpRequest(s.surveyPagePort(), "GET", "/etc/passwd").starts_with("HTTP/1.1 404"));
    // A survey lapses when the game stops asking for its chips.
    const std::string other = survey()
                                  .send(WireClient::surveyUrl("org.marrowby", "dev-B"))
                                  .message()
                                  .readString()
                                  .substr(s.surveyUrl().size());
    // Two days on the fixture's clock. The lapsed survey answers 410, gone, and not the 404 that
    // an unknown token gets above.
    now += 2 * 24 * 3600;
    EXPECT_TRUE(httpRequest(s.surveyPagePort(), "GET", other).starts_with("HTTP/1.1 410"));
}

TEST_P(Services, WithSurveysOffNoSurveyIsOffered) {
    ServerConfig c = config();
    c.surveysEnabled = false;
    GameServer& s = start(c);
    // Port 0 shows that the page's listener is not open, while the survey service itself still
    // answers with success.
    EXPECT_EQ(s.surveyPagePort(), 0);
    const Reply r = survey().send(WireClient::surveyUrl("org.marrowby", "dev-A"));
    ASSERT_EQ(r.status(), OK);
    EXPECT_EQ(r.message().readString(), "");
}

TEST_P(Services, DevicesAndAnswersAreKept) {
    start();
    EXPECT_EQ(game().send(WireClient::deviceSeen("dev-1", "", "")).status(), OK);
    now += 60;
    // The same device reports again, so its row is updated and not doubled; the changed clock
    // shows that last_seen moves as well.
    EXPECT_EQ(game().send(WireClient::deviceSeen("dev-1", "Erin", "tok")).status(), OK);
    const auto devices = peek().query("SELECT username, push_token, last_seen FROM devices");
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(Database::text(devices[0][0]), "Erin");
    EXPECT_EQ(Database::text(devices[0][1]), "tok");
    EXPECT_EQ(Database::integer(devices[0][2]), now.load());

    // The length is given because a plain literal would end at the zero byte: 5 letters, the zero
    // and 4 letters make 10.
    EXPECT_EQ(game().send(WireClient::submitAnswer(std::string("poker\0face", 10))).status(), OK);
    const auto answers = peek().query("SELECT answer, source FROM answers");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Database::text(answers[0][0]), "pokerface") << "control characters are dropped";
    EXPECT_EQ(Database::text(answers[0][1]), "127.0.0.1");
}

TEST_P(Services, RequestsThatCannotBeReadAreAnsweredWithAnError) {
    start();
    auto bytes = [](std::initializer_list<int> b) {
        std::vector<uint8_t> v;
        for (int x : b) v.push_back(static_cast<uint8_t>(x));
        return v;
    };
    // Puts a truthful length in front of the body, so the frame is accepted as complete and the
    // error has to come from reading the message inside it.
    auto frameOf = [](std::vector<uint8_t> body) {
        const auto n = static_cast<uint32_t>(body.size());
        std::vector<uint8_t> f(4 + body.size());
        for (int i = 0; i < 4; ++i) f[i] = static_cast<uint8_t>(n >> (24 - 8 * i));
        std::copy(body.begin(), body.end(), f.begin() + 4);
        return f;
    };
    struct Case {
        const char* what;
        int port; // 0 game, 1 survey
        std::vector<uint8_t> body;
    };
    // An opcode takes two bytes and a string's length three, so 0, 2, 0, 0, 1, 'd' is opcode 2
    // with the string "d" and nothing after it. The points block has a four-byte length, here
    // announcing far more than the single byte that follows.
    const Case cases[] = {
        {"an empty message", 0, {}},
        {"half an opcode", 0, bytes({0})},
        {"an unknown opcode", 0, bytes({0, 9})},
        {"a user without its name", 0, bytes({0, 2, 0, 0, 1, 'd'})},
        {"a string longer than the message", 0, bytes({0, 4, 0xff, 0xff, 0xff, 'a', 'b'})},
        {"a points block longer than the message", 0, bytes({0, 3, 0x7f, 0xff, 0xff, 0xff, 1})},
        {"an unknown survey opcode", 1, bytes({0, 0})},
        {"a survey request without its device", 1, bytes({0, 5, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        const WireClient to = c.port == 0 ? game() : survey();
        EXPECT_EQ(to.sendRaw(frameOf(c.body)).status(), 0) << c.what;
    }
    // A normal request after the whole series shows that none of the bad ones stopped the service.
    EXPECT_EQ(game().send(WireClient::createUser("d", "StillServing")).status(), OK);
}

INSTANTIATE_TEST_SUITE_P(On, Services, BACKENDS, backendName);

} // namespace
} // namespace marrowby::test
