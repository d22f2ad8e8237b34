/*
 * Accepts IPv4 TCP connections on a set of listening sockets and carries each through a single
 * request and its answer, framed or HTTP. One epoll thread owns the connections: it reads until a
 * request is whole, queues it as a job, and later sends the answer without blocking. Worker
 * threads run the handlers and queue their replies, then wake the epoll thread through an eventfd.
 * Jobs and replies cross between the threads only through two queues, each under its own mutex.
 * Listening sockets made by listenOn are handed to the constructor, which starts the threads;
 * stop() ends the epoll thread first and the workers after it.
 */
#include "server/ConnectionLoop.h"

#include "platform/core/Log.h"
#include "server/FrameReader.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace marrowby {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// epoll tags below this are the wake-up descriptor (0) and the listeners (1 + index).
constexpr uint64_t FIRST_CONNECTION = 1024;
// How often deadlines are looked at, and how long a connection is drained after its answer
// (so that closing it does not reset the answer away before the client has read it).
constexpr milliseconds SWEEP_EVERY{25};
constexpr milliseconds DRAIN_FOR{1000};
// 256 * 1024 is 262144 bytes: sixteen full 16384-byte reads just reach it and a seventeenth goes
// over, which ends the drain before its time is up.
constexpr size_t MAX_DRAIN_BYTES = 256 * 1024;
// How long stop() waits for the requests the workers hold.
constexpr milliseconds STOP_GRACE{5000};

} // namespace

struct ConnectionLoop::Impl {
    // A served connection moves through these from left to right and never back, so it carries one
    // request only. A refused one skips Working, since the loop itself supplies the answer. The
    // deadline counts in every phase but Working, where the time is the handler's.
    enum class Phase { Reading, Working, Writing, Draining };

    struct Conn {
        int fd = -1;
        int service = 0;
        Wire wire = Wire::Frame;
        std::string peer;
        Phase phase = Phase::Reading;
        FrameReader frame;
        HttpReader http;
        std::vector<uint8_t> out;
        size_t sent = 0;
        size_t drained = 0;
        bool gone = false; // the client hung up while its request was being answered
        Clock::time_point deadline;
        explicit Conn(uint32_t cap) : frame(cap) {}
    };

    struct Job {
        uint64_t conn = 0;
        Request request;
    };

    std::vector<Listener> listeners;
    std::vector<Handler> handlers;
    Refusal refusal;
    Limits limits;

    int epfd = -1;
    int wakefd = -1;
    bool listening = true;
    // Touched by the loop thread alone once it runs, so it has no lock; workers know a connection
    // only by its id.
    std::map<uint64_t, Conn> conns; // in the order they were accepted
    // Ids only grow and are not reused, so begin() is the oldest connection, and a late event or
    // reply cannot reach a newer connection that got the same descriptor number. Starting at
    // FIRST_CONNECTION keeps them apart from the tags of the wake-up descriptor and the listeners.
    uint64_t nextId = FIRST_CONNECTION;

    std::mutex jobsLock;
    std::condition_variable jobsReady;
    std::deque<Job> jobs;
    bool jobsClosed = false;

    std::mutex doneLock;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> done;

    std::atomic<bool> stopRequested{false};
    bool stopped = false;
    std::thread loop;
    std::vector<std::thread> workers;

