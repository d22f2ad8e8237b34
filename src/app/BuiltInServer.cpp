#include "app/BuiltInServer.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "server/GameServer.h"

#include <string>

namespace marrowby {

std::unique_ptr<GameServer> BuiltInServer::StartIfWanted(Settings& settings,
                                                         const std::filesystem::path& dataFolder,
                                                         const std::filesystem::path& assets) {
    if (settings.serversNamed) {
        Log::line("BUILT-IN SERVER: NOT STARTED (THE SETTINGS NAME SERVERS)");
        return nullptr;
    }
    ServerConfig config;
    config.bindAddress = "127.0.0.1";
    // Free ports: nothing outside the game needs to find them, and a second copy of the game
    // on another data folder must not collide with this one.
    config.gamePort = 0;
    config.surveyPort = 0;
    config.surveyPagePort = 0;
    config.database = "sqlite:" + (dataFolder / DATABASE_FILE).string();
    config.daedalusKey = settings.daedalusKey;
    if (settings.builtInLeagueSeconds > 0) config.leagueSeconds = settings.builtInLeagueSeconds;
    // A league of one person would be empty: computer members fill it and play.
    config.computerPlayers = settings.builtInComputerPlayers != 0 && !assets.empty();
    config.assetsFolder = assets.string();
    config.computerHandSeconds = settings.builtInComputerHandSeconds;
    std::string error;
    std::unique_ptr<GameServer> server = GameServer::start(config, error);
    if (!server) {
        Log::line("BUILT-IN SERVER: NOT STARTED (" + error + ")");
        return nullptr;
    }
    settings.servers = {"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"};
    settings.gamePort = server->gamePort();
    settings.surveyPort = server->surveyPort();
    Log::line("BUILT-IN SERVER: GAME PORT " + std::to_string(server->gamePort()) +
              ", SURVEY PORT " + std::to_string(server->surveyPort()) + ", DATA " +
              config.database);
    return server;
}

} // namespace marrowby
