/*
 * Turns a pointer's horizontal position into a value between the two limits and reports it only
 * when it differs from the last.
 */
#include "components/Slider.h"

#include "ui/RectUtil.h"

#include <algorithm>

namespace marrowby {

void Slider::setValue(float v) {
    // The limits may be given in reverse order, which std::clamp does not accept.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    const float next = std::clamp(v, lo, hi);
    if (next == value_) return;
    value_ = next;
    if (onValueChanged) onValueChanged(value_);
}

void Slider::follow(Vec2 screenPoint) {
    // With limits 10 and 20, a press a quarter of the way across gives 10 + 0.25 * 10 = 12.5.
    const float t = RectUtil::NormalizedPositionInRect(element(), screenPoint, true).x;
    setValue(minValue + t * (maxValue - minValue));
}

} // namespace marrowby
