#include "shell/TopGapPlacement.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace marrowby {

void TopGapPlacement::Place(Element* e, Element* reference) {
    if (!e) return;
    const bool wide = Util::UsingWideDeviceLikeTablet();
    if (reference) {
        const Rect r = reference->rect();
        const Vec3 topRight = reference->transformPoint(Vec3{r.xMax(), r.yMax(), 0});
        const auto screenHeight = static_cast<float>(Engine::current().screen().height());
        const float gap = (screenHeight - topRight.y) / 2;
        const Vec3 here = e->position();
        e->setPosition(Vec3{here.x, screenHeight - gap + (wide ? WIDE_RAISE : 0), here.z});
    }
    const float s = wide ? WIDE_SCALE : PHONE_SCALE;
    e->setLocalScale(Vec3{s, s, 1});
}

void TopGapPlacement::lateUpdate() {
    const Screen& screen = Engine::current().screen();
    if (screen.width() == placedWidth_ && screen.height() == placedHeight_) return;
    placedWidth_ = screen.width();
    placedHeight_ = screen.height();
    Place(element(), reference.get());
}

} // namespace marrowby