    // Wakes add up in the eventfd's counter, and one read clears them all, so several replies may
    // be handled in a single pass.
    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakefd, &one, sizeof one);
    }

    // EPOLL_CTL_MOD replaces the tag along with the events, so the id has to be passed again on
    // each change.
    void watch(uint64_t id, int fd, uint32_t events, int op) {
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = id;
        epoll_ctl(epfd, op, fd, &ev);
    }

    // Erases the map entry, so the iterator and any Conn reference are dead afterwards. read,
    // write, drain, dispatch's callers and answer rely on this: whoever calls something that may
    // close returns without touching the connection again. The freed descriptor may be what
    // accepting was waiting for, hence the attempt to resume.
    void close(std::map<uint64_t, Conn>::iterator it) {
        epoll_ctl(epfd, EPOLL_CTL_DEL, it->second.fd, nullptr);
        ::close(it->second.fd);
        conns.erase(it);
        if (!listening && !stopRequested) resumeListening();
    }

    void pauseListening() {
        for (const auto& l : listeners) epoll_ctl(epfd, EPOLL_CTL_DEL, l.fd, nullptr);
        listening = false;
    }
    void resumeListening() {
        for (size_t i = 0; i < listeners.size(); ++i) {
            watch(1 + i, listeners[i].fd, EPOLLIN, EPOLL_CTL_ADD);
        }
        listening = true;
    }

    // The oldest connection still sending its request, the one to drop for a newcomer.
    bool dropOldestSender(const char* why) {
        for (auto it = conns.begin(); it != conns.end(); ++it) {
            // Working and Writing connections are passed over because their answers are still
            // owed. A Draining one has had its whole answer handed to the kernel, so it goes
            // without a log line.
            if (it->second.phase == Phase::Reading || it->second.phase == Phase::Draining) {
                if (it->second.phase == Phase::Reading) {
                    Log::line(std::string(why) + ": DROPPING THE OLDEST CONNECTION, FROM " +
                              it->second.peer);
                }
                close(it);
                return true;
            }
        }
        return false;
    }

    // Takes connections until the backlog is empty, reported as EAGAIN. An interrupted call, or a
    // client that left before being accepted, just moves on to the next.
    void acceptAll(size_t index) {
        const Listener& l = listeners[index];
        for (;;) {
            sockaddr_in addr{};
            socklen_t len = sizeof addr;
            const int fd = accept4(l.fd, reinterpret_cast<sockaddr*>(&addr), &len,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) return;
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    if (dropOldestSender("OUT OF DESCRIPTORS")) continue;
                    Log::line("OUT OF DESCRIPTORS: NOT ACCEPTING FOR NOW");
                    // The listeners are level-triggered: with clients still in the backlog and no
                    // descriptor to give them, epoll_wait would return at once over and over. They
                    // stay out of the set until a connection closes or the next sweep.
                    pauseListening();
                    return;
                }
                Log::line(std::string("ACCEPT FAILED: ") + std::strerror(errno));
                return;
            }
            // With a limit of 100 and 100 connections open, the oldest droppable one is closed
            // first and the newcomer becomes the 100th again.
            if (static_cast<int>(conns.size()) >= limits.maxConnections &&
                !dropOldestSender("CONNECTION LIMIT")) {
                ::close(fd); // every open connection is being answered: no room at all
                continue;
            }
            const int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
            const uint64_t id = nextId++;
            auto [it, _] = conns.emplace(id, Conn(limits.maxRequestBytes));
            Conn& c = it->second;
            c.fd = fd;
            c.service = l.service;
            c.wire = l.wire;
            c.peer = text;
            // Set once for the whole request. Arriving bytes do not extend it, so a client that
            // sends slowly is cut off at the same moment as a silent one.
            c.deadline = Clock::now() + milliseconds(limits.requestDeadlineMs);
            watch(id, fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    void handle(uint64_t id, uint32_t events) {
        // One epoll_wait batch can hold an event for a connection that an earlier event in the
        // batch closed, for example one dropped to make room for a newcomer. The lookup by id lets
        // such an event fall through.
        auto it = conns.find(id);
        if (it == conns.end()) return;
        Conn& c = it->second;
        switch (c.phase) {
        case Phase::Reading: read(it); break;
        case Phase::Writing: write(it); break;
        case Phase::Draining: drain(it); break;
        case Phase::Working:
            // Nothing to read any more; the answer comes from a worker. A hang-up is reported
            // again and again until the descriptor is out of the set, so it is taken out.
            if (events & (EPOLLERR | EPOLLHUP)) {
                epoll_ctl(epfd, EPOLL_CTL_DEL, c.fd, nullptr);
                c.gone = true;
            }
            break;
        }
    }

    // Reads until the request is whole, refused, or the socket has no more for now. Partial input
    // stays in the connection's reader, so the next event carries on from there.
    void read(std::map<uint64_t, Conn>::iterator it) {
        Conn& c = it->second;
        uint8_t buf[16384];
        for (;;) {
            const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n == 0) { // the client gave up before its request was whole
                close(it);
                return;
            }
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) close(it);
                return;
            }
            const std::span<const uint8_t> data(buf, static_cast<size_t>(n));
            if (c.wire == Wire::Frame) {
                c.frame.feed(data);
                if (c.frame.state() == FrameReader::State::TooLarge) {
                    Log::line("REQUEST TOO LONG FROM " + c.peer + ": " +
                              std::to_string(c.frame.announced()) + " BYTES");
                    answer(it, refusal(c.service, c.wire));
                    return;
                }
                if (c.frame.state() == FrameReader::State::Complete) {
                    dispatch(it);
                    return;
                }
            } else {
                c.http.feed(data);
                if (c.http.state() == HttpReader::State::Bad) {
                    Log::line("BAD PAGE REQUEST FROM " + c.peer + ": " + c.http.problem());
                    answer(it, refusal(c.service, c.wire));
                    return;
                }
                if (c.http.state() == HttpReader::State::Complete) {
                    dispatch(it);
                    return;
                }
            }
        }
    }

    void dispatch(std::map<uint64_t, Conn>::iterator it) {
        Conn& c = it->second;
        c.phase = Phase::Working;
        // With no events asked for, bytes the client sends beyond its request cannot keep waking
        // the loop. epoll still reports errors and hang-ups, which handle() looks for in this
        // phase.
        watch(it->first, c.fd, 0, EPOLL_CTL_MOD);
        Job job;
        job.conn = it->first;
        job.request.service = c.service;
        job.request.wire = c.wire;
        job.request.peer = c.peer;
        if (c.wire == Wire::Frame) {
            job.request.bytes = c.frame.takeBody();
        } else {
            job.request.method = c.http.method();
            job.request.target = c.http.target();
            const std::string& body = c.http.body();
            job.request.bytes.assign(body.begin(), body.end());
        }
        {
            std::lock_guard<std::mutex> hold(jobsLock);
            jobs.push_back(std::move(job));
        }
        jobsReady.notify_one();
    }

    // Takes both a worker's reply and a refusal made by the loop. It tries to send at once, and
    // may have closed the connection by the time it returns.
    void answer(std::map<uint64_t, Conn>::iterator it, std::vector<uint8_t> bytes) {
        Conn& c = it->second;
        if (bytes.empty() || c.gone) { // no answer, or nobody left to take it
            close(it);
            return;
        }
        c.out = std::move(bytes);
        c.sent = 0;
        c.phase = Phase::Writing;
        c.deadline = Clock::now() + milliseconds(limits.requestDeadlineMs);
        write(it);
    }

    void write(std::map<uint64_t, Conn>::iterator it) {
        Conn& c = it->second;
        while (c.sent < c.out.size()) {
            const ssize_t n =
                ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    // The socket's buffer is full. If 60000 of 100000 bytes went out, sent stays
                    // at 60000 and the next EPOLLOUT resumes from there.
                    watch(it->first, c.fd, EPOLLOUT, EPOLL_CTL_MOD);
                    return;
                }
                close(it);
                return;
            }
            c.sent += static_cast<size_t>(n);
        }
        // Answered: no more from us; read what the client still sends until it closes.
        ::shutdown(c.fd, SHUT_WR);
        c.phase = Phase::Draining;
        c.deadline = Clock::now() + DRAIN_FOR;
        watch(it->first, c.fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
        // Input may already be waiting, or the client may have closed, so it is looked at now
        // instead of after another epoll_wait.
        drain(it);
    }

    void drain(std::map<uint64_t, Conn>::iterator it) {
        Conn& c = it->second;
        uint8_t buf[16384];
        for (;;) {
            const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) break;
            // Counted over the connection's whole drain, not per call, so the limit also holds
            // when the bytes come in small pieces.
            c.drained += static_cast<size_t>(n);
            if (c.drained > MAX_DRAIN_BYTES) break;
        }
        close(it);
    }

    void finishJobs() {
        std::vector<std::pair<uint64_t, std::vector<uint8_t>>> ready;
        {
            std::lock_guard<std::mutex> hold(doneLock);
            // Swapping empties the shared list under a short lock; the sends then run without it,
            // so workers can go on adding replies.
            ready.swap(done);
        }
        for (auto& [id, bytes] : ready) {
            auto it = conns.find(id);
            if (it != conns.end()) answer(it, std::move(bytes));
        }
    }

    void sweep(Clock::time_point now) {
        // Accepting stopped for want of descriptors: try again now and then.
        if (!listening && !stopRequested) resumeListening();
        for (auto it = conns.begin(); it != conns.end();) {
            // Taken before close() erases the current entry; erasing from a std::map leaves the
            // other iterators valid.
            auto next = std::next(it);
            const Conn& c = it->second;
            if (c.phase != Phase::Working && c.deadline <= now) {
                if (c.phase == Phase::Reading) {
                    Log::line("REQUEST DEADLINE PASSED: CUTTING OFF " + c.peer);
                }
                close(it);
            }
            it = next;
        }
    }

    // Drops the connections whose requests are not yet whole and leaves the rest to finish.
    // Clearing the listeners also ensures that nothing is put back into the epoll set by a later
    // resume.
    void beginStop() {
        for (const auto& l : listeners) {
            epoll_ctl(epfd, EPOLL_CTL_DEL, l.fd, nullptr);
            ::close(l.fd);
        }
        listeners.clear();
        listening = false;
        for (auto it = conns.begin(); it != conns.end();) {
            auto next = std::next(it);
            if (it->second.phase == Phase::Reading) close(it);
            it = next;
        }
    }

    void run() {
        epoll_event events[256];
        bool stopping = false;
        Clock::time_point stopBy{};
        Clock::time_point lastSweep = Clock::now();
        for (;;) {
            const int n = epoll_wait(epfd, events, 256, static_cast<int>(SWEEP_EVERY.count()));
            for (int i = 0; i < n; ++i) {
                const uint64_t tag = events[i].data.u64;
                if (tag == 0) {
                    uint64_t count = 0;
                    // The counter is cleared before the replies are collected. The other way
                    // round, a reply added between the two steps would have its wake-up swallowed
                    // and would wait for the next one.
                    [[maybe_unused]] const ssize_t r = ::read(wakefd, &count, sizeof count);
                    finishJobs();
                } else if (tag < FIRST_CONNECTION) {
                    if (!stopping && tag - 1 < listeners.size()) acceptAll(tag - 1);
                } else {
                    handle(tag, events[i].events);
                }
            }
            const auto now = Clock::now();
            if (stopRequested && !stopping) {
                stopping = true;
                stopBy = now + STOP_GRACE;
                beginStop();
            }
            // Traffic can make epoll_wait return early, so the time is checked here. With a sweep
            // at 0 ms, an event at 24 ms brings none, and the following wait may last until 49 ms:
            // a deadline can be overrun by nearly two intervals, plus the time spent handling
            // events.
            if (now - lastSweep >= SWEEP_EVERY) {
                lastSweep = now;
                sweep(now);
            }
            if (stopping && (conns.empty() || now >= stopBy)) break;
        }
        while (!conns.empty()) close(conns.begin());
    }

    void work(size_t index) {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> hold(jobsLock);
                jobsReady.wait(hold, [&] { return jobsClosed || !jobs.empty(); });
                // Jobs still queued are worked off even after jobsClosed is set; a worker leaves
                // only when there is nothing left to take.
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            std::vector<uint8_t> reply;
            try {
                // Worker i calls only handlers[i], so no handler runs on two threads at once. Any
                // worker may take a job of any service, so each handler must be able to serve them
                // all.
                reply = handlers[index](job.request);
            } catch (const std::exception& e) {
                // The reply stays empty, which answer() treats as a close without an answer. It is
                // still queued, because the connection sits in Working with no deadline until a
                // reply arrives.
                Log::line(std::string("REQUEST FAILED: ") + e.what());
            }
            {
                std::lock_guard<std::mutex> hold(doneLock);
                done.emplace_back(job.conn, std::move(reply));
            }
            wake();
        }
    }
};

