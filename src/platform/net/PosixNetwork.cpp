/*
 * Opens TCP connections with time-outs and runs network jobs on threads that can be stopped.
 * connect resolves a host and tries its addresses in turn, giving back the first PosixConnection
 * that opens. Its sockets are non-blocking: an operation that cannot proceed goes to waitFor,
 * which polls the socket together with a wake-up pipe. A stop request writes to that pipe, so a
 * waiting worker leaves by a NetworkError, which startWorker's thread logs if the job lets it
 * through. stopWorkers asks the listed threads to stop and then joins them; mutex_ guards that
 * list.
 */
#include "platform/net/PosixNetwork.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace marrowby {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string errorText(int err) {
    return std::strerror(err);
}

// A socket and the pipe that wakes its waits when the worker is asked to stop.
class PosixConnection final : public Connection {
public:
    PosixConnection(std::chrono::milliseconds ioTimeout, std::stop_token stop)
        : ioTimeout_(ioTimeout) {
        // Both ends are non-blocking, so the write in the stop callback cannot stall the thread
        // that asks for the stop.
        if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0)
            throw NetworkError("cannot make a wake-up pipe: " + errorText(errno));
        // Runs at once if the stop was already asked for.
        stopCallback_.emplace(std::move(stop), [this] {
            // This byte is never read back, so the pipe stays readable and later waits on this
            // connection end with "stopped" too.
            const char b = 1;
            [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
        });
    }

    ~PosixConnection() override {
        // The callback goes first: reset waits for one running on another thread, so it cannot
        // write to a pipe descriptor that is already closed.
        stopCallback_.reset();
        close();
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    PosixConnection(const PosixConnection&) = delete;
    PosixConnection& operator=(const PosixConnection&) = delete;

    // Connects the socket to one resolved address within the deadline.
    void open(const addrinfo& ai, SteadyClock::time_point deadline) {
        fd_ = ::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
        if (fd_ < 0) throw NetworkError("cannot make a socket: " + errorText(errno));
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd_, ai.ai_addr, ai.ai_addrlen) == 0) return;
        // A non-blocking connect normally reports EINPROGRESS and completes in the background.
        if (errno != EINPROGRESS) throw NetworkError(errorText(errno));
        waitFor(POLLOUT, deadline, "connecting");
        // The socket becomes writable after a failed connect as well as a good one; SO_ERROR tells
        // which.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) throw NetworkError(errorText(err));
    }

    void writeAll(std::span<const uint8_t> bytes) override {
        // One deadline covers the whole buffer. With a 5 s time-out, 3 s spent waiting on the
        // first part leaves 2 s for the rest.
        const auto deadline = SteadyClock::now() + ioTimeout_;
        size_t done = 0;
        while (done < bytes.size()) {
            requireOpen();
            // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
            // that could end the process.
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                waitFor(POLLOUT, deadline, "writing");
            } else {
                throw NetworkError("write failed: " + errorText(errno));
            }
        }
    }

    void readExactly(std::span<uint8_t> out) override {
        const auto deadline = SteadyClock::now() + ioTimeout_;
        size_t done = 0;
        while (done < out.size()) {
            const size_t n = readBefore(out.subspan(done), deadline);
            // Zero means the peer closed its side, as the span passed is not empty here. Asking
            // for 10 bytes and getting 4 first reports "4 of 10".
            if (n == 0)
                throw NetworkError("connection closed after " + std::to_string(done) + " of " +
                                   std::to_string(out.size()) + " bytes");
            done += n;
        }
    }

    // Returns what one receive delivers, which may be less than out holds; 0 means end of stream
    // or an empty out.
    size_t readSome(std::span<uint8_t> out) override {
        return readBefore(out, SteadyClock::now() + ioTimeout_);
    }

    void close() noexcept override {
        if (fd_ >= 0) ::close(fd_);
        // The -1 makes a second close do nothing and lets requireOpen refuse later reads and
        // writes.
        fd_ = -1;
    }

