/*
 * Lazily refilled token buckets, one per address: a call brings its own bucket up to date from the
 * time passed, then takes one token, all under one mutex.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace marrowby {

namespace {
// Past this many addresses the full buckets (addresses quiet for a minute) are forgotten.
constexpr size_t PRUNE_AT = 50000;
} // namespace

bool RateLimiter::allow(const std::string& address, int64_t nowMs) {
    if (perMinute_ <= 0) return true;
    std::lock_guard<std::mutex> hold(lock_);
    const double capacity = perMinute_;
    const double perMs = capacity / 60000.0;
    if (buckets_.size() > PRUNE_AT) {
        std::erase_if(buckets_, [&](const auto& entry) {
            // A bucket that would be full by now acts just like a new one, so forgetting it
            // changes no answer.
            return entry.second.tokens + double(nowMs - entry.second.at) * perMs >= capacity;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{capacity, nowMs});
    Bucket& b = it->second;
    if (!fresh) {
        b.tokens =
            std::min(capacity, b.tokens + double(std::max<int64_t>(0, nowMs - b.at)) * perMs);
        b.at = nowMs;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

} // namespace marrowby