ConnectionLoop::ConnectionLoop(std::vector<Listener> listeners, std::vector<Handler> handlers,
                               Refusal refusal, Limits limits)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.listeners = std::move(listeners);
    m.handlers = std::move(handlers);
    m.refusal = std::move(refusal);
    m.limits = limits;
    m.epfd = epoll_create1(EPOLL_CLOEXEC);
    m.wakefd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m.watch(0, m.wakefd, EPOLLIN, EPOLL_CTL_ADD);
    m.resumeListening();
    for (size_t i = 0; i < m.handlers.size(); ++i) {
        // The threads hold a reference to the Impl, which stays at one address on the heap, and
        // stop() joins them before it is destroyed.
        m.workers.emplace_back([&m, i] { m.work(i); });
    }
    m.loop = std::thread([&m] { m.run(); });
}

ConnectionLoop::~ConnectionLoop() {
    stop();
}

// A repeated call returns at once, so the destructor may follow an explicit stop. Calls must not
// overlap, as stopped is a plain bool, and a handler must not call this, since it would wait for
// its own thread.
void ConnectionLoop::stop() {
    Impl& m = *impl_;
    if (m.stopped) return;
    m.stopped = true;
    m.stopRequested = true;
    m.wake();
    // After this join nobody adds jobs, so the queue can be closed. The workers are joined before
    // the descriptors are closed because each writes to wakefd after its last job.
    m.loop.join();
    {
        std::lock_guard<std::mutex> hold(m.jobsLock);
        m.jobsClosed = true;
    }
    m.jobsReady.notify_all();
    for (auto& w : m.workers) w.join();
    for (const auto& l : m.listeners) ::close(l.fd);
    ::close(m.wakefd);
    ::close(m.epfd);
}

// Gives a non-blocking listening socket that the caller owns, or -1 with the reason in error.
// Non-blocking matters to acceptAll, which calls accept4 until it would block.
int ConnectionLoop::listenOn(const std::string& address, int port, std::string& error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        error = "'" + address + "' is not an IPv4 address";
        return -1;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 4096) != 0) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " +
                std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// The port in host byte order, or 0 on failure. After listenOn with port 0, where the system picks
// a free port, this tells which one it was.
int ConnectionLoop::boundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

} // namespace marrowby
