// marrowby-server as a program: it stops cleanly on SIGTERM, a kill -9 in the middle of a
// burst of writes loses nothing it had answered, and two servers on one PostgreSQL database
// serve the same users, points and leagues whichever of them answers.
#include "support/Processes.h"
#include "support/ServerFixture.h"

#include "foundation/ServiceProtocol.h"

#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace marrowby::test {
namespace {

// Runs the server executable as a child process and checks what survives when it stops, dies or
// shares its database. The fixture builds the command line, and each start within a test uses the
// same database address, which is what lets a second server be compared with the first. Clients
// talk to the ports that the processes report, while stored points are read through the fixture.
// The kill test records a write only after its answer has arrived, then looks for every recorded
// write in the database.
constexpr int OK = protocol::STATUS_SUCCESS;
constexpr int64_t KEY = protocol::DEFAULT_DAEDALUS_KEY;

class Process : public BackendTest {
protected:
    // Port 0 lets the system pick free ports, so several servers can run side by side; the tests
    // then ask the process for the real one. A failed start is recorded but the pointer is still
    // returned, since a fatal assertion cannot be used in a function that returns a value. Extra
    // arguments go after the fixed ones.
    std::unique_ptr<ServerProcess> run(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {MARROWBY_SERVER_EXE,
                                         "--db",
                                         url,
                                         "--game-port",
                                         "0",
                                         "--survey-port",
                                         "0",
                                         "--survey-page-port",
                                         "0",
                                         "--points-per-minute",
                                         "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto p = std::make_unique<ServerProcess>(args);
        if (!p->start()) ADD_FAILURE() << "marrowby-server did not start: " << p->problem();
        return p;
    }
};

TEST_P(Process, StopsCleanlyOnSigterm) {
    auto p = run();
    ASSERT_GT(p->gamePort(), 0);
    EXPECT_EQ(WireClient(p->gamePort()).send(WireClient::createUser("d", "Termed")).status(), OK);
    EXPECT_EQ(p->signalAndWait(SIGTERM), 0);
    EXPECT_NE(p->errors().find("STOPPING ON SIGTERM"), std::string::npos) << p->errors();
    EXPECT_NE(p->errors().find("STOPPED"), std::string::npos);
    // What it stored is there for the next server.
    EXPECT_EQ(storedPoints("termed"), 0);
}

TEST_P(Process, AKillInTheMiddleOfWritesLosesNothingAnswered) {
    auto p = run();
    const WireClient client(p->gamePort());
    struct Answered {
        std::string name;
        int points = 0;
    };
    // Guards both the list of answers and the count of running writers. The killed flag is atomic
    // because the writers read it without the lock.
    std::mutex lock;
    std::condition_variable progress;
    std::vector<Answered> answered;
    int running = 4;
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    auto note = [&](Answered a) {
        std::lock_guard<std::mutex> hold(lock);
        answered.push_back(std::move(a));
        progress.notify_all();
    };
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            // Each writer makes users and reports points until the server is gone.
            for (int i = 0; i < 400 && !killed; ++i) {
                const std::string name = "Burst" + std::to_string(t) + "n" + std::to_string(i);
                // Once the server is gone a request no longer comes back as OK, and the writer
                // leaves before noting it, so the list holds answered writes only.
                if (client.send(WireClient::createUser("dev" + name, name)).status() != OK) break;
                note({name, 0});
                if (client.send(WireClient::points(name, 100 + i, 0, KEY)).status() != OK) break;
                note({name, 100 + i});
            }
            std::lock_guard<std::mutex> hold(lock);
            // The count drops on every way out of the loop, so the wait below also ends if the
            // writers stop before 150 answers; the size check after the join then fails instead of
            // the test hanging.
            --running;
            progress.notify_all();
        });
    }
    // Kill it while the writers are busy.
    {
        std::unique_lock<std::mutex> hold(lock);
        progress.wait(hold, [&] { return answered.size() >= 150 || running == 0; });
    }
    killed = true;
    // 128 plus the signal number is the usual exit status for a process ended by a signal, here
    // 137.
    EXPECT_EQ(p->signalAndWait(SIGKILL), 128 + SIGKILL);
    // After the join nobody else touches the list, so it can be read without the lock.
    for (auto& w : writers) w.join();
    ASSERT_GE(answered.size(), 150u);
    for (const auto& a : answered) {
        std::string key = a.name;
        for (auto& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // At least, not exactly: a later write may have been stored too, with or without its
        // answer arriving. Burst2n7 is noted with 0 and then with 107, and a stored 107 satisfies
        // both entries.
        EXPECT_GE(storedPoints(key), a.points) << a.name << " was answered";
    }
    // And a new server starts on what is left.
    auto again = run();
    // A different device asks for a name that was answered before the kill and gets 1, taken, so
    // the new server knows the old user.
    EXPECT_EQ(WireClient(again->gamePort())
                  .send(WireClient::createUser("someone else", answered.front().name))
                  .status(),
              1);
}

