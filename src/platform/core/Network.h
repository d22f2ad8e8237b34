// TCP connections and the worker threads that use them, for the game's server requests.
// A worker is started through the network backend and runs on a thread of its own; every
// blocking operation of a connection is bounded by a time-out and by the worker's stop token,
// so stopWorkers() (which the engine calls as it shuts down) ends and joins every worker
// promptly. Connections are used by one thread at a time, the worker that opened them.
//
// The backend is one of the engine's optional services (Engine::network()): the app gives the
// engine its real one, a test its own, and a run without one has no network. The engine does
// not own it; it must outlive the engine.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string_view>

namespace marrowby {

// A failed network operation; what() says why in words for the log.
class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One open TCP connection. Every call throws NetworkError on failure, on its time-out and
// when the worker is asked to stop.
class Connection {
public:
    virtual ~Connection() = default;

    // Writes every byte.
    virtual void writeAll(std::span<const uint8_t> bytes) = 0;
    // Reads exactly out.size() bytes; the peer closing before they have all arrived fails.
    virtual void readExactly(std::span<uint8_t> out) = 0;
    // Reads what has arrived, at least one byte, at most out.size(); 0 when the peer closed.
    virtual size_t readSome(std::span<uint8_t> out) = 0;
    // Closes the connection; errors are ignored. Called again, it does nothing.
    virtual void close() noexcept = 0;
};

class Network {
public:
    using Work = std::function<void(std::stop_token)>;

    virtual ~Network() = default;

    // Opens a connection to host (a dotted IPv4 address or a name) and port within
    // connectTimeout. Each later read or write of the connection must finish within ioTimeout.
    // stop is the calling worker's token: a stop request fails what is under way at once.
    virtual std::unique_ptr<Connection> connect(std::string_view host, int port,
                                                std::chrono::milliseconds connectTimeout,
                                                std::chrono::milliseconds ioTimeout,
                                                std::stop_token stop) = 0;

    // Runs work on a new thread and returns at once; false when no thread could be started.
    virtual bool startWorker(Work work) = 0;
    // Asks every worker running now to stop and waits until all of them have ended.
    virtual void stopWorkers() = 0;
    // Workers still running.
    virtual int runningWorkers() const = 0;
};

} // namespace marrowby
