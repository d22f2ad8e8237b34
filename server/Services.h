// What the server answers: the game service's requests (names, devices, users, points,
// leagues, answers), the survey service's (survey addresses, chips owed) and the survey page.
// One Services object per worker thread, each with its own database connection; every request
// is one transaction, and a request the server cannot read or refuses is answered with the
// error status and a line in the log, never taken on trust.
#pragma once

#include "server/Database.h"
#include "server/RateLimiter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace marrowby {

class Services {
public:
    struct Settings {
        int64_t leagueSeconds = 7 * 24 * 3600;
        int64_t daedalusKey = 0;
        bool surveysEnabled = true;
        std::string surveyUrl; // start of the survey addresses
        int surveyReward = 5000;
        int64_t maxPointsPerHour = 0;
        // Seconds since the epoch; tests set their own.
        std::function<int64_t()> clock;
        // Told when a league gains computer members; none when the server has none.
        class ComputerPlayers* computerPlayers = nullptr;
    };

    Services(std::unique_ptr<Database> db, Settings settings, RateLimiter& pointsLimiter);

    // The body of the answer to one request of the game service (status byte first).
    std::vector<uint8_t> game(std::span<const uint8_t> request, const std::string& peer);
    // The same for the survey service.
    std::vector<uint8_t> survey(std::span<const uint8_t> request, const std::string& peer);
    // A whole HTTP response for the survey page.
    std::vector<uint8_t> page(const std::string& method, const std::string& target,
                              const std::string& body, const std::string& peer);

    // Suggested user names that are free right now (at most count).
    std::vector<std::string> freeNames(int count);

    Database& database() { return *db_; }

    // How long a survey address stays good: as long as the game keeps asking for its chips.
    static constexpr int64_t SURVEY_SECONDS = 2 * 24 * 3600;

private:
    int64_t now() const;
    void deviceSeen(class Message& in, class Message& out);
    void createUser(Message& in, Message& out);
    void updateUserPoints(Message& in, Message& out, const std::string& peer);
    void leagueStats(Message& in, Message& out);
    void createNewLeague(Message& in, Message& out);
    void submitAnswer(Message& in, Message& out, const std::string& peer);
    void requestSurveyUrl(Message& in, Message& out);
    void checkForOwedChips(Message& in, Message& out);

    void joinLeague(int64_t userId, int64_t points, int level, int64_t now);
    // Computer members into the league a person just joined, until it has PLACES - 1.
    void fillWithComputers(int64_t leagueId, int64_t now);
    // After a request's transaction: tells the computer players of the members it added.
    void computersMayHaveJoined();
    void freezeIfOver(int64_t leagueId, int64_t now);
    std::string newToken();

    std::unique_ptr<Database> db_;
    Settings settings_;
    RateLimiter& pointsLimiter_;
    std::mt19937_64 random_;
    bool computersJoined_ = false;
};

} // namespace marrowby
