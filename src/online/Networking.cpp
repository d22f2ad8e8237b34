/*
 * Builds the game server's small requests, sends them and handles their answers. Each request
 * first makes sure the settings have been taken in, then writes its opcode and fields in a fixed
 * order and hands the message over with one callback for an answer and one for a failure. Sign-up
 * is the path with visible results: CreateUser sends the stored name, and CreateUser0 saves it
 * only once the server has accepted it. The user name is shared static state read when a message
 * is built, so it has to be stored before the call.
 */
#include "online/Networking.h"

#include "engine/PlayerStats.h"
#include "engine/PointsReporter.h"
#include "foundation/Daedalus.h"
#include "foundation/Util.h"
#include "online/NetworkRequest.h"
#include "online/NetworkTools.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"
#include "ui/Iris.h"

#include <stdexcept>

namespace marrowby {

int64_t Networking::DAEDALUS_KEY = protocol::DEFAULT_DAEDALUS_KEY;
std::string Networking::username;
std::string Networking::pushToken;
Ref<WaitIndicator> Networking::signupWaitIndicator;
std::function<void()> Networking::onSignedUp;

namespace {

bool g_configured = false;

// Puts the shared statics back to their starting values, g_configured included, so that the next
// request takes the key from the settings again instead of keeping the default.
[[maybe_unused]] const bool kReset = Statics::add([] {
    Networking::DAEDALUS_KEY = protocol::DEFAULT_DAEDALUS_KEY;
    Networking::username.clear();
    Networking::pushToken.clear();
    Networking::signupWaitIndicator = {};
    Networking::onSignedUp = nullptr;
    g_configured = false;
});

void ensureConfigured() {
    if (!g_configured) Networking::Configure(Engine::current().settings());
}

Message request(int opcode) {
    Message m;
    m.write2Bytes(opcode);
    return m;
}

void send(Message m, MessageCallback onResult, ErrorCallback onError) {
    NetworkRequest::SendMessage(std::move(onResult), std::move(onError), std::move(m),
                                Networking::MARROWBY_POKER_VORN_PORT);
}

// Both outcomes of CreateUser come through here, so the waiter it added is removed whether an
// answer or a failure arrives. An empty Ref means there is nothing to release.
void removeSignupWaiter() {
    if (WaitIndicator* w = Networking::signupWaitIndicator.get()) w->RemoveWaiter();
}

// Hands the statistics' reports to the request; the stored name stands in for one the league
// screen has not loaded yet in this run.
class ServerPointsReporter final : public PointsReporter {
public:
    void UpdateUserPoints(std::string_view name, int points, int pointsInLast24Hours) override {
        // A name already stored wins over the one passed in, because UpdateUserPoints reports
        // username and not this argument.
        if (Networking::username.empty()) Networking::username = std::string(name);
        Networking::UpdateUserPoints(points, pointsInLast24Hours);
    }
};

ServerPointsReporter g_reporter;

} // namespace

void Networking::Configure(const Settings& settings) {
    // The key is replaced on each call, while the servers are set up only if NetworkTools has not
    // been configured yet.
    DAEDALUS_KEY = settings.daedalusKey;
    if (!NetworkTools::configured()) NetworkTools::Configure(settings);
    g_configured = true;
}

// ==== requests ===================================================================

void Networking::SendDeviceSeen() {
    ensureConfigured();
    Message m = request(DEVICE_SEEN);
    // The field order is part of the message: device ID, user name, push token. The last two are
    // written even when empty, so the message has the same fields before sign-up.
    m.writeString(Util::ReturnDeviceID());
    m.writeString(username);
    m.writeString(pushToken);
    send(std::move(m), SendDeviceSeen0, IgnoredNetworkError);
}

void Networking::SendDeviceSeen0(Message& response) {
    if (ReadStatus(response) != SUCCESS) Log::line("SILENT NETWORKING ERROR OCCURRED");
}

void Networking::CreateUser() {
    ensureConfigured();
    // The waiter is added before sending, so an answer or failure that arrives at once still finds
    // it to remove.
    if (WaitIndicator* w = signupWaitIndicator.get()) w->AddWaiter();
    Message m = request(CREATE_USER);
    m.writeString(Util::ReturnDeviceID());
    m.writeString(username);
    send(std::move(m), CreateUser0, [] {
        removeSignupWaiter();
        NetworkError();
    });
}

void Networking::CreateUser0(Message& response) {
    const int status = ReadStatus(response);
    // Released before the status is judged, so a refusal or an empty answer cannot leave the
    // indicator waiting.
    removeSignupWaiter();
    if (status == SPECIAL_ERROR) {
        Iris::ShowMessageWithoutTitle(NAME_TAKEN_MESSAGE);
    } else if (status != SUCCESS) {
        NetworkError();
    } else {
        Prefs& prefs = Engine::current().prefs();
        // The name is saved before onSignedUp runs, so the callback can already rely on the
        // preference. A taken name or another failure leaves the preference untouched.
        prefs.SetString(PlayerStats::USERNAME, username);
        prefs.Save();
        if (onSignedUp) onSignedUp();
    }
}

std::vector<uint8_t> Networking::PointsReport(std::string_view name, int points,
                                              int pointsInLast24Hours) {
    Message report;
    report.writeString(name);
    report.write4Bytes(points);
    report.write4Bytes(pointsInLast24Hours);
    return report.returnBytes();
}

void Networking::UpdateUserPoints(int points, int pointsInLast24Hours) {
    ensureConfigured();
    // Only the report is sealed, in place; the opcode is written in front of it afterwards and
    // stays outside the seal.
    std::vector<uint8_t> sealed = PointsReport(username, points, pointsInLast24Hours);
    try {
        Daedalus::encrypt(sealed, DAEDALUS_KEY);
    } catch (const std::invalid_argument& e) {
        // Unsealed, the report would reach the server as garbage; the next change tries again.
        Log::line(std::string("POINTS NOT SENT: ") + e.what());
        return;
    }
    Message m = request(UPDATE_USER_POINTS);
    m.writeBytes(sealed);
    send(std::move(m), IgnoredNetworkResult, IgnoredNetworkError);
}

void Networking::SubmitAnswer(std::string_view answer) {
    ensureConfigured();
    Message m = request(SUBMIT_ANSWER);
    m.writeString(answer);
    send(std::move(m), IgnoredNetworkResult, IgnoredNetworkError);
}

// ==== answers ====================================================================

int Networking::ReadStatus(Message& response) {
    try {
        // Reading uses up the status byte, so call this once per response and before reading
        // anything else.
        return response.readByte();
    } catch (const MessageError&) {
        return -1;
    }
}

bool Networking::CheckForServerError(Message& response) {
    // The status byte is gone after this, so on false the caller goes straight on to the answer's
    // own fields.
    if (ReadStatus(response) == SUCCESS) return false;
    Iris::ShowMessageWithoutTitle(SERVER_ERROR_MESSAGE);
    return true;
}

void Networking::NetworkError() {
    Iris::ShowMessageWithoutTitle(NETWORK_ERROR_MESSAGE);
}

void Networking::IgnoredNetworkError() {
    Log::line("IGNORED NETWORK ERROR");
}

void Networking::IgnoredNetworkResult(Message& response) {
    // The status is read and dropped, so a refused report or answer shows nothing to the player.
    ReadStatus(response);
}

void Networking::InstallPointsReporter() {
    PointsReporter::Install(&g_reporter);
}

} // namespace marrowby