INSTANTIATE_TEST_SUITE_P(On, Process, BACKENDS, backendName);

// A class of its own, so that these tests can be instantiated for PostgreSQL alone while still
// using run().
class TwoServers : public Process {};

TEST_P(TwoServers, OnOneDatabaseAgreeWhicheverAnswers) {
    auto a = run();
    auto b = run();
    const WireClient one(a->gamePort()), two(b->gamePort());
    const WireClient* servers[] = {&one, &two};
    std::vector<std::string> names;
    // The two servers swap roles with each name. One creates it; the other refuses it to a second
    // device and stores 10 * i points; the first must then see those points as the baseline when
    // the user joins a league.
    for (int i = 0; i < 12; ++i) {
        names.push_back("Shared" + std::to_string(i));
        ASSERT_EQ(servers[i % 2]
                      ->send(WireClient::createUser("dev" + names.back(), names.back()))
                      .status(),
                  OK);
        EXPECT_EQ(
            servers[(i + 1) % 2]->send(WireClient::createUser("thief", names.back())).status(), 1)
            << "a name made on one server is taken on the other";
        ASSERT_EQ(
            servers[(i + 1) % 2]->send(WireClient::points(names.back(), 10 * i, 0, KEY)).status(),
            OK);
        Message joined = servers[i % 2]->send(WireClient::leagueStats(names.back())).message();
        EXPECT_EQ(Standings::read(joined).baseline, 10 * i);
    }
    for (int i = 0; i < 12; ++i) {
        // Adds i + 1 points to what each user joined with: for i = 3 the total is 34 against a
        // baseline of 30, which the standings must show as 4.
        ASSERT_EQ(
            servers[i % 2]->send(WireClient::points(names[i], 10 * i + i + 1, 0, KEY)).status(),
            OK);
    }
    for (const auto& name : names) {
        Message x = one.send(WireClient::leagueStats(name)).message();
        Message y = two.send(WireClient::leagueStats(name)).message();
        const Standings sx = Standings::read(x), sy = Standings::read(y);
        EXPECT_EQ(sx.league, sy.league);
        EXPECT_EQ(sx.baseline, sy.baseline);
        ASSERT_EQ(sx.members.size(), 11u) << "all twelve in one league";
        ASSERT_EQ(sy.members.size(), 11u);
        for (size_t m = 0; m < sx.members.size(); ++m) {
            EXPECT_EQ(sx.members[m].name, sy.members[m].name);
            EXPECT_EQ(sx.members[m].points, sy.members[m].points);
            // "Shared" has six letters, so what follows them is the user's index: Shared7 gives 7
            // and should show 8 points.
            const int i = std::stoi(sx.members[m].name.substr(6));
            EXPECT_EQ(sx.members[m].points, i + 1) << "points since joining";
        }
    }
    // Racing for the same names through both servers: each name goes to exactly one device.
    std::atomic<int> won{0};
    std::vector<std::thread> racers;
    for (int s = 0; s < 2; ++s) {
        racers.emplace_back([&, s] {
            for (int i = 0; i < 20; ++i) {
                const std::string name = "Race" + std::to_string(i);
                if (servers[s]
                        ->send(WireClient::createUser("racer" + std::to_string(s), name))
                        .status() == OK) {
                    ++won;
                }
            }
        });
    }
    for (auto& r : racers) r.join();
    // Each device asks once for each of the 20 names. A name granted to both would push the count
    // above 20, and one refused to both would leave it short.
    EXPECT_EQ(won.load(), 20);
}

INSTANTIATE_TEST_SUITE_P(On, TwoServers, ::testing::Values(std::string("postgresql")), backendName);

} // namespace
} // namespace marrowby::test
