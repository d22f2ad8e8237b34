/*
 * Routes a sound name to the one live player that Singleton tracks, dropping it silently when
 * muted or empty and logging it when no player can take it.
 */
#include "anim/StepSounds.h"

#include "platform/core/Log.h"
#include "platform/core/Singleton.h"
#include "platform/core/Statics.h"

namespace marrowby {

bool StepSounds::noSound = false;

namespace {
const bool registered = Statics::add([] { StepSounds::noSound = false; });
} // namespace

StepSounds* StepSounds::instance() {
    return Singleton<StepSounds>::instance();
}

bool StepSounds::claimInstance() {
    (void)registered;
    return Singleton<StepSounds>::claim(this);
}

void StepSounds::PlaySound(const std::string& soundName) {
    (void)registered;
    if (noSound || soundName.empty()) return;
    StepSounds* s = instance();
    // A live but disabled player counts as missing, so its play is not called.
    if (!s || !s->isActiveAndEnabled()) {
        Log::line("SOUND " + soundName + ": no sound player");
        return;
    }
    s->play(soundName);
}

} // namespace marrowby
