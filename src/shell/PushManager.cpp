/*
 * Logs its start and empties the push token, which the statics reset also clears, so no earlier
 * token is carried over.
 */
#include "shell/PushManager.h"

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace marrowby {

std::string PushManager::pushToken;

namespace {
const bool staticsRegistered = Statics::add([] { PushManager::pushToken.clear(); });
} // namespace

void PushManager::start() {
    (void)staticsRegistered;
    Log::line("STARTING PUSH MANAGER");
    pushToken.clear();
}

} // namespace marrowby
