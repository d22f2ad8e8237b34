#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace marrowby {

namespace {
struct LogState {
    // Recursive so that a sink which logs (or swaps the sink) does not deadlock its own thread.
    std::recursive_mutex lock;
    Log::Sink sink;
};

LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::line(std::string_view text) {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    if (s.sink) {
        // Copy first: the sink may replace itself while it runs.
        Sink sink = s.sink;
        sink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    s.sink = std::move(sink);
}

Log::Sink Log::exchangeSink(Sink sink) {
    LogState& s = state();
    std::lock_guard guard(s.lock);
    std::swap(s.sink, sink);
    return sink;
}

void Log::resetSink() {
    setSink(nullptr);
}

} // namespace marrowby
