// The transport over real loopback sockets: the request frame, delivery on the main thread in a
// later frame, the three attempts over the five servers and their bad marks, the sticky choice,
// replies that are wrong in every way a server can get them wrong, a scene left mid-request,
// the engine ending mid-request, and the HTTP POST.
#include "online/NetworkRequest.h"
#include "foundation/Util.h"
#include "online/NetworkTools.h"
#include "online/support/OnlineFixture.h"
#include "platform/core/Element.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace marrowby {
namespace {

using test::OnlineFixture;
using test::ScriptedServer;
using Kind = ScriptedServer::Kind;

// What a request's callbacks saw.
struct Outcome {
    int results = 0;
    int errors = 0;
    std::vector<uint8_t> body;
    std::thread::id thread;

    MessageCallback onResult() {
        return [this](Message& m) {
            ++results;
            body = m.returnBytes();
            thread = std::this_thread::get_id();
        };
    }
    ErrorCallback onError() {
        return [this] {
            ++errors;
            thread = std::this_thread::get_id();
        };
    }
    bool over() const { return results + errors > 0; }
};

Message opcodeMessage(int opcode, const std::string& text) {
    Message m;
    m.write2Bytes(opcode);
    m.writeString(text);
    return m;
}

int badCount() {
    int n = 0;
    for (bool b : NetworkTools::badServers()) n += b ? 1 : 0;
    return n;
}

TEST(NetworkRequest, SendsOneFrameAndDeliversTheBodyOnTheMainThreadInALaterFrame) {
    OnlineFixture f;
    f.farm.setReply({Kind::Answer, {99, 0, 0, 0, 7}});
    Outcome out;
    NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(4, "ab"), 20005);
    // Nothing is delivered during the call itself, and the carrier is named after the server.
    EXPECT_FALSE(out.over());
    const std::string server = f.farm.addresses()[NetworkTools::lastServerIndexUsed()];
    ASSERT_NE(f.h->engine().findElement(server), nullptr);
    EXPECT_GT(f.pump([&] { return out.over(); }), 0);

    EXPECT_EQ(out.results, 1);
    EXPECT_EQ(out.errors, 0);
    EXPECT_EQ(out.body, (std::vector<uint8_t>{99, 0, 0, 0, 7}));
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_EQ(f.farm.connections(), 1);
    // The length, then the message: opcode 4 and the string "ab".
    const std::vector<uint8_t> frame{0, 0, 0, 7, 0, 4, 0, 0, 2, 'a', 'b'};
    for (int i = 0; i < 5; ++i)
        if (f.farm[i].connections() > 0) {
            ASSERT_EQ(f.farm[i].rawRequests().size(), 1u);
            EXPECT_EQ(f.farm[i].rawRequests()[0], std::string(frame.begin(), frame.end()));
            EXPECT_EQ(f.farm[i].host(), server);
        }
    EXPECT_TRUE(f.h->logged("NetworkRequest.SendMessage"));
    EXPECT_TRUE(f.h->logged("NETWORK REQUEST: #" + server + "#"));
    // The carrier goes once it has delivered.
    f.h->runFrames(1);
    EXPECT_EQ(f.h->engine().findElement(server), nullptr);
    EXPECT_EQ(badCount(), 0);
}

TEST(NetworkRequest, AnEmptyBodyIsDeliveredAsAnEmptyMessage) {
    OnlineFixture f;
    f.farm.setReply({Kind::Answer, {}});
    Outcome out;
    out.body = {1};
    NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(1, ""), 20005);
    ASSERT_GE(f.pump([&] { return out.over(); }), 0);
    EXPECT_EQ(out.results, 1);
    EXPECT_TRUE(out.body.empty());
}

