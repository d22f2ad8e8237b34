/*
 * Finds the settings entry for the running device's package id afresh on each call, so both
 * getters read from the same entry.
 */
#include "shell/Version.h"

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"

namespace marrowby {

namespace {
AdIds idsOfThisBuild() {
    const Engine& engine = Engine::current();
    return engine.settings().adIdsFor(engine.device().packageId());
}
} // namespace

std::string Version::AdMobAppID() {
    return idsOfThisBuild().appId;
}

std::string Version::AdMobAdID() {
    return idsOfThisBuild().adUnitId;
}

} // namespace marrowby
