// The server under input nobody should send: frames and page requests in any pieces, lengths
// that lie, random and mangled messages, slow senders and floods of idle connections, while
// the clients that send a proper request at once keep being answered.
#include "support/ServerFixture.h"

#include "foundation/ServiceProtocol.h"
#include "server/FrameReader.h"
#include "server/RateLimiter.h"
#include "server/Schema.h"
#include "server/Services.h"
#include "support/LogCapture.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <thread>

namespace marrowby::test {
namespace {

// Feeds malformed, oversized, partial and excessive input to the server at three levels. The frame
// reader, page request reader and rate limiter are first driven directly, without sockets; then
// mangled messages go straight into the services; last, a running server is abused over loopback
// on each backend. The socket tests share one pattern: misbehave, then have a proper client create
// a fresh user to show that the server still answers. The random tests use fixed seeds rather than
// a new one for each run.
constexpr int OK = protocol::STATUS_SUCCESS;

// Builds the four-byte length prefix of a frame, highest byte first: 1500 is 0x05dc and becomes 00
// 00 05 dc. The casts keep the low eight bits of each shifted value.
std::vector<uint8_t> header(uint32_t n) {
    return {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
}

TEST(FrameReader, TakesAFrameInAnyPiecesAndNothingAfterIt) {
    std::mt19937 random(20005);
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 0 to 1499 against a cap of 1000, so the rounds reach both the accepting
        // and the refusing branch below.
        const uint32_t length = random() % 1500;
        std::vector<uint8_t> stream = header(length);
        std::vector<uint8_t> body(length);
        for (auto& b : body) b = static_cast<uint8_t>(random());
        stream.insert(stream.end(), body.begin(), body.end());
        stream.insert(stream.end(), {1, 2, 3}); // the next thing a confused client sends
        FrameReader reader(1000);
        size_t at = 0, taken = 0;
        while (at < stream.size()) {
            // Pieces are 1 to 64 bytes, so even the four-byte header may arrive split. The minimum
            // keeps the last piece inside the stream, and feed goes on being called after the
            // frame is complete or refused, when it must take nothing more.
            const size_t piece = std::min<size_t>(1 + random() % 64, stream.size() - at);
            taken += reader.feed(std::span(stream).subspan(at, piece));
            at += piece;
        }
        if (length > 1000) {
            EXPECT_EQ(reader.state(), FrameReader::State::TooLarge) << length;
            EXPECT_EQ(taken, 4u) << "nothing of a refused body is kept";
            EXPECT_TRUE(reader.body().empty());
        } else {
            ASSERT_EQ(reader.state(), FrameReader::State::Complete) << length;
            EXPECT_EQ(reader.body(), body);
            // The count covers header and body only: a 10-byte body gives 14, although 17 bytes
            // were offered, because the three trailing ones are left untaken.
            EXPECT_EQ(taken, 4u + length);
        }
    }
}

TEST(FrameReader, RefusesALengthOverTheCapBeforeReservingAnything) {
    struct Case {
        uint32_t length;
        FrameReader::State state;
    };
    // The cap itself is still allowed: 65536 waits for its body, 65537 is refused. A length of 0
    // is complete as soon as the header is in.
    const Case cases[] = {
        {0, FrameReader::State::Complete},          {65536, FrameReader::State::NeedMore},
        {65537, FrameReader::State::TooLarge},      {0x7fffffff, FrameReader::State::TooLarge},
        {0xffffffff, FrameReader::State::TooLarge},
    };
    for (const auto& c : cases) {
        FrameReader reader(65536);
        reader.feed(header(c.length));
        EXPECT_EQ(reader.state(), c.state) << c.length;
        // Zero capacity, not just zero size, shows that no memory was set aside on the word of the
        // header, even for a length that is allowed.
        EXPECT_EQ(reader.body().capacity(), 0u) << c.length;
    }
}

TEST(HttpReader, ReadsThePageRequestsAndRefusesTheRest) {
    struct Case {
        std::string text;
        HttpReader::State state;
        std::string body;
    };
    // A body ends at its announced length, so "abcdef" with a length of 3 gives "abc". Header
    // names match in any case and spaces around the value are ignored. The last entry never ends
    // its first line, yet it must be refused rather than waited on.
    const Case cases[] = {
        {"GET /survey/x HTTP/1.1\r\nHost: h\r\n\r\n", HttpReader::State::Complete, ""},
        {"POST /s HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcdef", HttpReader::State::Complete, "abc"},
        {"POST /s HTTP/1.1\r\ncontent-length:  2 \r\n\r\nab", HttpReader::State::Complete, "ab"},
        {"POST /s HTTP/1.1\r\nContent-Length: 5\r\n\r\nab", HttpReader::State::NeedMore, "ab"},
        {"POST /s HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", HttpReader::State::Bad, ""},
        {"POST /s HTTP/1.1\r\nContent-Length: -1\r\n\r\n", HttpReader::State::Bad, ""},
        {"POST /s HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HttpReader::State::Bad, ""},
        {"DELETE /s HTTP/1.1\r\n\r\n", HttpReader::State::Bad, ""},
        {"\x16\x03\x01 hello\r\n\r\n", HttpReader::State::Bad, ""},
        {"GET /" + std::string(9000, 'a'), HttpReader::State::Bad, ""},
    };
    for (const auto& c : cases) {
        HttpReader reader;
        reader.feed(std::span(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size()));
        EXPECT_EQ(reader.state(), c.state) << c.text.substr(0, 60);
        // Nothing is promised about the body of a refused request, so it is compared only for
        // complete and unfinished ones.
        if (c.state != HttpReader::State::Bad) {
            EXPECT_EQ(reader.body(), c.body);
        }
    }
}

TEST(RateLimiter, LetsABurstThroughAndEarnsItBackOverAMinute) {
    RateLimiter limiter(3);
    struct Step {
        const char* address;
        int64_t ms;
        bool allowed;
    };
    // Three a minute is one every 20000 ms. The burst at 0, 1 and 2 ms spends all three; at 19000
    // ms only 0.95 has come back, at 20003 ms just over one, which the next request uses up. The
    // refused tries in between must cost nothing. By 500000 ms far more than three would have been
    // earned, but the fourth request is refused, so the store stops at three.
    const Step steps[] = {
        {"10.0.0.1", 0, true},       {"10.0.0.1", 1, true},      {"10.0.0.1", 2, true},
        {"10.0.0.1", 3, false},      {"10.0.0.2", 3, true}, // another address has its own
        {"10.0.0.1", 19000, false},  {"10.0.0.1", 20003, true},  {"10.0.0.1", 20004, false},
        {"10.0.0.1", 500000, true},  {"10.0.0.1", 500001, true}, {"10.0.0.1", 500002, true},
        {"10.0.0.1", 500003, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(limiter.allow(s.address, s.ms), s.allowed) << s.address << " at " << s.ms;
    }
    // A limit of 0 means no limit: a thousand requests in the same millisecond all pass.
    RateLimiter none(0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(none.allow("10.0.0.1", 0));
}

// Random and mangled messages straight into the services: every one is answered with a
// status, none throws, and the store still works afterwards.
TEST(Services, AnswerEveryMangledMessageWithAStatus) {
    TempDir dir;
    const std::string url = "sqlite:" + dir.path() + "/fuzz.sqlite";
    auto db = Database::open(url);
    Schema::migrate(*db);
    // With no limit set, 2500 rounds from a single address all get past the limiter and reach the
    // parsing code.
    RateLimiter limiter(0);
    Services::Settings settings;
    settings.daedalusKey = protocol::DEFAULT_DAEDALUS_KEY;
    settings.surveyUrl = "http://127.0.0.1:1";
    settings.clock = [] { return int64_t{1'800'000'000}; };
    Services services(std::move(db), settings, limiter);
    LogCapture log;

    // Well-formed messages to start from, so that a small change often gets past the opcode and
    // reaches the code that reads the fields.
    const std::vector<Message> seeds = {
        WireClient::generateNames(),
        WireClient::deviceSeen("dev", "Fuzzy", "tok"),
        WireClient::createUser("dev", "Fuzzy"),
        WireClient::points("Fuzzy", 100, 50, settings.daedalusKey),
        WireClient::leagueStats("Fuzzy"),
        WireClient::createNewLeague("Fuzzy", "Amateur\nLeague High"),
        WireClient::submitAnswer("an answer"),
        WireClient::surveyUrl("app", "dev"),
        WireClient::owedChips("app", "dev"),
    };
    std::mt19937 random(20004);
    for (int round = 0; round < 2500; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()].returnBytes();
        switch (random() % 4) {
        case 0: // flip a few bytes
            // One to four changes, each XORed with 1 to 255 and so never a no-op by itself. The
            // empty check comes before the modulo, which would otherwise divide by zero.
            for (int i = 0, n = 1 + random() % 4; i < n && !bytes.empty(); ++i) {
                bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            }
            break;
        // The new length is anything from 0 to the full size, so a message can also pass through
        // uncut.
        case 1: bytes.resize(random() % (bytes.size() + 1)); break; // cut short
        case 2:                                                     // bytes put in
            // Zero to seven copies of one random byte go in at any position, the end included,
            // which shifts the fields behind them.
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(random() % (bytes.size() + 1)),
                         random() % 8, static_cast<uint8_t>(random()));
            break;
        default: // nothing but noise
            bytes.resize(random() % 40);
            for (auto& b : bytes) b = static_cast<uint8_t>(random());
        }
        // About a third of the messages go to the survey service whatever they were built for, so
        // each service also meets messages meant for the other.
        const bool surveyPort = random() % 3 == 0;
        const auto answer =
            surveyPort ? services.survey(bytes, "10.1.1.1") : services.game(bytes, "10.1.1.1");
        ASSERT_FALSE(answer.empty());
        const int status = answer[0];
        ASSERT_TRUE(status == 0 || status == 1 || status == OK) << status;
        // A failure is the status byte alone, with no payload that a client might try to read.
        if (status != OK) {
            ASSERT_EQ(answer.size(), 1u);
        }
    }
    const auto fine =
        services.game(WireClient::createUser("dev-after", "AfterFuzz").returnBytes(), "10.1.1.1");
    EXPECT_EQ(fine, std::vector<uint8_t>{OK});
}

// Runs the abuse against a real server, with limits small enough to reach within a test.
class Hostile : public BackendTest {
protected:
    // The 300 ms deadline lets a stalled request be cut off quickly, and 256 connections is a
    // bound that the flood of 2000 clearly exceeds.
    ServerConfig hostileConfig() {
        ServerConfig c = config();
        c.requestDeadlineMs = 300;
        c.maxConnections = 256;
        return c;
    }
    // Creates one more user through the ordinary path and expects success. The static counter
    // gives each call a new name, so a failure cannot mean that an earlier call had already taken
    // it; the argument only labels the failure message.
    void expectServing(const std::string& what) {
        static int n = 0;
        const std::string name = "Fine" + std::to_string(++n);
        EXPECT_EQ(game().send(WireClient::createUser("dev-" + name, name)).status(), OK)
            << "after " << what;
    }
};

TEST_P(Hostile, LengthsThatLieAreNeverTrusted) {
    start(hostileConfig());
    // Too long: refused with the error status before the body is read.
    for (const uint32_t length : {65537u, 0x7fffffffu, 0xffffffffu}) {
        std::vector<uint8_t> frame = header(length);
        // Only 1000 body bytes follow a header that announces at least 65537, so an answer can
        // come only from a server that does not wait for the rest.
        frame.resize(4 + 1000, 'x');
        const Reply r = game().sendRaw(frame);
        EXPECT_EQ(r.status(), 0) << length;
        expectServing("a frame announcing " + std::to_string(length));
    }
    // Too short: the client stops sending and closes; the server gives up on it, no answer.
    std::vector<uint8_t> cut = header(100);
    // The header announces 100 bytes but the frame stops after 10 of them: 4 + 10 = 14.
    cut.resize(14, 'y');
    const Reply r = game().sendRaw(cut, true);
    EXPECT_TRUE(r.closedByServer);
    EXPECT_TRUE(r.bytes.empty());
    expectServing("a truncated frame");
    // The page's listener holds to its own limits.
    const std::string bad =
        httpRequest(server->surveyPagePort(), "POST", "/survey/x", std::string(20000, 'z'));
    EXPECT_TRUE(bad.starts_with("HTTP/1.1 400")) << bad.substr(0, 40);
    expectServing("an oversized page request");
}

TEST_P(Hostile, ASlowSenderIsCutOffAtItsDeadline) {
    LogCapture log;
    start(hostileConfig());
    const int fd = game().open();
    ASSERT_GE(fd, 0);
    const uint8_t two[] = {0, 0};
    // Half of the four-byte header leaves the server without even a length to judge, so only the
    // deadline can end this connection. MSG_NOSIGNAL turns a write to a closed peer into an error
    // instead of a SIGPIPE that would kill the test.
    ASSERT_EQ(::send(fd, two, 2, MSG_NOSIGNAL), 2);
    const Reply r = WireClient::readAll(fd, 20000);
    ::close(fd);
    EXPECT_TRUE(r.closedByServer);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_TRUE(log.startsWith("REQUEST DEADLINE PASSED: CUTTING OFF 127.0.0.1"));
    expectServing("a slow sender");
}

TEST_P(Hostile, AFloodOfIdleConnectionsDoesNotLockOutTheClients) {
    ServerConfig c = hostileConfig();
    c.requestDeadlineMs = 20000; // the flood is not cut off by time, only by the bound
    start(c);
    std::vector<int> idle;
    for (int i = 0; i < 2000; ++i) {
        const int fd = game().open();
        ASSERT_GE(fd, 0) << i;
        const uint8_t one = 0;
        ::send(fd, &one, 1, MSG_NOSIGNAL);
        // The descriptors are kept open until the end of the test; closing them here would free
        // their places and there would be no flood.
        idle.push_back(fd);
    }
    // Clients with their whole request at once are answered while the flood stays open.
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // run. The rest is captured by reference, which holds because the threads are joined
        // before those variables go away.
        clients.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const std::string name = "Client" + std::to_string(t) + "x" + std::to_string(i);
                if (game().send(WireClient::createUser("d" + name, name)).status() == OK) {
                    ++answered;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(answered.load(), 40);
    // The bound held: the oldest idle connections were dropped.
    int dropped = 0;
    for (const int fd : idle) {
        // Closed by the server: an end of stream, or a reset when it had not read our byte.
        uint8_t b;
        // MSG_DONTWAIT keeps a connection that is still open from blocking the loop: it fails with
        // EAGAIN or EWOULDBLOCK and is not counted as dropped.
        const ssize_t n = ::recv(fd, &b, 1, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ++dropped;
        ::close(fd);
    }
    // At most 256 of the 2000 can still be held, so at least 1744 must have been closed.
    EXPECT_GE(dropped, 2000 - 256);
}

TEST_P(Hostile, ManyClientsAtOnceAreAllAnswered) {
    start();
    // The users are made one after another before the threads start, so every later report finds
    // its user.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(game()
                      .send(WireClient::createUser("dev" + std::to_string(i),
                                                   "Crowd" + std::to_string(i)))
                      .status(),
                  OK);
    }
    std::atomic<int> good{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t) {
        clients.emplace_back([&, t] {
            const std::string name = "Crowd" + std::to_string(t);
            for (int i = 1; i <= 40; ++i) {
                // Odd rounds ask for standings and even ones report i points. Each thread has its
                // own user and waits for each answer, so that user's points only rise, and the
                // last report, at i = 40, is what must be stored.
                const Reply r = i % 2 ? game().send(WireClient::leagueStats(name))
                                      : game().send(WireClient::points(
                                            name, i, i, protocol::DEFAULT_DAEDALUS_KEY));
                if (r.status() == OK) ++good;
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(good.load(), 8 * 40);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(storedPoints("crowd" + std::to_string(t)), 40);
}

INSTANTIATE_TEST_SUITE_P(On, Hostile, BACKENDS, backendName);

} // namespace
} // namespace marrowby::test
