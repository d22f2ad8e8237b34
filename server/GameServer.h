// The game and survey server as a library: marrowby-server runs one, and the game starts one
// inside itself when its settings name no other servers. start() opens the database (creating
// or upgrading its tables), binds the listeners and returns a running server; stop() (or the
// destructor) closes the listeners, lets the requests being answered finish and joins every
// thread. All of it runs on threads of its own: the caller's thread is never used after start.
#pragma once

#include "server/ServerConfig.h"

#include <memory>
#include <string>

namespace marrowby {

class GameServer {
public:
    // A running server, or null with error saying why not (a port in use, a database that
    // cannot be opened or is newer than this program).
    static std::unique_ptr<GameServer> start(const ServerConfig& config, std::string& error);

    virtual ~GameServer() = default;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Stops listening and answering; waits for the requests in hand. Idempotent.
    virtual void stop() = 0;

    // The ports actually bound (the chosen ones where the config said 0); the page's is 0 when
    // surveys are off.
    virtual int gamePort() const = 0;
    virtual int surveyPort() const = 0;
    virtual int surveyPagePort() const = 0;
    // The start of the survey addresses handed to devices ("" when surveys are off).
    virtual std::string surveyUrl() const = 0;

    // Whether the server fills leagues with computer members and plays their hands.
    virtual bool hasComputerPlayers() const = 0;
    // Plays the computer members' hands that are due at the server's clock now, as its own
    // thread does about once a second; the number of hands played. Tests call it after moving
    // their clock (with computerTickMs 0), the benchmark to time one tick.
    virtual int playComputerHands() = 0;

protected:
    GameServer() = default;
};

} // namespace marrowby
