// The cashier's way to a rewarded video, and the outcome of the last one, left here by the ad
// events for the next cashier start to report (and reset to 0). Run-wide; main thread only.
#pragma once

namespace marrowby {

class Ads {
public:
    // Outcome codes: the video was not watched to the end; no video could be loaded or shown.
    static constexpr int AD_NOT_FINISHED = -1;
    static constexpr int NO_ADS_AVAILABLE = -2;

    // 0: nothing to report; above 0: chips earned; or one of the codes above.
    static int rewardedChips;

    // Shows a rewarded video (AdmobManager::ShowAd).
    static void ViewAd();
};

} // namespace marrowby