// Every way a reply can fail, on all five servers: three attempts on three different servers,
// each marked bad, then one error callback after "CONNECTION FAILED". The ones that stall wait
// out the (shortened) read time-out while the frames keep running.
TEST(NetworkRequest, EveryBrokenReplyFailsTheAttemptAndAfterThreeTheRequest) {
    struct Case {
        Kind kind;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {Kind::WrongStatus, "SEND MESSAGE EXCEPTION: INVALID STATUS RECEIVED"},
        {Kind::CloseEarly, "SEND MESSAGE EXCEPTION: connection closed after 0 of 5 bytes"},
        {Kind::HugeLength, "SEND MESSAGE EXCEPTION: BODY TOO LONG: 2147483647 BYTES"},
        {Kind::NegativeLength, "SEND MESSAGE EXCEPTION: INVALID BODY LENGTH -1"},
        {Kind::HalfHeader, "SEND MESSAGE EXCEPTION: timed out reading"},
        {Kind::Silent, "SEND MESSAGE EXCEPTION: timed out reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        OnlineFixture f(150);
        f.farm.setReply({c.kind, {99}});
        Outcome out;
        NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(1, "x"), 20005);
        const int frames = f.pump([&] { return out.over(); });
        ASSERT_GE(frames, 0);
        // The main thread never waited on the worker: the game ran frames all along.
        if (c.kind == Kind::HalfHeader || c.kind == Kind::Silent) {
            EXPECT_GT(frames, 30);
        }
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.results, 0);
        EXPECT_EQ(out.thread, std::this_thread::get_id());
        EXPECT_EQ(f.farm.connections(), 3);
        EXPECT_EQ(f.farm.serversReached(), 3);
        EXPECT_EQ(badCount(), 3);
        EXPECT_EQ(f.h->countLogged("NETWORK REQUEST: #"), 3);
        EXPECT_EQ(f.h->countLogged(c.logged), 3);
        EXPECT_EQ(f.h->countLogged("CONNECTION FAILED"), 1);
        // Nothing more comes later.
        f.settle();
        f.h->runFrames(3);
        EXPECT_EQ(out.errors + out.results, 1);
    }
}

TEST(NetworkRequest, RefusedServersCountAsFailedAttemptsToo) {
    OnlineFixture f;
    f.h->settings().gamePort = test::closedLoopbackPort();
    Outcome out;
    NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(1, "x"), 20005);
    ASSERT_GE(f.pump([&] { return out.over(); }), 0);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(badCount(), 3);
    EXPECT_EQ(f.h->countLogged("Connection refused"), 3);
}

TEST(NetworkRequest, WhenAllFiveAreMarkedTheMarksClearAndEveryServerIsTriedAgain) {
    OnlineFixture f;
    f.farm.setReply({Kind::CloseEarly, {}});
    Outcome first;
    NetworkRequest::SendMessage(first.onResult(), first.onError(), opcodeMessage(1, "a"), 20005);
    ASSERT_GE(f.pump([&] { return first.over(); }), 0);
    EXPECT_EQ(badCount(), 3);

    // The second request fails on the two left, finds all five marked, clears the marks and
    // fails once more: one server is marked afterwards, and all five have now been tried.
    Outcome second;
    NetworkRequest::SendMessage(second.onResult(), second.onError(), opcodeMessage(1, "b"), 20005);
    ASSERT_GE(f.pump([&] { return second.over(); }), 0);
    EXPECT_EQ(second.errors, 1);
    EXPECT_EQ(f.farm.connections(), 6);
    EXPECT_EQ(f.farm.serversReached(), 5);
    EXPECT_EQ(badCount(), 1);
}

