/*
 * Counts a quit before asking the engine, if any, to stop.
 */
#include "platform/headless/HeadlessDevice.h"

#include "platform/core/Engine.h"

namespace marrowby {

void HeadlessDevice::quit() {
    ++quits_;
    if (Engine* e = Engine::find()) e->requestQuit();
}

} // namespace marrowby
