// The debug log's lines, collected for the life of the object; the log goes back to its
// default sink afterwards. Lines may come from any thread (the audio callback logs from its
// own), so the collection is locked. Shared by every test folder that reads the log without a
// whole Harness (which keeps its own).
#pragma once

#include "platform/core/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby::test {

class LogCapture {
public:
    LogCapture() {
        Log::setSink([this](std::string_view line) {
            std::lock_guard<std::mutex> hold(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~LogCapture() { Log::resetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line so far, in order.
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return lines_;
    }
    size_t size() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return lines_.size();
    }
    // Some line is exactly line.
    bool has(std::string_view line) const {
        return any([&](const std::string& l) { return l == line; });
    }
    // Some line starts with prefix.
    bool startsWith(std::string_view prefix) const {
        return any([&](const std::string& l) { return l.starts_with(prefix); });
    }
    // Some line contains part.
    bool contains(std::string_view part) const { return count(part) > 0; }
    // Lines that contain part.
    int count(std::string_view part) const {
        std::lock_guard<std::mutex> hold(mutex_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }

private:
    template <class Pred> bool any(Pred pred) const {
        std::lock_guard<std::mutex> hold(mutex_);
        return std::any_of(lines_.begin(), lines_.end(), pred);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace marrowby::test