TEST(NetworkRequest, AServerThatAnsweredKeepsEveryRequestUntilItFails) {
    OnlineFixture f;
    f.farm.setReply({Kind::Answer, {99}});
    Outcome first;
    NetworkRequest::SendMessage(first.onResult(), first.onError(), opcodeMessage(1, "a"), 20005);
    ASSERT_GE(f.pump([&] { return first.over(); }), 0);
    const int chosen = NetworkTools::lastServerIndexUsed();
    ASSERT_GE(chosen, 0);
    for (int i = 0; i < 4; ++i) {
        Outcome next;
        NetworkRequest::SendMessage(next.onResult(), next.onError(), opcodeMessage(1, "n"), 20005);
        ASSERT_GE(f.pump([&] { return next.over(); }), 0);
        EXPECT_EQ(next.results, 1);
    }
    EXPECT_EQ(f.farm[chosen].connections(), 5);
    EXPECT_EQ(f.farm.connections(), 5);

    // Once it fails, the request moves on to another server, which then sticks.
    f.farm[chosen].setReply({Kind::WrongStatus, {99}});
    Outcome moved;
    NetworkRequest::SendMessage(moved.onResult(), moved.onError(), opcodeMessage(1, "m"), 20005);
    ASSERT_GE(f.pump([&] { return moved.over(); }), 0);
    EXPECT_EQ(moved.results, 1);
    const int next = NetworkTools::lastServerIndexUsed();
    EXPECT_NE(next, chosen);
    EXPECT_TRUE(NetworkTools::badServers()[chosen]);
    EXPECT_EQ(f.farm[chosen].connections(), 6);
    EXPECT_EQ(f.farm[next].connections(), 1);
}

TEST(NetworkRequest, LeavingTheSceneMidRequestDeliversNeitherResultNorError) {
    for (Kind kind : {Kind::HeldAnswer, Kind::CloseEarly}) {
        OnlineFixture f;
        f.h->loadScene("Table", [] { Element::create("Felt"); });
        f.h->engine().scenes().add("Lobby", [] { Element::create("Tables"); });
        // Held answers wait for release(); early closes happen once the scene is gone.
        f.farm.setReply({kind == Kind::CloseEarly ? Kind::HeldAnswer : kind, {99}});
        Outcome out;
        NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(1, "x"), 20005);
        ASSERT_GE(f.pump([&] { return f.farm.connections() == 1; }), 0);
        f.h->engine().scenes().load("Lobby");
        f.h->runFrames(2);
        if (kind == Kind::CloseEarly) f.farm.setReply({Kind::CloseEarly, {}});
        for (int i = 0; i < 5; ++i) f.farm[i].release();
        f.settle();
        f.h->runFrames(5);
        EXPECT_EQ(out.results, 0);
        EXPECT_EQ(out.errors, 0);
        EXPECT_FALSE(f.h->logged("CONNECTION FAILED"));
        EXPECT_NE(f.h->engine().findElement("Tables"), nullptr);
    }
}

TEST(NetworkRequest, TheEngineEndingStopsAWaitingWorkerAtOnce) {
    OnlineFixture f; // the default, long read time-out
    f.farm.setReply({Kind::Silent, {}});
    Outcome out;
    NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(1, "x"), 20005);
    ASSERT_GE(f.pump([&] { return f.farm.connections() == 1; }), 0);
    EXPECT_EQ(f.network.runningWorkers(), 1);
    f.h.reset();
    EXPECT_EQ(f.network.runningWorkers(), 0);
    // Stopped, not timed out: no second attempt, no server blamed, nothing delivered.
    EXPECT_EQ(f.farm.connections(), 1);
    EXPECT_FALSE(out.over());
}

TEST(NetworkRequest, WithoutANetworkTheRequestFailsOnTheNextFrame) {
    Harness h;
    Outcome out;
    NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(1, "x"), 20005);
    EXPECT_FALSE(out.over());
    h.runFrames(1);
    EXPECT_EQ(out.errors, 1);
    EXPECT_TRUE(h.logged("SEND MESSAGE EXCEPTION: no network on this platform"));
    EXPECT_TRUE(h.logged("CONNECTION FAILED"));
}

