#include "table/Sounds.h"

#include "platform/core/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"

namespace marrowby {

bool Sounds::noSound = false;

namespace {
const bool registered = Statics::add([] { Sounds::noSound = false; });
} // namespace

void Sounds::PlaySound(const std::string& soundName) {
    (void)registered;
    if (noSound || soundName.empty()) return;
    Engine::current().audio().playClipAtPoint(AudioClip(soundName), Vec3{0, 0, 0});
}

} // namespace marrowby