private:
    void requireOpen() const {
        if (fd_ < 0) throw NetworkError("connection is closed");
    }

    size_t readBefore(std::span<uint8_t> out, SteadyClock::time_point deadline) {
        if (out.empty()) return 0;
        for (;;) {
            requireOpen();
            // Receiving is tried before waiting, so data that has already arrived costs no poll.
            const ssize_t n = ::recv(fd_, out.data(), out.size(), 0);
            if (n >= 0) return static_cast<size_t>(n);
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                waitFor(POLLIN, deadline, "reading");
                continue;
            }
            throw NetworkError("read failed: " + errorText(errno));
        }
    }

    // Waits until the socket is ready for events; throws on the deadline or a stop request.
    void waitFor(short events, SteadyClock::time_point deadline, const char* what) {
        for (;;) {
            // Rounding up keeps a remainder of 0.4 ms as a 1 ms wait instead of an early time-out.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) throw NetworkError(std::string("timed out ") + what);
            pollfd fds[2] = {{fd_, events, 0}, {wake_[0], POLLIN, 0}};
            // The cap keeps the count within int. With 90 s left it polls for up to 60 s, then
            // loops and works out the rest afresh.
            const int r = ::poll(fds, 2, static_cast<int>(std::min<int64_t>(left.count(), 60000)));
            if (r < 0) {
                if (errno == EINTR) continue;
                throw NetworkError(std::string("poll failed: ") + errorText(errno));
            }
            // The stop is tested before the socket, so it wins when both are ready.
            if (fds[1].revents != 0) throw NetworkError("stopped");
            // An error or hang-up is ready too: the next call on the socket says which.
            if (fds[0].revents != 0) return;
        }
    }

    const std::chrono::milliseconds ioTimeout_;
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    // Optional, so that it can be made after the pipe exists and dropped before the pipe closes.
    std::optional<std::stop_callback<std::function<void()>>> stopCallback_;
};

} // namespace

PosixNetwork::~PosixNetwork() {
    stopWorkers();
}

std::unique_ptr<Connection> PosixNetwork::connect(std::string_view host, int port,
                                                  std::chrono::milliseconds connectTimeout,
                                                  std::chrono::milliseconds ioTimeout,
                                                  std::stop_token stop) {
    if (port <= 0 || port > 65535) throw NetworkError("bad port " + std::to_string(port));
    const std::string where = std::string(host) + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const std::string hostText(host);
    const std::string portText = std::to_string(port);
    const int gai = ::getaddrinfo(hostText.c_str(), portText.c_str(), &hints, &found);
    if (gai != 0 || !found)
        throw NetworkError("cannot resolve " + where + ": " + ::gai_strerror(gai));
    // Frees the address list on return and on throw alike.
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);

    // The deadline starts after name resolution and is shared by the addresses, so a slow first
    // one leaves less time for the next.
    const auto deadline = SteadyClock::now() + connectTimeout;
    std::string lastError = "no address";
    for (const addrinfo* ai = found; ai; ai = ai->ai_next) {
        // A fresh connection per address: a failed one is destroyed with its socket and pipe at
        // the end of its turn.
        auto c = std::make_unique<PosixConnection>(ioTimeout, stop);
        try {
            c->open(*ai, deadline);
            return c;
        } catch (const NetworkError& e) {
            lastError = e.what();
            // After a stop the remaining addresses are not tried, and the error below carries the
            // last reason.
            if (stop.stop_requested()) break;
        }
    }
    throw NetworkError("cannot connect to " + where + ": " + lastError);
}

bool PosixNetwork::startWorker(Work work) {
    std::lock_guard guard(mutex_);
    reap();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        // The jthread passes its own stop token to the lambda. Exceptions are caught inside
        // because one escaping a thread function would terminate the program.
        std::jthread thread([work = std::move(work), finished](std::stop_token stop) {
            try {
                work(std::move(stop));
            } catch (const std::exception& e) {
                Log::line(std::string("NETWORK WORKER FAILED: ") + e.what());
            } catch (...) {
                Log::line("NETWORK WORKER FAILED");
            }
            // The release store pairs with the acquire loads in reap and runningWorkers. It
            // follows the catch blocks, so failed work counts as finished too.
            finished->store(true, std::memory_order_release);
        });
        workers_.push_back(Worker{std::move(thread), std::move(finished)});
    } catch (const std::system_error& e) {
        Log::line(std::string("NETWORK WORKER NOT STARTED: ") + e.what());
        return false;
    }
    return true;
}

void PosixNetwork::stopWorkers() {
    std::list<Worker> stopping;
    {
        // Swapping the list out means the joins run without mutex_, so a worker calling back into
        // startWorker or runningWorkers does not deadlock.
        std::lock_guard guard(mutex_);
        stopping.swap(workers_);
    }
    for (Worker& w : stopping) w.thread.request_stop();
    for (Worker& w : stopping)
        if (w.thread.joinable()) w.thread.join();
}

int PosixNetwork::runningWorkers() const {
    std::lock_guard guard(mutex_);
    int n = 0;
    for (const Worker& w : workers_)
        if (!w.finished->load(std::memory_order_acquire)) ++n;
    return n;
}

// Expects mutex_ to be held, as startWorker does, and joins only workers past their last step.
void PosixNetwork::reap() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished->load(std::memory_order_acquire)) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace marrowby