// A tap's request whose outcome is ready at once (no network here; a fast server the same) is
// still delivered on a later frame than the tap's: what the screen shows in between does not
// depend on how the threads happen to run.
TEST(NetworkRequest, AnOutcomeReadyAtOnceWaitsForTheFrameAfterTheOneThatAsked) {
    Harness h;
    Outcome out;
    Element* button = Element::create("button");
    button->setSizeDelta({200, 80});
    Util::AddEventTriggerListener(button, PointerEventKind::Click, [&] {
        NetworkRequest::SendMessage(out.onResult(), out.onError(), opcodeMessage(1, "x"), 20005);
    });
    ASSERT_TRUE(h.tap(*button));
    EXPECT_TRUE(h.logged("SEND MESSAGE EXCEPTION: no network on this platform"));
    EXPECT_FALSE(out.over()) << "delivered in the frame of the tap";
    h.runFrames(1);
    EXPECT_EQ(out.errors, 1);
}

TEST(NetworkRequest, ARequestWithoutErrorCallbackJustEnds) {
    OnlineFixture f;
    f.farm.setReply({Kind::CloseEarly, {}});
    Outcome out;
    NetworkRequest::SendMessage(out.onResult(), nullptr, opcodeMessage(1, "x"), 20005);
    ASSERT_GE(f.pump([&] { return f.h->logged("CONNECTION FAILED"); }), 0);
    f.h->runFrames(1);
    EXPECT_EQ(out.results, 0);
    EXPECT_EQ(f.h->engine().findElement(f.farm.addresses()[0]), nullptr);
}

// ==== POST ==========================================================================

TEST(NetworkRequest, PostBodiesEndInALineBreakAndTheLengthCountsUtf8Bytes) {
    struct Case {
        std::string args;
        std::string body;
        size_t length;
    };
    const std::vector<Case> cases = {
        {"x", "x\r\n", 3},
        {"", "\r\n", 2},
        {"{\"a\":1}\n", "{\"a\":1}\n", 8},
        {"\xc3\xa9", "\xc3\xa9\r\n", 4},
    };
    for (const Case& c : cases) {
        const std::string text = NetworkRequest::PostText("h.example", "/p", c.args);
        EXPECT_EQ(text, "POST /p HTTP/1.1\r\nHost: h.example\r\nConnection: close\r\n"
                        "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
                            std::to_string(c.length) + "\r\n\r\n" + c.body)
            << c.args;
    }
}

TEST(NetworkRequest, APostSendsItsTextAndDeliversTheWholeResponse) {
    OnlineFixture f;
    ScriptedServer web("127.0.0.1", 0);
    // Longer than one read, so the answer arrives in several pieces.
    const std::string page(20000, 'p');
    const std::string response = "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + page;
    web.serveHttp(response);
    const std::string server = "127.0.0.1:" + std::to_string(web.port());
    std::string got;
    int errors = 0;
    NetworkRequest::Post([&](const std::string& r) { got = r; }, [&] { ++errors; }, server,
                         "/survey/answer", "x");
    ASSERT_GE(f.pump([&] { return !got.empty() || errors > 0; }), 0);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(got, response);
    ASSERT_EQ(web.rawRequests().size(), 1u);
    EXPECT_EQ(web.rawRequests()[0], NetworkRequest::PostText(server, "/survey/answer", "x"));
    EXPECT_NE(web.rawRequests()[0].find("Content-Length: 3\r\n\r\nx\r\n"), std::string::npos);
    EXPECT_TRUE(f.h->logged("POST /survey/answer HTTP/1.1"));
}

TEST(NetworkRequest, APostThatCannotConnectFailsOnceWithoutTouchingTheServerChoice) {
    OnlineFixture f;
    std::string got;
    int errors = 0;
    NetworkRequest::Post([&](const std::string& r) { got = r; }, [&] { ++errors; },
                         "127.0.0.1:" + std::to_string(test::closedLoopbackPort()), "/p", "x");
    ASSERT_GE(f.pump([&] { return errors > 0; }), 0);
    f.h->runFrames(2);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(f.h->countLogged("POST EXCEPTION: "), 1);
    EXPECT_EQ(f.h->countLogged("CONNECTION FAILED"), 1);
    EXPECT_EQ(badCount(), 0);
}

} // namespace
} // namespace marrowby
