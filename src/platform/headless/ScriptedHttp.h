// An HTTP client for tests: it fetches nothing, records every address asked for with its
// time-out, and finishes requests the way the test scripts it — at once with a fixed result,
// or later, when the test answers the held requests. Main thread only.
//
//   ScriptedHttp http;
//   Harness h(Harness::WithHttp(&http));
//   http.answerAllWith(HttpResult::Success("admob"));   // or leave held and answer(0, ...)
#pragma once

#include "platform/core/Http.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marrowby {

class ScriptedHttp : public Http {
public:
    // Every later request finishes at once with result.
    void answerAllWith(HttpResult result) { automatic_ = std::move(result); }
    // Later requests stay open until answer() (the default).
    void holdAll() { automatic_.reset(); }

    // Finishes the request asked for i-th (from 0); false when there is none or it is done.
    bool answer(size_t i, HttpResult result);
    // Requests asked for and not finished yet.
    int pending() const;

    // Every address asked for, in order, with its time-out.
    const std::vector<std::string>& urls() const { return urls_; }
    const std::vector<std::chrono::milliseconds>& timeouts() const { return timeouts_; }
    const std::vector<std::shared_ptr<HttpRequest>>& requests() const { return requests_; }

    std::shared_ptr<HttpRequest> Get(std::string_view url,
                                     std::chrono::milliseconds timeout) override;

private:
    std::optional<HttpResult> automatic_;
    std::vector<std::string> urls_;
    std::vector<std::chrono::milliseconds> timeouts_;
    std::vector<std::shared_ptr<HttpRequest>> requests_;
};

} // namespace marrowby
