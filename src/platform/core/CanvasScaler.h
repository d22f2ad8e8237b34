// Makes its root element an interface canvas authored in reference units (640 × 960 by
// default): the element covers the whole screen and is scaled so that the reference size fits,
// matching the screen's width, its height, or a blend of both. World positions under it stay
// screen pixels, so pointer positions and rectangles compare directly.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace marrowby {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{640, 960};
    // 0 matches the width, 1 the height; between them the scales blend geometrically.
    float matchWidthOrHeight = 0;

    // Screen pixels per reference unit for the current screen.
    float scaleFactor() const;
    // Lays the element out over the screen now (done on waking and whenever the screen changes).
    void apply();

protected:
    void awake() override { apply(); }
    void update() override;

private:
    int lastWidth_ = -1;
    int lastHeight_ = -1;
};

} // namespace marrowby
