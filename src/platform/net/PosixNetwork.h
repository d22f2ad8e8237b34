// The real network backend on POSIX sockets: non-blocking TCP sockets driven by poll(), so
// every connect, read and write waits at most its time-out, and a stop request wakes it at
// once through a pipe of its own. Workers are threads owned here; destroying the backend stops
// and joins the ones still running, as stopWorkers() does.
#pragma once

#include "platform/core/Network.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace marrowby {

class PosixNetwork : public Network {
public:
    PosixNetwork() = default;
    ~PosixNetwork() override;
    PosixNetwork(const PosixNetwork&) = delete;
    PosixNetwork& operator=(const PosixNetwork&) = delete;

    std::unique_ptr<Connection> connect(std::string_view host, int port,
                                        std::chrono::milliseconds connectTimeout,
                                        std::chrono::milliseconds ioTimeout,
                                        std::stop_token stop) override;
    bool startWorker(Work work) override;
    void stopWorkers() override;
    int runningWorkers() const override;

private:
    struct Worker {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    // Joins the workers that have ended. Called with mutex_ held.
    void reap();

    mutable std::mutex mutex_;
    std::list<Worker> workers_;
};

} // namespace marrowby
