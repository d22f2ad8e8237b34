// The catalogue of requests to the game server, and the small requests no screen owns:
// announcing the device, creating the league user, reporting points, submitting an answer.
// Every request is a Message that starts with a 2-byte opcode, sent through
// NetworkRequest::SendMessage; every response body starts with a one-byte service status.
// The league, sign-up and survey screens build their own requests from the same constants.
// Everything here runs on the main thread; answers arrive through the carrier's delivery.
#pragma once

#include "components/WaitIndicator.h"
#include "foundation/Message.h"
#include "foundation/ServiceProtocol.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace marrowby {

struct Settings;

class Networking {
public:
    static constexpr int MARROWBY_POKER_VORN_PORT = protocol::GAME_PORT;

    // Service statuses.
    static constexpr int ERROR = protocol::STATUS_ERROR;
    static constexpr int SPECIAL_ERROR = protocol::STATUS_SPECIAL_ERROR;
    static constexpr int SUCCESS = protocol::STATUS_SUCCESS;

    // Opcodes of the game service.
    static constexpr int GENERATE_NAMES = protocol::GENERATE_NAMES;
    static constexpr int DEVICE_SEEN = protocol::DEVICE_SEEN;
    static constexpr int CREATE_USER = protocol::CREATE_USER;
    static constexpr int UPDATE_USER_POINTS = protocol::UPDATE_USER_POINTS;
    static constexpr int LEAGUE_STATS = protocol::LEAGUE_STATS;
    static constexpr int CREATE_NEW_LEAGUE = protocol::CREATE_NEW_LEAGUE;
    static constexpr int SUBMIT_ANSWER = protocol::SUBMIT_ANSWER;

    // Texts shown to the user.
    static constexpr const char* SERVER_ERROR_MESSAGE =
        "A server error occurred.  Please try again later.";
    static constexpr const char* NETWORK_ERROR_MESSAGE =
        "Unfortunately, a network error occurred.  Please try again later.";
    static constexpr const char* NAME_TAKEN_MESSAGE =
        "This username has already been taken.  Please try another.";

    // The key the points report is sealed with; the settings' value once a request has been
    // made in this run (Configure).
    static int64_t DAEDALUS_KEY;
    // The league user name of this device: empty until the league screen loads it from the
    // preference "USERNAME" or the sign-up screen has it accepted.
    static std::string username;
    // The push token announced with the device; this game has no push service.
    static std::string pushToken;

    // Set by the sign-up screen while it is open: the indicator that waits for CreateUser, and
    // what the league screen does once the user is signed up.
    static Ref<WaitIndicator> signupWaitIndicator;
    static std::function<void()> onSignedUp;

    // Takes the key and the servers from the settings. The requests below do it themselves on
    // the first request of a run.
    static void Configure(const Settings& settings);

    // ---- the requests ----------------------------------------------------------------------

    static void SendDeviceSeen();
    static void SendDeviceSeen0(Message& response);
    static void CreateUser();
    static void CreateUser0(Message& response);
    static void UpdateUserPoints(int points, int pointsInLast24Hours);
    static void SubmitAnswer(std::string_view answer);

    // The points report before sealing: the name, the lifetime points and the last 24 hours'.
    static std::vector<uint8_t> PointsReport(std::string_view name, int points,
                                             int pointsInLast24Hours);

    // ---- answers and failures --------------------------------------------------------------

    // The status byte of a response, or -1 when the body is empty (no status at all).
    static int ReadStatus(Message& response);
    // False when the status is SUCCESS; otherwise shows the server-error message, true.
    static bool CheckForServerError(Message& response);
    static void NetworkError();
    static void IgnoredNetworkError();
    static void IgnoredNetworkResult(Message& response);

    // Sends the statistics' points reports through UpdateUserPoints from now on.
    static void InstallPointsReporter();
};

} // namespace marrowby
