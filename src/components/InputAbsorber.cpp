/*
 * Polls the pointer on each update and raises one static flag shared by all instances, whose reset
 * is registered with Statics.
 */
#include "components/InputAbsorber.h"

#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "ui/RectUtil.h"

namespace marrowby {

bool InputAbsorber::inputAbsorbed = false;

namespace {
const bool registered = Statics::add([] { InputAbsorber::inputAbsorbed = false; });
} // namespace

// Leaves the flag alone when the pointer is elsewhere, so one absorber can't undo what another has
// set.
void InputAbsorber::update() {
    (void)registered;
    const Input& in = Engine::current().input();
    if (in.pointerHeld() && RectUtil::ContainsWorldPoint(element(), in.pointerPosition()))
        inputAbsorbed = true;
}

} // namespace marrowby
