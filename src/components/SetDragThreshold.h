// Scales the interface's drag threshold with the screen's density, so that a press must move
// the same physical distance before it becomes a drag on every device: referencePixelDrag
// pixels at referenceDPI.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class SetDragThreshold : public Component {
public:
    float referenceDPI = 100;
    float referencePixelDrag = 5;
    bool runOnAwake = true;

    // round(referencePixelDrag × screen dpi / referenceDPI), or -1 when the screen reports no
    // density (the threshold is then left as it is).
    static int PixelsFor(float screenDpi, float referenceDPI, float referencePixelDrag);
    // Sets the threshold now.
    void apply();

protected:
    void awake() override {
        if (runOnAwake) apply();
    }
};

} // namespace marrowby
