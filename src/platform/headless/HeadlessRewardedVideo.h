// A rewarded-video service for tests: it records what the game asks of it and fires the events
// only when the test says so. It installs itself for as long as it lives.
//
//   HeadlessRewardedVideo ads;          // installed
//   h.runFrames(1);                     // the game sets it up and asks for a video
//   ads.finishLoading();                // "loaded"
//   ads.watchToTheEnd();                // opening, started, rewarded, closed
#pragma once

#include "platform/core/RewardedVideo.h"

#include <string>
#include <vector>

namespace marrowby {

class HeadlessRewardedVideo : public RewardedVideo {
public:
    HeadlessRewardedVideo() { install(this); }
    ~HeadlessRewardedVideo() override {
        if (installed() == this) install(nullptr);
    }
    HeadlessRewardedVideo(const HeadlessRewardedVideo&) = delete;
    HeadlessRewardedVideo& operator=(const HeadlessRewardedVideo&) = delete;

    // ---- what the test sets ----
    // initialize() fails with this reason while it is not empty.
    std::string initError;

    // ---- what the game asked ----
    std::vector<std::string> initializedWith; // application ids, one per initialize()
    std::vector<std::string> loadsFor;        // ad-unit ids, one per load()
    int shows = 0;                            // show() calls with a video loaded
    bool hasListener() const { return bool(listener_.loaded); }

    // ---- the service's side ----
    void finishLoading() {
        loaded_ = true;
        if (listener_.loaded) listener_.loaded();
    }
    void failLoading(const std::string& message) {
        loaded_ = false;
        if (listener_.failedToLoad) listener_.failedToLoad(message);
    }
    // The video as a mobile service plays it: opening and started on show(), then the test
    // says how it ends.
    void watchToTheEnd() {
        fire(listener_.rewarded);
        fire(listener_.closed);
    }
    void closeEarly() { fire(listener_.closed); }
    void leaveApplication() { fire(listener_.leftApplication); }

    bool initialize(std::string_view appId, std::string& error) override {
        initializedWith.emplace_back(appId);
        if (!initError.empty()) {
            error = initError;
            return false;
        }
        return true;
    }
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    bool isLoaded() const override { return loaded_; }
    void load(std::string_view adUnitId) override { loadsFor.emplace_back(adUnitId); }
    void show() override {
        if (!loaded_) return;
        ++shows;
        loaded_ = false;
        fire(listener_.opening);
        fire(listener_.started);
    }

private:
    static void fire(const std::function<void()>& f) {
        if (f) f();
    }

    Listener listener_;
    bool loaded_ = false;
};

} // namespace marrowby
