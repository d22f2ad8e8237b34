/*
 * Reads the held pointer state, answering false when no engine exists.
 */
#include "components/EventUtil.h"

#include "platform/core/Engine.h"

namespace marrowby {

bool EventUtil::mouseDown() {
    Engine* engine = Engine::find();
    return engine && engine->input().pointerHeld();
}

} // namespace marrowby
