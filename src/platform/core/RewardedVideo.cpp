/*
 * Holds the run's rewarded-video service as a plain pointer, null until one is installed.
 */
#include "platform/core/RewardedVideo.h"

namespace marrowby {

namespace {
RewardedVideo* service = nullptr;
} // namespace

RewardedVideo* RewardedVideo::installed() {
    return service;
}

void RewardedVideo::install(RewardedVideo* s) {
    service = s;
}

} // namespace marrowby
