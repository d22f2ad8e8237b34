/*
 * Passes hand records from the submitting threads to the store through a mutex-guarded queue that
 * one worker thread drains in order. submit() counts each record in, run() counts it out once the
 * store call has returned, and flush() compares the two counts.
 */
#include "history/HandHistoryWriter.h"

#include <atomic>

namespace marrowby {

namespace {
std::atomic<HandHistoryWriter*> installed{nullptr};
}

HandHistoryWriter* HandHistoryWriter::current() {
    return installed.load();
}

void HandHistoryWriter::install(HandHistoryWriter* writer) {
    installed.store(writer);
}

// thread_ is declared last, so the queue, counters and condition variables exist before run()
// starts using them.
HandHistoryWriter::HandHistoryWriter(std::unique_ptr<HandHistoryStore> store)
    : store_(std::move(store)), thread_([this] { run(); }) {}

HandHistoryWriter::~HandHistoryWriter() {
    HandHistoryWriter* self = this;
    // Clears the global pointer only while it still names this writer; one installed later stays.
    installed.compare_exchange_strong(self, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HandHistoryWriter::submit(HandRecord hand) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(hand));
        ++submitted_;
    }
    wake_.notify_one();
}

void HandHistoryWriter::flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = submitted_;
    written_.wait(lock, [&] { return done_ >= target; });
}

void HandHistoryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, with everything written
        HandRecord hand = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked around the store call, so submit() never waits for the store's work.
        lock.unlock();
        store_->add(hand);
        lock.lock();
        ++done_;
        written_.notify_all();
    }
}

} // namespace marrowby
