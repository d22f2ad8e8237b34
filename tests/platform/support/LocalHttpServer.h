// A tiny HTTP server on 127.0.0.1 for the HTTP client's tests: it listens on a free port and
// answers each request by its path from a table of routes — a status with a body, a redirect,
// or silence (the connection is held open, unanswered, until the server stops). Everything it
// does is bounded: connections are read for at most two seconds, held at most ten, and the
// server stops (closing everything) when it goes away. One connection at a time. Header-only,
// so the tests of any folder can include it as "platform/support/LocalHttpServer.h".
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace marrowby::test {

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        // Sent as Location with the status (use a 3xx status).
        std::string location;
        // Read the request and never answer.
        bool silent = false;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Paths not routed get 404. Set routes before asking for them.
    void route(const std::string& path, Route r);

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    // The request paths received, in order, and the raw request heads.
    std::vector<std::string> paths() const;
    std::vector<std::string> heads() const;

    // A port on 127.0.0.1 where nothing listens (taken and let go again).
    static int unusedPort();

private:
    void serve();
    void handle(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> paths_;
    std::vector<std::string> heads_;
    std::thread thread_;
};

// ---- implementation (header-only, so every test folder can start one) -----------------

namespace local_http_detail {
inline constexpr int READ_LIMIT_MS = 2000;
inline constexpr int HOLD_LIMIT_MS = 10000;
inline constexpr int TICK_MS = 20;

inline int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind() failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

inline const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

using Clock = std::chrono::steady_clock;
inline int msSince(Clock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}
} // namespace local_http_detail

inline LocalHttpServer::LocalHttpServer() {
    using namespace local_http_detail;
    listener_ = bindLoopback(port_);
    if (::listen(listener_, 8) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen() failed");
    }
    thread_ = std::thread([this] { serve(); });
}

inline LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

inline void LocalHttpServer::route(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
}

inline std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

inline std::vector<std::string> LocalHttpServer::paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

inline std::vector<std::string> LocalHttpServer::heads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

inline int LocalHttpServer::unusedPort() {
    using namespace local_http_detail;
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

inline void LocalHttpServer::serve() {
    using namespace local_http_detail;
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, TICK_MS) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        handle(fd);
        ::close(fd);
    }
}

inline void LocalHttpServer::handle(int fd) {
    using namespace local_http_detail;
    // Read the request head (a GET has no body).
    std::string head;
    const auto begun = Clock::now();
    while (head.find("\r\n\r\n") == std::string::npos && msSince(begun) < READ_LIMIT_MS && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, TICK_MS) <= 0) continue;
        char buf[1024];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        head.append(buf, static_cast<size_t>(n));
    }
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    const std::string path = sp1 == std::string::npos || sp2 == std::string::npos
                                 ? ""
                                 : head.substr(sp1 + 1, sp2 - sp1 - 1);

    Route r;
    {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
        heads_.push_back(head);
        auto it = routes_.find(path);
        if (it != routes_.end())
            r = it->second;
        else
            r = Route{404, "no such page", "", false};
    }

    if (r.silent) {
        const auto held = Clock::now();
        while (!stop_ && msSince(held) < HOLD_LIMIT_MS) {
            pollfd p{fd, POLLIN, 0};
            // The client hanging up ends the hold early.
            if (::poll(&p, 1, TICK_MS) > 0) {
                char buf[256];
                if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
            }
        }
        return;
    }

    std::string reply = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    reply += "Content-Type: text/html\r\n";
    reply += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    if (!r.location.empty()) reply += "Location: " + r.location + "\r\n";
    reply += "Connection: close\r\n\r\n";
    reply += r.body;
    size_t sent = 0;
    while (sent < reply.size()) {
        const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace marrowby::test
