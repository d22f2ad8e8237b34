/*
 * Plays the clicks at once and the table-opening sound from a delayed routine, through the one
 * instance that won the claim in start(). Without an instance the static calls do nothing.
 */
#include "table/PersistentSound.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Singleton.h"
#include "platform/core/SoundPlayer.h"

namespace marrowby {

namespace {

// An unset preference reads as 0, which leaves the sound on.
bool soundOff() {
    return Engine::current().prefs().GetInt("prefs_sound", 0) == 1;
}

void playOn(const Ref<SoundPlayer>& player) {
    if (SoundPlayer* p = player.get()) p->play();
}

} // namespace

PersistentSound* PersistentSound::instance() {
    return Singleton<PersistentSound>::instance();
}

void PersistentSound::start() {
    // A second instance stops here, before its element could be made to survive scene loads.
    if (!Singleton<PersistentSound>::claim(this)) return;
    element()->surviveSceneLoads();
}

void PersistentSound::ClickPress() {
    PersistentSound* s = instance();
    if (!s || soundOff()) return;
    playOn(s->clickPress);
}

void PersistentSound::ClickRelease() {
    PersistentSound* s = instance();
    if (!s || soundOff()) return;
    playOn(s->clickRelease);
}

void PersistentSound::OpenScene() {
    PersistentSound* s = instance();
    if (!s || !s->isActiveAndEnabled()) return;
    s->startRoutine(s->OpenScene0());
}

Routine PersistentSound::OpenScene0() {
    co_await Wait(0.25f);
    playOn(openScene);
}

} // namespace marrowby
