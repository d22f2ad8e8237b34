// Keeps the frame rate at 60 while the app has focus and drops it to 5 in the background, so a
// game left open does not drain the battery. The first instance becomes the run's one idler
// and is kept across scene loads (its element is moved to the top of the tree for that); later
// instances, in scenes loaded afterwards, stay inert.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class BackgroundIdler : public Component {
public:
    static constexpr int FOREGROUND_FPS = 60;
    static constexpr int BACKGROUND_FPS = 5;

    // The run's idler, or nullptr before the first one started.
    static BackgroundIdler* instance();

protected:
    void start() override;
    void onFocus(bool focused) override;
};

} // namespace marrowby
