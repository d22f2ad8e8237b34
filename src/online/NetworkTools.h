// The choice of game server, shared by every request of the run. A server that answers stays
// the choice (sticky) until an attempt on it fails; a failed one is marked bad and the next
// choice is a random draw among the servers not marked. When all five are marked, the marks
// are cleared and the draw is among all five again.
//
// Both operations run under one lock, the draw included: workers call them as well as the main
// thread. The draw comes from a generator of the server choice's own, seeded from the game's
// shared stream on the main thread, so no worker ever touches the stream the table draws from.
// The state lives for the whole run (a fresh test engine puts it back to the start).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace marrowby {

struct Settings;

class NetworkTools {
public:
    static constexpr int SERVER_COUNT = 5;

    // The server to use: the sticky one, or a fresh draw among those not marked bad.
    static std::string returnRandomServer();
    // Marks the server with this address as failed (the last entry with it, when several
    // have the same address); the sticky choice ends if it was this one. An address not in
    // the list changes nothing.
    static void markServerAsBad(std::string_view ip);

    // ---- setup (main thread) -------------------------------------------------------------

    // Takes the servers and the service ports from the settings, clears the marks and the
    // choice, and seeds the draw from the shared stream.
    static void Configure(const Settings& settings);
    // The same with servers and ports given (the game's own built-in server).
    static void Configure(const std::array<std::string, SERVER_COUNT>& servers, int gamePort,
                          int surveyPort);
    // Whether Configure has run since the run (or the test engine) started.
    static bool configured();
    // The port to connect to for a service's well-known port (the game or the survey
    // service); any other port is used as it is.
    static int portFor(int servicePort);

    // ---- state, for the log and for tests ------------------------------------------------

    static std::array<std::string, SERVER_COUNT> servers();
    static int lastServerIndexUsed();
    static std::array<bool, SERVER_COUNT> badServers();
};

} // namespace marrowby
