// Everything a running game server is told: where it listens, where it keeps its data, how
// long a league lasts, where the survey page lives, the key of the points report, and the
// limits it holds hostile or greedy clients to. Shared by marrowby-server's command line and
// the game, which starts the same server inside itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace marrowby {

struct ServerConfig {
    // Address the three listeners bind to (an IPv4 address in dotted form).
    std::string bindAddress = "127.0.0.1";
    // The game service and the survey service; 0 picks a free port (GameServer reports it).
    int gamePort = 20005;
    int surveyPort = 20004;

    // "sqlite:PATH" (one file, the default) or a libpq address "postgresql://..." for several
    // servers sharing one database.
    std::string database = "sqlite:marrowby-server.sqlite";

    // How long a league runs, from its creation.
    int64_t leagueSeconds = 7 * 24 * 3600;

    // The survey page: the port of its HTTP listener on bindAddress (0 = a free one), and the
    // address devices are sent to (its start, the per-device path is appended). An empty
    // surveyUrl means "http://" + bindAddress + ":" + the page's port. With surveysEnabled
    // off no page is served and devices are told that no survey is available.
    bool surveysEnabled = true;
    int surveyPagePort = 20080;
    std::string surveyUrl;
    // Chips a completed survey earns its device.
    int surveyReward = 5000;

    // Key of the sealed points report; must match the game's.
    int64_t daedalusKey = -1; // -1: the protocol's default key

    // ---- limits ----------------------------------------------------------------------------
    // Bytes a request may announce; a larger one is answered with an error and cut off.
    int maxRequestBytes = 64 * 1024;
    // Time a connection has to deliver its whole request.
    int requestDeadlineMs = 5000;
    // Open connections at once; past it the oldest connection still sending is dropped.
    int maxConnections = 2048;
    // Threads answering requests (each with its own database connection).
    int workers = 4;
    // Points reports accepted per source address per minute (a bucket of that size refilled
    // over a minute); 0 = no limit.
    int pointsReportsPerMinute = 120;
    // Growth of a user's points per hour; 0 = what the tables can pay (see PointsLimits.h).
    int64_t maxPointsPerHour = 0;

    // ---- computer members --------------------------------------------------------------
    // Fill every league a person joins with computer members (up to PLACES - 1 members in
    // all), whose hands the server plays with the game's opponents from assetsFolder (the
    // networks and the odds tables). Off unless asked for; the game's built-in server asks.
    bool computerPlayers = false;
    std::string assetsFolder;
    // A member's hand every this many seconds, on average.
    int computerHandSeconds = 40;
    // How often the server looks for hands that are due; 0 = never on its own (a test calls
    // GameServer::playComputerHands after moving its clock).
    int computerTickMs = 1000;

    // Seconds since the epoch, for the leagues and surveys; empty = the system clock. Tests
    // set their own so that a league can end without anyone waiting for it.
    std::function<int64_t()> clock;
};

} // namespace marrowby
