/*
 * Keeps one process-wide server choice behind a mutex and hands it to main-thread and worker
 * callers alike. Configure() fills it in; returnRandomServer() then draws a server and repeats it
 * until markServerAsBad() ends that choice. Each public function takes the lock itself and returns
 * copies, so none may call another while holding it.
 */
#include "online/NetworkTools.h"

#include "engine/CryptoUtil.h"
#include "foundation/ServiceProtocol.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"

#include <mutex>

namespace marrowby {

namespace {

struct Choice {
    std::array<std::string, NetworkTools::SERVER_COUNT> servers;
    int lastServerIndexUsed = -1;
    std::array<bool, NetworkTools::SERVER_COUNT> badServers{};
    int gamePort = protocol::GAME_PORT;
    int surveyPort = protocol::SURVEY_PORT;
    bool configured = false;
    CryptoUtil random;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::mutex& lock() {
    static std::mutex m;
    return m;
}

Choice& state() {
    static Choice c;
    return c;
}

// Registers the reset once, during static initialisation. The generator is left as it was, since
// Configure() replaces it.
[[maybe_unused]] const bool kReset = Statics::add([] {
    std::lock_guard guard(lock());
    Choice& c = state();
    c.servers = {};
    c.lastServerIndexUsed = -1;
    c.badServers = {};
    c.gamePort = protocol::GAME_PORT;
    c.surveyPort = protocol::SURVEY_PORT;
    c.configured = false;
});

} // namespace

std::string NetworkTools::returnRandomServer() {
    std::lock_guard guard(lock());
    Choice& c = state();
    if (c.lastServerIndexUsed != -1) return c.servers[c.lastServerIndexUsed];
    bool allBad = true;
    for (bool bad : c.badServers) allBad = allBad && bad;
    // Clearing the marks when all are set guarantees that the draw loop below can find a server
    // and end.
    if (allBad) c.badServers = {};
    int pos = 0;
    do {
        // A draw of exactly 1.0 would be one past the end.
        pos = static_cast<int>(c.random.random0() * SERVER_COUNT);
        // With five servers a draw of 0.5 gives 2, and a draw of 1.0 gives 5, which is pulled back
        // to 4.
        if (pos >= SERVER_COUNT) pos = SERVER_COUNT - 1;
    } while (c.badServers[pos]);
    c.lastServerIndexUsed = pos;
    return c.servers[pos];
}

void NetworkTools::markServerAsBad(std::string_view ip) {
    std::lock_guard guard(lock());
    Choice& c = state();
    int index = -1;
    for (int i = 0; i < SERVER_COUNT; ++i)
        if (c.servers[i] == ip) index = i;
    if (index == -1) return;
    // A late failure on a server that is no longer the choice still marks it, but leaves the
    // current choice alone.
    if (index == c.lastServerIndexUsed) c.lastServerIndexUsed = -1;
    c.badServers[index] = true;
}

void NetworkTools::Configure(const Settings& settings) {
    Configure(settings.servers, settings.gamePort, settings.surveyPort);
}

void NetworkTools::Configure(const std::array<std::string, SERVER_COUNT>& servers, int gamePort,
                             int surveyPort) {
    // Seeded here, on the main thread, where the shared stream may be drawn from.
    CryptoUtil seeded;
    // Scales the draw by 2 to the power 62, so a value from 0 to 1 fits a signed 64-bit seed.
    seeded.setSeed(static_cast<int64_t>(CryptoUtil::random() * 0x1p62));
    std::lock_guard guard(lock());
    Choice& c = state();
    c.servers = servers;
    c.lastServerIndexUsed = -1;
    c.badServers = {};
    c.gamePort = gamePort;
    c.surveyPort = surveyPort;
    c.random = seeded;
    c.configured = true;
}

bool NetworkTools::configured() {
    std::lock_guard guard(lock());
    return state().configured;
}

// Callers pass the protocol's fixed port as the service's name, and the configured port comes
// back; without this step a changed port setting would have no effect on connections.
int NetworkTools::portFor(int servicePort) {
    std::lock_guard guard(lock());
    const Choice& c = state();
    if (servicePort == protocol::GAME_PORT) return c.gamePort;
    if (servicePort == protocol::SURVEY_PORT) return c.surveyPort;
    return servicePort;
}

std::array<std::string, NetworkTools::SERVER_COUNT> NetworkTools::servers() {
    std::lock_guard guard(lock());
    return state().servers;
}

int NetworkTools::lastServerIndexUsed() {
    std::lock_guard guard(lock());
    return state().lastServerIndexUsed;
}

std::array<bool, NetworkTools::SERVER_COUNT> NetworkTools::badServers() {
    std::lock_guard guard(lock());
    return state().badServers;
}

} // namespace marrowby
