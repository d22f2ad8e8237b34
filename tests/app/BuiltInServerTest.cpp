// The game's own server: with the default settings the game starts it and its requests reach
// it (a new user is created, the device is announced); settings that name servers start none.
#include "app/BuiltInServer.h"

#include "engine/PlayerStats.h"
#include "online/NetworkRequest.h"
#include "online/Networking.h"
#include "platform/headless/Harness.h"
#include "platform/net/PosixNetwork.h"
#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

namespace marrowby {
namespace {

// Runs frames until every request worker has ended and its outcome is delivered.
bool settle(Harness& h, Network& network) {
    for (int frames = 0; frames < 3'000'000; ++frames) {
        if (network.runningWorkers() == 0) {
            h.runFrames(1);
            return true;
        }
        h.runFrames(1);
        std::this_thread::yield();
    }
    return false;
}

TEST(BuiltInServer, AGameWithTheDefaultSettingsReachesItsOwnServer) {
    PosixNetwork network;
    std::unique_ptr<GameServer> server; // stopped after the engine below has joined its workers
    Harness::Options o;
    o.network = &network;
    Harness h(o);
    h.settings() = Settings::Defaults();
    server = BuiltInServer::StartIfWanted(h.settings(), h.dataFolder());
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(h.settings().servers[3], "127.0.0.1");
    EXPECT_EQ(h.settings().gamePort, server->gamePort());
    EXPECT_EQ(h.settings().surveyPort, server->surveyPort());
    EXPECT_TRUE(std::filesystem::exists(h.dataFolder() / BuiltInServer::DATABASE_FILE));

    Networking::username = "Newcomer";
    Networking::CreateUser();
    Networking::SendDeviceSeen();
    ASSERT_TRUE(settle(h, network));
    // Answered with success: the name is stored, and neither request met an error.
    EXPECT_EQ(h.prefs().GetString(PlayerStats::USERNAME), "Newcomer");
    EXPECT_FALSE(h.logged("ShowMessageWithoutTitle"));
    EXPECT_FALSE(h.logged("SILENT NETWORKING ERROR OCCURRED"));
    EXPECT_FALSE(h.logged("SEND MESSAGE EXCEPTION"));
}

// The settings shape the built-in server's leagues: their length, and whether computer members
// (who need the opponents' networks from the assets) fill them.
TEST(BuiltInServer, TheSettingsSetTheLeaguesLengthAndTheirComputerMembers) {
    struct Case {
        const char* settings;
        bool assets;
        bool computers;
        int leagueSeconds;
    } cases[] = {
        {"", true, true, 7 * 24 * 3600},
        {"builtin_server.league_seconds = 300\n", true, true, 300},
        {"builtin_server.computer_players = 0\n", true, false, 7 * 24 * 3600},
        {"", false, false, 7 * 24 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + (c.assets ? "with assets" : "without assets"));
        PosixNetwork network;
        std::unique_ptr<GameServer> server;
        Harness::Options o;
        o.network = &network;
        Harness h(o);
        h.settings() = Settings::Parse(c.settings);
        server = BuiltInServer::StartIfWanted(h.settings(), h.dataFolder(),
                                              c.assets ? MARROWBY_ASSETS_DIR : "");
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->hasComputerPlayers(), c.computers);

        Networking::username = "Newcomer";
        Networking::CreateUser();
        ASSERT_TRUE(settle(h, network));
        Message ask;
        ask.write2Bytes(Networking::LEAGUE_STATS);
        ask.writeString(std::string_view("Newcomer"));
        std::optional<Message> record;
        NetworkRequest::SendMessage(
            [&](Message& answer) {
                if (answer.readByte() == Networking::SUCCESS) record = Message(answer.readBytes());
            },
            nullptr, ask, Networking::MARROWBY_POKER_VORN_PORT);
        ASSERT_TRUE(settle(h, network));
        ASSERT_TRUE(record);
        record->readString();
        EXPECT_EQ(record->read4Bytes(), c.leagueSeconds);
        record->read4Bytes();
        EXPECT_EQ(record->read4Bytes(), c.computers ? 23 : 0) << "members beside the user";
    }
}

TEST(BuiltInServer, SettingsThatNameServersStartNone) {
    Harness h;
    Settings s = Settings::Parse("server.0 = 127.0.0.9\n");
    EXPECT_EQ(BuiltInServer::StartIfWanted(s, h.dataFolder()), nullptr);
    EXPECT_TRUE(h.logged("BUILT-IN SERVER: NOT STARTED (THE SETTINGS NAME SERVERS)"));
    EXPECT_EQ(s.servers[0], "127.0.0.9");
    EXPECT_FALSE(std::filesystem::exists(h.dataFolder() / BuiltInServer::DATABASE_FILE));
}

} // namespace
} // namespace marrowby
