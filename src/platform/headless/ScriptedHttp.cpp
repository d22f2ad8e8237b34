/*
 * Answers requests from a script instead of a network. Get records the address, time-out and
 * request at the same index of three lists, then finishes the request at once or leaves it open
 * for answer().
 */
#include "platform/headless/ScriptedHttp.h"

namespace marrowby {

std::shared_ptr<HttpRequest> ScriptedHttp::Get(std::string_view url,
                                               std::chrono::milliseconds timeout) {
    auto request = std::make_shared<HttpRequest>(std::string(url));
    urls_.emplace_back(url);
    timeouts_.push_back(timeout);
    requests_.push_back(request);
    // The same refusal a real client makes, so tests see what the game would.
    if (!isFetchableAddress(url))
        request->finish(HttpResult::Failure("refused address: " + std::string(url)));
    else if (automatic_)
        request->finish(*automatic_);
    return request;
}

bool ScriptedHttp::answer(size_t i, HttpResult result) {
    // The range test comes first, so requests_[i] is not read past the end.
    if (i >= requests_.size() || requests_[i]->done()) return false;
    requests_[i]->finish(std::move(result));
    return true;
}

int ScriptedHttp::pending() const {
    int n = 0;
    for (const auto& r : requests_)
        if (!r->done()) ++n;
    return n;
}

} // namespace marrowby
