// The POSIX network backend against a peer the test holds itself: a peer that closes mid-read,
// writes to a peer that is gone (an error, not a signal that ends the game), a wait that ends
// on its time-out, a stop request that ends a wait at once, and workers joined on request.
#include "platform/net/PosixNetwork.h"
#include "platform/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace marrowby;
using namespace std::chrono_literals;

namespace {

// A listening socket on 127.0.0.1 whose connections the test accepts by hand.
struct Peer {
    int listener = -1;
    int port = 0;
    int fd = -1;

    Peer() {
        listener = test::local_http_detail::bindLoopback(port);
        ::listen(listener, 4);
    }
    ~Peer() {
        if (fd >= 0) ::close(fd);
        ::close(listener);
    }
    void accept() { fd = ::accept(listener, nullptr, nullptr); }
    void send(const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void close() {
        ::close(fd);
        fd = -1;
    }
};

std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const NetworkError& e) {
        return e.what();
    }
    return "";
}

TEST(PosixNetwork, APeerClosingEarlyEndsAnExactReadAndLaterReadsSeeTheClose) {
    PosixNetwork net;
    Peer peer;
    std::stop_source stop;
    auto c = net.connect("127.0.0.1", peer.port, 2000ms, 2000ms, stop.get_token());
    peer.accept();
    peer.send("abc");
    peer.close();
    std::vector<uint8_t> five(5);
    EXPECT_EQ(failureOf([&] { c->readExactly(five); }), "connection closed after 3 of 5 bytes");
    EXPECT_EQ(c->readSome(five), 0u);
    c->close();
    EXPECT_EQ(failureOf([&] { c->readSome(five); }), "connection is closed");
}

TEST(PosixNetwork, WritingToAPeerThatIsGoneFailsWithoutKillingTheProcess) {
    PosixNetwork net;
    Peer peer;
    std::stop_source stop;
    auto c = net.connect("127.0.0.1", peer.port, 2000ms, 2000ms, stop.get_token());
    peer.accept();
    peer.close();
    const std::vector<uint8_t> block(64 * 1024, 7);
    std::string error;
    for (int i = 0; i < 100 && error.empty(); ++i) error = failureOf([&] { c->writeAll(block); });
    EXPECT_EQ(error.rfind("write failed: ", 0), 0u) << error;
}

TEST(PosixNetwork, ASilentPeerEndsTheReadOnItsTimeOutAndAStopEndsItAtOnce) {
    PosixNetwork net;
    Peer peer;
    std::stop_source shortWait;
    auto c = net.connect("127.0.0.1", peer.port, 2000ms, 100ms, shortWait.get_token());
    peer.accept();
    std::vector<uint8_t> one(1);
    EXPECT_EQ(failureOf([&] { c->readExactly(one); }), "timed out reading");

    // A long time-out, cut short by the stop: the reading thread is joined well before it.
    std::stop_source stop;
    auto d = net.connect("127.0.0.1", peer.port, 2000ms, 600000ms, stop.get_token());
    std::string error;
    std::thread reader([&] { error = failureOf([&] { d->readExactly(one); }); });
    stop.request_stop();
    reader.join();
    EXPECT_EQ(error, "stopped");
}

TEST(PosixNetwork, ARefusedPortNamesTheAddressAndTheReason) {
    PosixNetwork net;
    const int port = test::LocalHttpServer::unusedPort();
    std::stop_source stop;
    EXPECT_EQ(failureOf([&] { net.connect("127.0.0.1", port, 2000ms, 2000ms, stop.get_token()); }),
              "cannot connect to 127.0.0.1:" + std::to_string(port) + ": Connection refused");
    EXPECT_EQ(failureOf([&] { net.connect("127.0.0.1", 0, 2000ms, 2000ms, stop.get_token()); }),
              "bad port 0");
}

TEST(PosixNetwork, StoppingTheWorkersAsksEachToStopAndWaitsForAll) {
    PosixNetwork net;
    std::atomic<int> stopped{0};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(net.startWorker([&](std::stop_token stop) {
            while (!stop.stop_requested()) std::this_thread::yield();
            ++stopped;
        }));
    EXPECT_EQ(net.runningWorkers(), 3);
    net.stopWorkers();
    EXPECT_EQ(stopped.load(), 3);
    EXPECT_EQ(net.runningWorkers(), 0);
    // The backend takes new workers afterwards; a throwing one is logged, not fatal.
    ASSERT_TRUE(net.startWorker([](std::stop_token) { throw std::runtime_error("boom"); }));
    net.stopWorkers();
    EXPECT_EQ(net.runningWorkers(), 0);
}

} // namespace
