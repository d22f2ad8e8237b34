// Small step builders shared by the seats (hero and opponents): a fade of one element's visual
// and a move of one element, queued on a sequencer. Null elements queue a step that only takes
// its time, as the sequencer skips what is gone.
#pragma once

#include "anim/CustomAnimation.h"
#include "anim/CustomAnimator.h"
#include "platform/core/Element.h"
#include "platform/core/Math.h"

#include <memory>

namespace marrowby::seat_steps {

// Fades element's visual from its present alpha to `to` over seconds.
inline void fade(CustomAnimator& on, Element* element, float to, float seconds, bool async) {
    auto step = std::make_shared<CustomAnimation>(element, seconds);
    step->alpha2 = to;
    step->async = async;
    on.AddAnimation(std::move(step));
}

// Moves element's local position from `from` to `to` over seconds.
inline void move(CustomAnimator& on, Element* element, Vec3 from, Vec3 to, float seconds,
                 bool async) {
    auto step = std::make_shared<CustomAnimation>(element, seconds);
    step->position1 = from;
    step->position2 = to;
    step->async = async;
    on.AddAnimation(std::move(step));
}

} // namespace marrowby::seat_steps
