// A frame-rate readout for debug builds: on its first frame it scales itself to the screen's
// height (and again whenever that height changes) and, in any other build, removes its element.
// While it lives it writes the frames per second, averaged over the last half second, into the
// first label on or below its element.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace marrowby {

class FPSPanel : public Component {
public:
    // The last average shown (0 before the first half second has passed).
    float shownRate() const { return shown_; }

protected:
    void start() override;
    void update() override;

private:
    void fit();
    Vec3 sceneScale_{1, 1, 1};
    int height_ = -1;
    float elapsed_ = 0;
    int frames_ = 0;
    float shown_ = 0;
};

} // namespace marrowby
