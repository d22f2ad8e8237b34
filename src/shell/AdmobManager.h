// Keeps one rewarded video of the platform's service loaded for the whole run, shows it on
// request and turns the service's events into chips and scene reloads. The first live
// AdmobManager becomes the singleton and survives scene loads; a later one (each lobby and
// cashier scene carries one) switches its own element off. The set-up is tried on the first
// frame and, while it has not succeeded, again every RETRY_SECONDS. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace marrowby {

class RewardedVideo;

class AdmobManager : public Component {
public:
    static constexpr int RETRY_SECONDS = 6;
    // Chips for a video watched to its reward.
    static constexpr int REWARD_CHIPS = 200;

    static Ref<AdmobManager> singleton;
    // The service once set up; none before, and again after a video closes.
    static RewardedVideo* rewardBasedVideo;

    // Seconds clock of the last set-up attempt; 0: none yet.
    int64_t lastConnectedTime = 0;

    // Shows the loaded video, or reports (on the reloaded scene) that none is available.
    static void ShowAd();
    // Asks for a video unless one is loaded.
    static void LoadAd();

protected:
    void start() override;
    void update() override;

private:
    void setUp();
};

} // namespace marrowby
