#include "components/SetDragThreshold.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

#include <cmath>
#include <string>

namespace marrowby {

int SetDragThreshold::PixelsFor(float screenDpi, float referenceDPI, float referencePixelDrag) {
    if (!(screenDpi > 0) || !(referenceDPI > 0)) return -1;
    // Halves go to the even neighbour, as the layouts were tuned with.
    return static_cast<int>(std::nearbyint(referencePixelDrag * screenDpi / referenceDPI));
}

void SetDragThreshold::apply() {
    Engine* engine = Engine::find();
    if (!engine) {
        Log::line("Trying to set pixel drag for adapting to screen dpi, but there is no event "
                  "system assigned to the script");
        return;
    }
    const float dpi = engine->screen().dpi();
    const int pixels = PixelsFor(dpi, referenceDPI, referencePixelDrag);
    if (pixels < 0) {
        // A platform that cannot tell its density reports 0; a threshold of 0 would turn
        // every press into a drag, so the default stays.
        Log::line("SetDragThreshold: screen dpi " + std::to_string(dpi) +
                  " unknown; drag threshold left at " +
                  std::to_string(engine->events().dragThreshold()));
        return;
    }
    engine->events().setDragThreshold(pixels);
}

} // namespace marrowby
