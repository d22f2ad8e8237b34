// Fetching small text documents over HTTP: an asynchronous GET with a time-out. Get() returns
// at once with a request that a worker fills in; the main thread picks the result up by polling
// done() (a routine waits a frame at a time), so nothing is ever delivered on another thread.
// Every request finishes: with the document, or with a failure when the address is refused,
// the server answers with an error status, the connection fails or the time-out passes.
//
// The client is one of the engine's backends (Engine::http()): the app gives the engine its
// real client, a test its stand-in, and a run without one has no network. The engine does not
// own the client, which must outlive it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace marrowby {

// The outcome of one GET.
struct HttpResult {
    // A success status (2xx) arrived with the whole document.
    bool ok = false;
    // The last HTTP status received; 0 when no answer came.
    int status = 0;
    // The document (empty unless ok).
    std::string body;
    // Why it failed, in words for the log (empty when ok).
    std::string error;

    static HttpResult Success(std::string body, int status = 200);
    static HttpResult Failure(std::string error, int status = 0);
};

// One GET in flight. Shared by the caller and the client's worker; finish() and cancel() may
// come from any thread.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    // True once the result is in.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // The result once done(); a failure saying "not finished" before.
    HttpResult result() const;
    // Asks the client to give up; the request then finishes as a failure soon after.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // Called by the client with the outcome. Only the first call counts.
    void finish(HttpResult result);

private:
    const std::string url_;
    mutable std::mutex mutex_;
    HttpResult result_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
};

class Http {
public:
    // Longest document a client accepts; a longer answer is a failure, not a truncated text.
    static constexpr size_t MAX_BODY_BYTES = size_t{1} << 20;

    virtual ~Http() = default;

    // Starts fetching url and returns at once. Addresses other than http:// and https:// ones
    // are not fetched: the request comes back already finished as a failure.
    virtual std::shared_ptr<HttpRequest> Get(std::string_view url,
                                             std::chrono::milliseconds timeout) = 0;

    // Whether an address is one a client fetches: http or https (any case), a host after the
    // scheme, and no spaces or control characters.
    static bool isFetchableAddress(std::string_view url);
};

} // namespace marrowby
