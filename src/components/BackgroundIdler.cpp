#include "components/BackgroundIdler.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

#include <string>

namespace marrowby {

namespace {
Ref<BackgroundIdler>& slot() {
    static Ref<BackgroundIdler> idler;
    static const bool registered = Statics::add([] { idler.reset(); });
    (void)registered;
    return idler;
}

void setRate(int fps) {
    Engine::current().setTargetFrameRate(fps);
    Log::line("FRAME RATE: " + std::to_string(fps));
}
} // namespace

BackgroundIdler* BackgroundIdler::instance() {
    return slot().get();
}

void BackgroundIdler::start() {
    if (slot() && slot() != this) return;
    slot() = this;
    // Only whole trees survive a scene load; take this element out of the scene's tree
    // rather than keeping the scene's root with it.
    if (element()->parent()) element()->setParent(nullptr);
    element()->surviveSceneLoads();
    setRate(FOREGROUND_FPS);
}

void BackgroundIdler::onFocus(bool focused) {
    if (slot() != this) return;
    if (focused)
        Engine::current().setTargetFrameRate(FOREGROUND_FPS);
    else
        setRate(BACKGROUND_FPS);
}

} // namespace marrowby
