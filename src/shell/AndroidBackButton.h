// Maps the platform's back key (Escape on a desktop) for its scene: with a dialog up the key
// closes the dialog and nothing else; otherwise it runs the scene's own back actions, quits the
// app, or goes back in the scene history. Polled in every frame's update; it acts once per
// press of the key: the input reports a press on the frame the key goes down, never its
// repeats while held, so holding Escape cannot run through the whole scene history or quit.
// One component per scene.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace marrowby {

class AndroidBackButton : public Component {
public:
    // The bottom scene quits instead of going back.
    bool quitApplicationOnBack = false;
    // backEvent replaces going back.
    bool hasBackEvent = false;
    // Run in order when hasBackEvent is set.
    std::vector<std::function<void()>> backEvent;

protected:
    void update() override;
};

} // namespace marrowby
