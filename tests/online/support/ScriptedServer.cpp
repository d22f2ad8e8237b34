/*
 * Runs each scripted server as one thread that accepts a connection, plays the script on it and
 * closes it before accepting the next. The test's thread changes the script and reads the records
 * under a mutex, while a byte written to a non-blocking pipe gets the server thread out of a poll
 * that has no timeout, be it for a release or for the end. A connection works on a copy of the
 * script taken when serving begins, so a new reply applies from the next connection on. The farm
 * runs five such servers on one port number and adds up their counters.
 */
#include "online/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace marrowby::test {

namespace {

// With port 0 the kernel chooses, and getsockname() then tells the real number for bound. The
// caller owns the returned descriptor; a failure after socket() closes it before throwing.
int bindTo(const std::string& host, int port, int& bound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        ::close(fd);
        throw std::runtime_error("bad address " + host);
    }
    // From listen() on the kernel completes connections by itself, so a client can connect before
    // the server's thread has reached its first accept.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 std::strerror(errno));
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    bound = ntohs(addr.sin_port);
    return fd;
}

// send() may take fewer bytes than offered, so the loop goes on from done. A client that has gone
// ends it quietly; without MSG_NOSIGNAL that would raise SIGPIPE, which by default kills the whole
// test process.
void sendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The length is passed apart from the body so that a script can announce a size it does not send.
// Its bytes go out most significant first: 5 becomes 00 00 00 05, and -1, through the unsigned
// cast, ff ff ff ff.
std::vector<uint8_t> frame(uint8_t status, int32_t length, const std::vector<uint8_t>& body) {
    const auto m = static_cast<uint32_t>(length);
    std::vector<uint8_t> out(5 + body.size());
    out[0] = status;
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<uint8_t>(m >> (24 - 8 * i));
    std::copy(body.begin(), body.end(), out.begin() + 5);
    return out;
}

} // namespace

ScriptedServer::ScriptedServer(std::string host, int port) : host_(std::move(host)) {
    listener_ = bindTo(host_, port, port_);
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(listener_);
        throw std::runtime_error("pipe2() failed");
    }
    reply_.body = {99};
    // Started last, because run() uses the listener, the pipe and the reply straight away.
    thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    // The flag goes up before the byte is written, so the woken thread finds it set. The
    // descriptors are closed after the join, since the thread may be polling them until then.
    stopping_ = true;
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void ScriptedServer::setReply(Reply reply) {
    std::lock_guard guard(mutex_);
    reply_ = std::move(reply);
}

// Nothing takes the flag back, so after one call later held answers go out at once too. The flag
// is set before the wake-up, or the thread could look, find nothing and go back to sleep.
void ScriptedServer::release() {
    {
        std::lock_guard guard(mutex_);
        released_ = true;
    }
    const char b = 2;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
}

void ScriptedServer::serveHttp(std::string response) {
    std::lock_guard guard(mutex_);
    http_ = true;
    httpResponse_ = std::move(response);
}

std::vector<std::vector<uint8_t>> ScriptedServer::requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
}

std::vector<std::string> ScriptedServer::rawRequests() const {
    std::lock_guard guard(mutex_);
    return raw_;
}

// Blocks until fd can be read or its client has closed it; false means that the server is stopping
// or poll() failed. With fd -1, which poll() ignores, a wake-up on the pipe returns true so that
// the caller can look at its own condition again.
bool ScriptedServer::waitReadable(int fd) {
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (stopping_) return false;
        if (fds[1].revents) {
            // A release() wake-up: drain it, the caller checks what it waits for.
            char buf[16];
            // The pipe is non-blocking, so this loop ends when it is empty. Bytes left in it would
            // make each following poll() return at once.
            while (::read(wake_[0], buf, sizeof buf) > 0) {}
            if (fd < 0) return true;
        }
        if (fd >= 0 && fds[0].revents) return true;
    }
}

// A stream may deliver a request in pieces, so reading goes on until n bytes are there. For n = 0
// it returns true without waiting, which lets an empty message through.
bool ScriptedServer::readExactly(int fd, uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        if (!waitReadable(fd)) return false;
        const ssize_t r = ::recv(fd, out + done, n - done, 0);
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

// Keeps the connection open, reading and dropping anything, until the client closes it or
// the server stops.
void ScriptedServer::hold(int fd) {
    uint8_t buf[256];
    while (waitReadable(fd))
        if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
}

void ScriptedServer::run() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // An interrupted poll() leaves both revents at zero, so the pass ends at the continue
        // below and polls again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (stopping_) return;
        if (fds[1].revents) {
            char buf[16];
            // Dropping the byte of an early release() loses nothing, as released_ remembers it.
            while (::read(wake_[0], buf, sizeof buf) > 0) {}
        }
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counted before serving, so a test can see the connection while its reply is still held
        // back.
        ++connections_;
        serve(fd);
        ::close(fd);
    }
}

