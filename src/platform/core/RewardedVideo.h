// The platform's rewarded-video service: one video kept loaded in the background, shown on
// request, with the events a mobile ad service reports. The game reaches the service installed
// for the run through installed(); none means a platform without one. Implementations call the
// listener on the main thread only (a service whose own callbacks come from elsewhere hands
// them over first), and never from inside initialize().
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace marrowby {

class RewardedVideo {
public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> started;
        std::function<void()> rewarded;
        std::function<void()> closed;
        std::function<void()> leftApplication;
    };

    virtual ~RewardedVideo() = default;

    // Sets the service up for an application id; false with a reason when it cannot be.
    virtual bool initialize(std::string_view appId, std::string& error) = 0;
    // Replaces the receiver of the events.
    virtual void setListener(Listener listener) = 0;
    virtual bool isLoaded() const = 0;
    // Starts loading a video for an ad-unit id; the outcome comes as loaded or failedToLoad.
    virtual void load(std::string_view adUnitId) = 0;
    // Shows the loaded video; nothing when none is loaded.
    virtual void show() = 0;

    // The service of this run, or none.
    static RewardedVideo* installed();
    // Makes service the one of this run (none to remove it); the caller keeps it alive.
    static void install(RewardedVideo* service);
};

} // namespace marrowby
