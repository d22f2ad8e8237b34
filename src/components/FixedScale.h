// Shrinks its element on screens narrower than the target shape (by the same factor that
// FixedPosition moves elements), so a row that fits 640 × 960 still fits a tall phone. Runs
// once, at creation.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class FixedScale : public Component {
public:
    float targetWidth = 640;
    float targetHeight = 960;

protected:
    void awake() override;
};

} // namespace marrowby
