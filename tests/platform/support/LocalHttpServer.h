// A tiny HTTP server on 127.0.0.1 for the HTTP client's tests: it listens on a free port and
// answers each request by its path from a table of routes — a status with a body, a redirect,
// or silence (the connection is held open, unanswered, until the server stops). Everything it
// does is bounded: connections are read for at most two seconds, held at most ten, and the
// server stops (closing everything) when it goes away. One connection at a time.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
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

} // namespace marrowby::test
