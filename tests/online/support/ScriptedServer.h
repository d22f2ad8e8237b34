// A scriptable stand-in for a game server, listening on one loopback address (127.0.0.x) and
// a port free at run time. It takes one connection at a time on a thread of its own, reads a
// request frame and answers as its script says: a well-formed reply, a wrong status byte, half
// a header, a huge length, an early close, silence, or a reply held back until the test lets
// it go. It records every request it read. A second mode reads an HTTP request instead.
//
// ServerFarm puts five of them on 127.0.0.2 ... 127.0.0.6, all on one port, as the five game
// servers of the settings.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace marrowby::test {

class ScriptedServer {
public:
    enum class Kind {
        Answer,         // status 0x63, the body's length, the body
        WrongStatus,    // a first byte other than 0x63, then a well-formed rest
        HalfHeader,     // 0x63 and two of the four length bytes, then silence
        HugeLength,     // 0x63 and a length of 0x7fffffff, then silence
        NegativeLength, // 0x63 and a length of -1
        CloseEarly,     // the request is read, the connection closed without a byte
        Silent,         // the request is read, nothing ever comes back
        HeldAnswer,     // as Answer, once release() has been called
    };

    struct Reply {
        Kind kind = Kind::Answer;
        std::vector<uint8_t> body;
    };

    // Binds host:port (port 0: a free one); throws std::runtime_error when it cannot.
    ScriptedServer(std::string host, int port);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    const std::string& host() const { return host_; }
    int port() const { return port_; }

    // The reply to every later request.
    void setReply(Reply reply);
    // Lets held answers go.
    void release();
    // Serves HTTP instead: records the whole request (head and Content-Length bytes of body)
    // and answers with this text, then closes.
    void serveHttp(std::string response);

    // Connections accepted so far.
    int connections() const { return connections_.load(); }
    // The request messages read (without their length prefix), in order.
    std::vector<std::vector<uint8_t>> requests() const;
    // The raw bytes read from each connection, length prefix included (HTTP: the whole text).
    std::vector<std::string> rawRequests() const;

private:
    void run();
    void serve(int fd);
    bool waitReadable(int fd);
    bool readExactly(int fd, uint8_t* out, size_t n);
    void hold(int fd);

    const std::string host_;
    int port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};

    mutable std::mutex mutex_;
    Reply reply_;
    bool released_ = false;
    bool http_ = false;
    std::string httpResponse_;
    std::vector<std::vector<uint8_t>> requests_;
    std::vector<std::string> raw_;

    std::thread thread_;
};

// Five servers on 127.0.0.2 ... 127.0.0.6 sharing one free port.
class ServerFarm {
public:
    ServerFarm();
    std::array<std::string, 5> addresses() const;
    int port() const { return port_; }
    ScriptedServer& operator[](size_t i) { return *servers_[i]; }
    // Connections accepted by all five.
    int connections() const;
    // How many of the five have been connected to at least once.
    int serversReached() const;
    void setReply(const ScriptedServer::Reply& reply);

private:
    std::array<std::unique_ptr<ScriptedServer>, 5> servers_;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (taken and let go again).
int closedLoopbackPort();

} // namespace marrowby::test
