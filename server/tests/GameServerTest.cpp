// Starting the server: what it refuses to start on says why, and leaves the data as it was.
#include "support/ServerFixture.h"

#include <fstream>

namespace marrowby::test {
namespace {

// Starts servers that must not come up and checks that start returns null with a message naming
// the cause. One test needs a running server to hold the port, then drops it and raises the stored
// schema version; the other works on files in its own temporary directory.
class Start : public BackendTest {};

TEST_P(Start, APortInUseOrADatabaseFromANewerServerIsRefusedWithTheReason) {
    GameServer& first = start();
    ServerConfig taken = config();
    taken.gamePort = first.gamePort();
    std::string error;
    EXPECT_EQ(GameServer::start(taken, error), nullptr);
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(first.gamePort())),
              std::string::npos)
        << error;
    // The running server goes first, so it holds neither the port nor the database when the
    // version is raised.
    server.reset();

    peek().execute("INSERT INTO schema_version (version) VALUES (99)");
    error.clear();
    EXPECT_EQ(GameServer::start(config(), error), nullptr);
    EXPECT_NE(error.find("schema version 99, newer than this server's"), std::string::npos)
        << error;
}

INSTANTIATE_TEST_SUITE_P(On, Start, BACKENDS, backendName);

TEST(GameServer, RefusesAFileThatIsNoDatabaseAndLeavesItAlone) {
    TempDir dir;
    const std::string path = dir.path() + "/notes.sqlite";
    const std::string text(4096, 'n');
    // The unnamed stream closes at the end of this statement, so all 4096 bytes are written before
    // the server opens the file.
    std::ofstream(path) << text;
    ServerConfig c;
    c.gamePort = c.surveyPort = c.surveyPagePort = 0;
    c.database = "sqlite:" + path;
    std::string error;
    EXPECT_EQ(GameServer::start(c, error), nullptr);
    EXPECT_NE(error.find("not a database"), std::string::npos) << error;
    std::ifstream in(path);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, text);

    c.database = "mysql://elsewhere";
    EXPECT_EQ(GameServer::start(c, error), nullptr);
    EXPECT_NE(error.find("unknown database address"), std::string::npos) << error;
    // The database address is now a usable one, which leaves the bind address as the only thing to
    // refuse.
    c.database = "sqlite:" + dir.path() + "/fine.sqlite";
    c.bindAddress = "localhost";
    EXPECT_EQ(GameServer::start(c, error), nullptr);
    EXPECT_NE(error.find("not an IPv4 address"), std::string::npos) << error;
}

} // namespace
} // namespace marrowby::test
