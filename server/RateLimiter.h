// A bucket of requests per client address: each address may make `perMinute` requests in a
// burst and earns them back evenly over a minute. Kept in memory by each server process (so
// several servers each hold an address to the rate); safe to use from every worker at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace marrowby {

class RateLimiter {
public:
    // perMinute 0: no limit.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Whether address may make one more request at nowMs (a steady clock, milliseconds).
    bool allow(const std::string& address, int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        int64_t at = 0;
    };
    int perMinute_;
    std::mutex lock_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace marrowby
