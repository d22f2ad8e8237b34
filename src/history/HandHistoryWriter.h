// Keeps finished hands off the frame: the table hands each record over (a move under a lock)
// and a worker thread of the writer's own adds it to the store. Reading goes straight to the
// store, which has its own lock; flush() first when the hands just handed over must be in it.
//
// The writer owns its store and its thread; destroying it writes what is still queued, then
// joins. submit() and flush() may be called from any thread.
#pragma once

#include "history/HandHistoryStore.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace marrowby {

class HandHistoryWriter {
public:
    explicit HandHistoryWriter(std::unique_ptr<HandHistoryStore> store);
    ~HandHistoryWriter();
    HandHistoryWriter(const HandHistoryWriter&) = delete;
    HandHistoryWriter& operator=(const HandHistoryWriter&) = delete;

    // Queues the hand for the store and returns at once.
    void submit(HandRecord hand);
    // Waits until every hand submitted before the call is in the store.
    void flush();

    // The run the hands belong to (its start on the local clock); set before the first hand.
    void setSession(int64_t session) { session_ = session; }
    int64_t session() const { return session_; }

    HandHistoryStore& store() { return *store_; }
    const HandHistoryStore& store() const { return *store_; }

    // The game's writer, installed by the app at start-up; null when none (tests of other
    // things, simulators): then nothing is recorded.
    static HandHistoryWriter* current();
    static void install(HandHistoryWriter* writer);

private:
    void run();

    std::unique_ptr<HandHistoryStore> store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::deque<HandRecord> queue_;
    uint64_t submitted_ = 0;
    uint64_t done_ = 0;
    bool stopping_ = false;
    int64_t session_ = 0;
    std::thread thread_;
};

} // namespace marrowby
