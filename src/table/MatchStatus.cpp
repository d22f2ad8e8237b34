/*
 * Keeps one panel centred between the main panel's top edge and the top of the screen. Each late
 * update compares the screen size with the one last used and places the panel again only when they
 * differ or nothing has been placed yet. Position and scale are computed afresh each time, so
 * repeated placements do not add up.
 */
#include "table/MatchStatus.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"

#include <sstream>
#include <string>

namespace marrowby {

Ref<MatchStatus> MatchStatus::singleton;

namespace {

const bool registered = Statics::add([] { MatchStatus::singleton.reset(); });

std::string text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string text(Vec3 v) {
    return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}

} // namespace

void MatchStatus::awake() {
    (void)registered;
    if (singleton && singleton.get() != this) {
        element()->destroy();
        return;
    }
    singleton = this;
}

void MatchStatus::onDestroy() {
    // A duplicate that awake removes must not clear the reference to the first instance.
    if (singleton.get() == this) singleton.reset();
}

void MatchStatus::lateUpdate() {
    const Screen& screen = Engine::current().screen();
    if (updated && screen.width() == width_ && screen.height() == height_) return;
    place();
}

void MatchStatus::place() {
    width_ = Engine::current().screen().width();
    height_ = Engine::current().screen().height();
    Element* panel = mainRT.get();
    if (!panel) {
        Log::line("MATCH STATUS: NO MAIN PANEL");
        // Counts as placed even without a panel, so the message is logged once per screen size and
        // not every frame.
        updated = true;
        return;
    }
    const Rect r = panel->rect();
    const Vec3 upperRight = panel->transformPoint(Vec3{r.x + r.width, r.y + r.height, 0});
    const float top = upperRight.y;
    const float screenHeight = static_cast<float>(Engine::current().screen().height());
    Log::line("LOCAL TOP: " + text(r.y) + "\t" + text(r.height));
    Log::line("UPPER RIGHT: " + text(upperRight));
    Log::line("UPPER SPACE: " + text(screenHeight) + "\t" + text(screenHeight - top));

    // With a screen 960 high and the panel's top at 800, space is 160 and the new y is 960 - 80 =
    // 880.
    const float space = screenHeight - top;
    const Vec3 here = element()->position();
    element()->setPosition(Vec3{here.x, screenHeight - 0.5f * space, here.z});
    const float s = Util::UsingWideDeviceLikeTablet() ? TABLET_SCALE : PHONE_SCALE;
    element()->setLocalScale(Vec3{s, s, 1});
    updated = true;
}

} // namespace marrowby
