#include "components/ApplySafeArea.h"

#include "components/Reference.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace marrowby {

void ApplySafeArea::start() {
    const Screen& screen = Engine::current().screen();
    const float w = static_cast<float>(screen.width());
    const float h = static_cast<float>(screen.height());
    if (w <= 0 || h <= 0) {
        Log::line("ApplySafeArea: the screen has no size yet; '" + name() + "' left as it is");
        return;
    }
    const Rect safe = screen.safeArea();
    const float sx = Reference::WIDTH / w;
    const float sy = Reference::HEIGHT / h;
    element()->setOffsetMin({safe.x * sx, safe.y * sy});
    // The upper-right inset is what lies beyond the safe area's far edge; counting the whole
    // uncovered width would add the lower-left inset a second time on screens with insets on
    // both sides (a notch at the top and a home bar at the bottom).
    element()->setOffsetMax({-sx * (w - safe.xMax()), -sy * (h - safe.yMax())});
}

} // namespace marrowby
