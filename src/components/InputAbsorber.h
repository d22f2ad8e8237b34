// Marks presses that land on its element as taken, so that the pan of OneFingerGestures
// underneath ignores them: while the pointer is down inside the element the shared flag is
// set. The flag is only ever set here; OneFingerGestures clears it after reading it each frame,
// so it means "a press this frame lies on an absorbing element".
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class InputAbsorber : public Component {
public:
    static bool inputAbsorbed;

protected:
    void update() override;
};

} // namespace marrowby
