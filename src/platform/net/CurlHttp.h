// The real HTTP client, on libcurl: each GET runs on a worker thread of its own, bounded by
// its time-out (connecting included), following at most a few redirects and only ever speaking
// http or https, also after a redirect. The worker touches only its request; the main thread
// polls the request for the result. Destroying the client cancels what is still running and
// waits for its workers, so none outlives it.
#pragma once

#include "platform/core/Http.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace marrowby {

class CurlHttp : public Http {
public:
    struct Options {
        // Redirects followed before the request fails.
        int maxRedirects = 5;
        // Longest document accepted.
        size_t maxBodyBytes = MAX_BODY_BYTES;
        std::string userAgent = "marrowby-holdem";
    };

    CurlHttp();
    explicit CurlHttp(Options options);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    std::shared_ptr<HttpRequest> Get(std::string_view url,
                                     std::chrono::milliseconds timeout) override;

    // Workers still running.
    int running() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
        std::shared_ptr<HttpRequest> request;
    };

    // Joins the workers that are done. Called with mutex_ held.
    void reap();

    const Options options_;
    mutable std::mutex mutex_;
    std::list<Worker> workers_;
};

} // namespace marrowby
