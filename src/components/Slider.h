// A horizontal slider: a value from minValue to maxValue set by pressing or dragging across
// its element (the left edge is the minimum, the right edge the maximum). onValueChanged runs
// after every change, from the pointer or from setValue().
#pragma once

#include "platform/core/Component.h"
#include "platform/core/PointerEvents.h"

#include <functional>

namespace marrowby {

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    // Kept within minValue..maxValue.
    void setValue(float v);

    void onPointerDown(const PointerEvent& e) override { follow(e.position); }
    void onDrag(const PointerEvent& e) override { follow(e.position); }

private:
    void follow(Vec2 screenPoint);
    float value_ = 0;
};

} // namespace marrowby
