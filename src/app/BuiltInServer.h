// The game's own game and survey server, started inside the game when its settings name no
// servers of their own, so a fresh install has leagues and surveys with nothing else to run.
// It listens on 127.0.0.1 only, on ports free at the time, keeps its data in a SQLite file in
// the data folder, and answers on threads of its own; the settings the engine runs on are
// pointed at it before the engine starts. Dropping the handle stops it (after the engine has
// joined its request workers). With the assets folder (the opponents' networks) it fills each
// league with computer members and plays their hands, so a league is alive on one machine; the
// settings set their pace, switch them off, and shorten the leagues.
#pragma once

#include <filesystem>
#include <memory>

namespace marrowby {

class GameServer;
struct Settings;

class BuiltInServer {
public:
    static constexpr const char* DATABASE_FILE = "server.sqlite";

    // Starts the server and points settings at it, unless settings already name servers. None
    // (and a log line saying why) when it is not wanted or cannot start; the game then plays
    // on with requests that fail as they would with no server reachable.
    static std::unique_ptr<GameServer> StartIfWanted(Settings& settings,
                                                     const std::filesystem::path& dataFolder,
                                                     const std::filesystem::path& assets = {});
};

} // namespace marrowby
