// The pointer as the polling components read it.
#pragma once

namespace marrowby {

class EventUtil {
public:
    // True while the primary pointer (the mouse button or the first touch) is down.
    static bool mouseDown();
};

} // namespace marrowby
