// A client of the server's wire for tests: one request per connection, written as the game
// writes it (or broken on purpose), and the answer read whole. Every wait is bounded, so a
// server that hangs fails the test instead of hanging it.
#pragma once

#include "foundation/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marrowby::test {

// What came back on one connection.
struct Reply {
    bool connected = false;
    std::vector<uint8_t> bytes; // everything read until the server closed (or the wait ran out)
    bool closedByServer = false;
    // The frame's body when bytes hold a whole frame with the transport status, else none.
    std::optional<std::vector<uint8_t>> body() const;
    // The service status (the body's first byte), or -1 without a body.
    int status() const;
    // The body as a Message positioned after the status byte.
    Message message() const;
};

class WireClient {
public:
    explicit WireClient(int port, std::string host = "127.0.0.1")
        : port_(port), host_(std::move(host)) {}

    // Sends one frame (4-byte length, then request's bytes) and reads the answer.
    Reply send(const Message& request) const;
    // Sends exactly these bytes (a frame or anything else) and reads until the server closes.
    Reply sendRaw(const std::vector<uint8_t>& bytes, bool closeAfterWriting = false) const;
    // An open connection, for tests that hold it or dribble bytes (-1 when it fails).
    int open() const;
    // Reads from fd until the server closes it, waiting at most waitMs in all.
    static Reply readAll(int fd, int waitMs);

    // Requests as the game builds them.
    static Message createUser(const std::string& device, const std::string& name);
    static Message leagueStats(const std::string& name);
    static Message createNewLeague(const std::string& name, const std::string& league);
    static Message points(const std::string& name, int points, int lastDay, int64_t key);
    static Message deviceSeen(const std::string& device, const std::string& name,
                              const std::string& token);
    static Message submitAnswer(const std::string& answer);
    static Message generateNames();
    static Message surveyUrl(const std::string& app, const std::string& device);
    static Message owedChips(const std::string& app, const std::string& device);

private:
    int port_;
    std::string host_;
};

// A standings record as the game reads it.
struct Standings {
    struct Member {
        int64_t id = 0;
        std::string name;
        int points = 0;
    };
    std::string league;
    int secondsRemaining = 0;
    int baseline = 0;
    std::vector<Member> members;
    bool frozen = false;
    // Reads the byte block of a LEAGUE_STATS answer (after the status byte); throws on a
    // record that does not read to its end exactly.
    static Standings read(Message& answer);
    int pointsOf(const std::string& name) const;
};

// A plain HTTP/1.1 request to the survey page; the whole response text.
std::string httpRequest(int port, const std::string& method, const std::string& target,
                        const std::string& body = "");

} // namespace marrowby::test
