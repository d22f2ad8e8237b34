// A server started in this process for a test, on free ports, on SQLite in a temporary
// folder or on a database of the test's own PostgreSQL cluster (the test's parameter), with a
// clock the test moves by hand. Tests that run on both backends are TEST_P of a fixture
// derived from BackendTest and instantiated with BACKENDS.
#pragma once

#include "PgCluster.h"
#include "TempDir.h"
#include "WireClient.h"
#include "server/Database.h"
#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace marrowby::test {

class BackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            url = "sqlite:" + dir.path() + "/server.sqlite";
        } else {
            PgCluster* cluster = PgCluster::shared();
            if (!cluster) GTEST_SKIP() << "PostgreSQL cannot start here: " << PgCluster::why();
            url = cluster->newDatabase();
        }
    }

    // A config for this test's database, every port free, the test's clock.
    ServerConfig config() {
        ServerConfig c;
        c.gamePort = c.surveyPort = c.surveyPagePort = 0;
        c.database = url;
        c.workers = 2;
        c.pointsReportsPerMinute = 0;
        c.clock = [this] { return now.load(); };
        return c;
    }

    GameServer& start(const ServerConfig& c) {
        std::string error;
        server = GameServer::start(c, error);
        if (!server) throw std::runtime_error("the server did not start: " + error);
        return *server;
    }
    GameServer& start() { return start(config()); }

    WireClient game() const { return WireClient(server->gamePort()); }
    WireClient survey() const { return WireClient(server->surveyPort()); }

    // A connection of the test's own to the server's database, to look at what is stored.
    Database& peek() {
        if (!db) db = Database::open(url);
        return *db;
    }
    int64_t storedPoints(const std::string& nameKey) {
        const auto rows = peek().query("SELECT points FROM users WHERE name_key = $1",
                                       {Database::Value{nameKey}});
        return rows.empty() ? -1 : Database::integer(rows[0][0]);
    }

    TempDir dir;
    std::string url;
    std::atomic<int64_t> now{1'800'000'000};
    std::unique_ptr<GameServer> server;
    std::unique_ptr<Database> db;
};

inline const auto BACKENDS = ::testing::Values(std::string("sqlite"), std::string("postgresql"));

inline std::string backendName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

} // namespace marrowby::test
