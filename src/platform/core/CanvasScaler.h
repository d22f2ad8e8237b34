// Makes its root element an interface canvas authored in reference units (640 × 960 by
// default): the element covers the whole screen and is scaled so that the reference size fits,
// matching the screen's width, its height, a blend of both, or whichever keeps the whole
// reference on screen. It follows the screen as it changes size (a window resized or going full
// screen), so a scene keeps its layout without being built again. World positions under it stay
// screen pixels, so pointer positions and rectangles compare directly.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace marrowby {

class CanvasScaler : public Component {
public:
    enum class ScreenMatchMode {
        // Blends the width's and the height's scales by matchWidthOrHeight.
        MatchWidthOrHeight,
        // The smaller of the two scales: the whole reference fits, matching the width on screens
        // narrower than its shape and the height on wider ones. Chosen again on every resize.
        Expand,
    };

    Vec2 referenceResolution{640, 960};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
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
