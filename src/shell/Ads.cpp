/*
 * Passes the request for a video to AdmobManager and holds the outcome for the cashier to report.
 */
#include "shell/Ads.h"

#include "platform/core/Statics.h"
#include "shell/AdmobManager.h"

namespace marrowby {

int Ads::rewardedChips = 0;

namespace {
const bool staticsRegistered = Statics::add([] { Ads::rewardedChips = 0; });
} // namespace

void Ads::ViewAd() {
    (void)staticsRegistered;
    AdmobManager::ShowAd();
}

} // namespace marrowby
