// The server's sockets: one thread waits on every listener and connection (epoll), reads each
// request as its bytes arrive, hands complete ones to a pool of worker threads, and writes the
// answers back. One request per connection: after the answer the connection is closed.
//
// What it holds hostile clients to: a request longer than the cap is answered with an error
// without its body being read; a connection has a deadline for its whole request and is cut
// off when it passes (slow senders); past the bound on open connections the oldest one still
// sending is dropped to make room, so a flood of idle connections cannot lock out the clients
// that send their request at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marrowby {

class ConnectionLoop {
public:
    // How a listener's clients talk: the framed messages or the survey page's HTTP.
    enum class Wire { Frame, Http };

    // A complete request, handed to a worker.
    struct Request {
        int service = 0; // the listener's own number (game, survey, page)
        Wire wire = Wire::Frame;
        std::string peer;           // the client's address, dotted
        std::vector<uint8_t> bytes; // the frame's message, or the whole HTTP request
        std::string method, target; // HTTP only
    };
    // Answers a request: the bytes to send back (a whole frame or a whole HTTP response).
    // Runs on a worker; worker i always calls handlers[i].
    using Handler = std::function<std::vector<uint8_t>(const Request&)>;
    // The answer to a frame whose announced length is over the cap (sent by the loop itself).
    using Refusal = std::function<std::vector<uint8_t>(int service, Wire wire)>;

    struct Listener {
        int fd = -1; // bound and listening
        int service = 0;
        Wire wire = Wire::Frame;
    };

    struct Limits {
        uint32_t maxRequestBytes = 64 * 1024;
        int requestDeadlineMs = 5000;
        int maxConnections = 2048;
    };

    // Takes ownership of the listeners' sockets. handlers.size() worker threads are started.
    ConnectionLoop(std::vector<Listener> listeners, std::vector<Handler> handlers, Refusal refusal,
                   Limits limits);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Stops accepting, finishes the requests workers hold (for a few seconds at most), closes
    // everything and joins the threads. Idempotent.
    void stop();

    // Opens a listening TCP socket on address:port (port 0: a free one); -1 with error set.
    static int listenOn(const std::string& address, int port, std::string& error);
    // The port a socket is bound to.
    static int boundPort(int fd);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace marrowby