void ScriptedServer::serve(int fd) {
    bool http = false;
    std::string httpResponse;
    Reply reply;
    {
        // The lock covers just the copying. Serving can wait without limit, and a lock held that
        // long would block the test's calls to setReply() and release().
        std::lock_guard guard(mutex_);
        http = http_;
        httpResponse = httpResponse_;
        reply = reply_;
    }
    if (http) {
        std::string text;
        size_t bodyAt = std::string::npos;
        size_t length = 0;
        uint8_t buf[512];
        // Until the blank line is found bodyAt is npos and reading goes on. A head of 100 bytes
        // with a Content-Length of 20 then ends the loop at 120 bytes.
        while (bodyAt == std::string::npos || text.size() < bodyAt + length) {
            if (!waitReadable(fd)) break;
            const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
            if (r <= 0) break;
            text.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(r));
            if (bodyAt == std::string::npos) {
                const size_t end = text.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                bodyAt = end + 4;
                // A match behind the head belongs to the body and is ignored. Without the header
                // length stays 0 and the request ends with its head.
                const size_t cl = text.find("Content-Length: ");
                if (cl != std::string::npos && cl < end)
                    length = std::stoul(text.substr(cl + 16, text.find("\r\n", cl) - cl - 16));
            }
        }
        {
            std::lock_guard guard(mutex_);
            raw_.push_back(text);
        }
        sendAll(fd, std::vector<uint8_t>(httpResponse.begin(), httpResponse.end()));
        return;
    }

    uint8_t head[4];
    if (!readExactly(fd, head, 4)) return;
    // Most significant byte first: 00 00 01 02 is 258.
    const uint32_t length = uint32_t{head[0]} << 24 | uint32_t{head[1]} << 16 |
                            uint32_t{head[2]} << 8 | uint32_t{head[3]};
    // Checked before the buffer is allocated; a longer request is dropped unrecorded and its
    // connection closed.
    if (length > 1024 * 1024) return;
    std::vector<uint8_t> message(length);
    if (!readExactly(fd, message.data(), length)) return;
    {
        // Recorded before any reply goes out, so a client that has its answer can rely on the
        // request being listed.
        std::lock_guard guard(mutex_);
        requests_.push_back(message);
        std::string raw(reinterpret_cast<const char*>(head), 4);
        raw.append(reinterpret_cast<const char*>(message.data()), message.size());
        raw_.push_back(raw);
    }

    const auto size = static_cast<int32_t>(reply.body.size());
    // The scripts that stall call hold(), because returning closes the socket and the client would
    // see an end of stream instead of waiting.
    switch (reply.kind) {
    case Kind::Answer: sendAll(fd, frame(0x63, size, reply.body)); break;
    case Kind::WrongStatus: sendAll(fd, frame(0x62, size, reply.body)); break;
    case Kind::HalfHeader:
        sendAll(fd, {0x63, 0, 0});
        hold(fd);
        break;
    case Kind::HugeLength:
        sendAll(fd, frame(0x63, 0x7fffffff, {}));
        hold(fd);
        break;
    case Kind::NegativeLength: sendAll(fd, frame(0x63, -1, {})); break;
    case Kind::CloseEarly: break;
    case Kind::Silent: hold(fd); break;
    case Kind::HeldAnswer:
        for (;;) {
            {
                // The flag is looked at before the first wait, so a release() that came earlier
                // counts. The lock is let go before waiting, or release() could not set it.
                std::lock_guard guard(mutex_);
                if (released_) break;
            }
            if (!waitReadable(-1)) return;
        }
        sendAll(fd, frame(0x63, size, reply.body));
        break;
    }
}

// ==== ServerFarm ===================================================================

ServerFarm::ServerFarm() {
    // The first takes a free port; the others usually find it free on their own addresses too.
    for (int tries = 0;; ++tries) {
        // A port free on the first address may be taken on another. Then the whole set is dropped,
        // which joins its threads, and a new port is tried, 21 times in all before the exception
        // gets out.
        try {
            servers_[0] = std::make_unique<ScriptedServer>("127.0.0.2", 0);
            port_ = servers_[0]->port();
            for (size_t i = 1; i < servers_.size(); ++i)
                servers_[i] =
                    std::make_unique<ScriptedServer>("127.0.0." + std::to_string(2 + i), port_);
            return;
        } catch (const std::runtime_error&) {
            for (auto& s : servers_) s.reset();
            if (tries >= 20) throw;
        }
    }
}

std::array<std::string, 5> ServerFarm::addresses() const {
    std::array<std::string, 5> out;
    for (size_t i = 0; i < servers_.size(); ++i) out[i] = servers_[i]->host();
    return out;
}

int ServerFarm::connections() const {
    int n = 0;
    for (const auto& s : servers_) n += s->connections();
    return n;
}

int ServerFarm::serversReached() const {
    int n = 0;
    // Adds 1 per server however many connections it took: counts of 3, 0, 1, 0, 0 give 2, where
    // connections() gives 4.
    for (const auto& s : servers_) n += s->connections() > 0 ? 1 : 0;
    return n;
}

void ServerFarm::setReply(const ScriptedServer::Reply& reply) {
    for (auto& s : servers_) s->setReply(reply);
}

int closedLoopbackPort() {
    int port = 0;
    const int fd = bindTo("127.0.0.1", 0, port);
    ::close(fd);
    return port;
}

} // namespace marrowby::test
