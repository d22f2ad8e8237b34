/*
 * Builds fetch outcomes, hands one from worker to reader, and screens addresses. finish() stores
 * the result under the mutex and then raises done_; result() checks that flag before it copies the
 * result.
 */
#include "platform/core/Http.h"

#include <cctype>

namespace marrowby {

namespace {
// Only s is lowered, so prefix must already be lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
} // namespace

HttpResult HttpResult::Success(std::string body, int status) {
    HttpResult r;
    r.ok = true;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResult HttpResult::Failure(std::string error, int status) {
    HttpResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

HttpResult HttpRequest::result() const {
    if (!done()) return HttpResult::Failure("not finished");
    std::lock_guard lock(mutex_);
    return result_;
}

void HttpRequest::finish(HttpResult result) {
    std::lock_guard lock(mutex_);
    // The first outcome stands: a late success cannot replace a failure already reported.
    if (done_.load(std::memory_order_relaxed)) return;
    result_ = std::move(result);
    // Set after result_, with release order, so a reader that sees done() also finds the result
    // filled in.
    done_.store(true, std::memory_order_release);
}

bool Http::isFetchableAddress(std::string_view url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false; // no host
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace marrowby
