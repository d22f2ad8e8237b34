// A league screen against the real game server on loopback: the server runs on free ports
// with its SQLite file in a folder of the fixture's own and a clock the test moves; the game
// is a headless engine on the real sockets with the game's own scenes. The league and its
// members are put straight into the server's database, so each case sets up the standings
// it needs. restart() is the app closed and opened again: a new engine on the preferences as
// they were last saved, talking to the same server.
#pragma once

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "engine/PlayerStats.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/headless/Harness.h"
#include "platform/net/PosixNetwork.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/tests/support/TempDir.h"
#include "shell/LeagueRanking.h"
#include "shell/SceneStack.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace marrowby::testing {

class LeagueFixture {
public:
    static constexpr int64_t SERVER_START = 1'800'000'000;
    static constexpr int LEAGUE_SECONDS = 3600;
    static constexpr const char* HERO = "Hero";

    LeagueFixture() {
        startServer(0);
        newGame({});
    }
    ~LeagueFixture() {
        h.reset(); // joins the request workers before the server goes
        server.reset();
    }

    // ---- the server ----------------------------------------------------------------------

    void startServer(int port) {
        ServerConfig c;
        c.gamePort = port;
        c.surveyPort = 0;
        c.surveysEnabled = false;
        c.database = "sqlite:" + folder.path() + "/server.sqlite";
        c.leagueSeconds = LEAGUE_SECONDS;
        c.workers = 2;
        c.clock = [this] { return serverNow.load(); };
        std::string error;
        server = GameServer::start(c, error);
        if (!server) throw std::runtime_error("server did not start: " + error);
        gamePort = server->gamePort();
    }
    void stopServer() { server.reset(); }

    std::unique_ptr<Database> db() {
        return Database::open("sqlite:" + folder.path() + "/server.sqlite");
    }

    // A user on the server (its points and baseline 0 unless given); its id.
    int64_t addUser(const std::string& name, int64_t points = 0) {
        auto d = db();
        std::string key = name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const auto rows =
            d->query("INSERT INTO users (name, name_key, device_id, points, points_24h, allowance, "
                     "allowance_at, created_at) VALUES ($1, $2, $3, $4, 0, 0, $5, $5) RETURNING id",
                     {Database::Value{name}, Database::Value{key}, Database::Value{"device-" + key},
                      Database::Value{points}, Database::Value{serverNow.load()}});
        return Database::integer(rows.at(0).at(0));
    }

    // A league of the level, running from now, with the hero and the members (name, league
    // points); its id.
    int64_t makeLeague(int level, const std::vector<std::pair<std::string, int>>& members) {
        auto d = db();
        const int64_t t = serverNow.load();
        const auto made =
            d->query("INSERT INTO leagues (level, starts_at, ends_at, members) VALUES "
                     "($1, $2, $3, $4) RETURNING id",
                     {Database::Value{int64_t{level}}, Database::Value{t},
                      Database::Value{t + LEAGUE_SECONDS},
                      Database::Value{static_cast<int64_t>(members.size() + 1)}});
        const int64_t league = Database::integer(made.at(0).at(0));
        auto join = [&](int64_t user) {
            d->execute("INSERT INTO memberships (league_id, user_id, baseline, joined_at) VALUES "
                       "($1, $2, 0, $3)",
                       {Database::Value{league}, Database::Value{user}, Database::Value{t}});
            d->execute("UPDATE users SET league_id = $1 WHERE id = $2",
                       {Database::Value{league}, Database::Value{user}});
        };
        join(addUser(HERO));
        for (const auto& [name, points] : members) join(addUser(name, points));
        return league;
    }

    // ---- the game --------------------------------------------------------------------------

    // A game on a store holding values (a first start when empty, else a restart).
    void newGame(const std::map<std::string, MemoryPrefs::Value, std::less<>>& values) {
        h.reset();
        Harness::Options o;
        o.network = &network;
        h = std::make_unique<Harness>(o);
        Settings& s = h->settings();
        s.servers = {"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"};
        s.gamePort = gamePort;
        s.connectTimeoutMs = 2000;
        s.readTimeoutMs = 2000;
        for (const auto& [k, v] : values) {
            if (const auto* i = std::get_if<int32_t>(&v))
                h->prefs().SetInt(k, *i);
            else
                h->prefs().SetString(k, std::get<std::string>(v));
        }
        h->prefs().Save();
        h->prefs().setSaveListener([this](const MemoryPrefs& p) { saved.push_back(p.values()); });
        InstallLayerHooks();
        RegisterScenes(h->engine().scenes());
    }

    // A signed-up user who has seen the introduction, with these lifetime points.
    void signedUp(int userPoints) {
        h->prefs().SetString(PlayerStats::USERNAME, HERO);
        h->prefs().SetInt(PlayerStats::USER_POINTS, userPoints);
        h->prefs().Save();
        Util::VariableSeenFirstTime(LeagueRanking::LEAGUE_INTRO);
    }

    // The app closed right after its last save and opened again.
    void restart() {
        const auto last = saved.empty() ? h->prefs().values() : saved.back();
        newGame(last);
    }

    void openRankings() {
        SceneStack::PushScene("Rankings");
        h->runFrames(2);
    }

    // Frames until pred holds (every request answered in between), bounded.
    bool pump(const std::function<bool()>& pred) {
        for (int frames = 0; frames < 3'000'000; ++frames) {
            if (pred()) return true;
            h->runFrames(1);
            std::this_thread::yield();
        }
        return false;
    }
    bool settle() {
        h->runFrames(1); // a request due on this frame starts
        const bool ok = pump([&] { return network.runningWorkers() == 0; });
        h->runFrames(2);
        return ok;
    }

    // Both clocks, the game's and the server's, move on together.
    void advance(int seconds) {
        serverNow += seconds;
        h->clock().advanceSeconds(seconds);
    }

    LeagueRanking& ranking() { return *LeagueRanking::singleton; }

    test::TempDir folder;
    std::atomic<int64_t> serverNow{SERVER_START};
    PosixNetwork network; // outlives every engine below
    std::unique_ptr<GameServer> server;
    int gamePort = 0;
    std::unique_ptr<Harness> h;
    // The store as each save left it.
    std::vector<std::map<std::string, MemoryPrefs::Value, std::less<>>> saved;
};

} // namespace marrowby::testing
