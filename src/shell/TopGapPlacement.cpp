/*
 * Places elements between a reference panel's top edge and the top of the screen, in coordinates
 * where y grows upward. lateUpdate remembers the window's size and which slots were active, and
 * places again only when one of these differs. It uses Place for the component's own element when
 * the stack is empty, otherwise PlaceStack, which scales first and positions afterwards because
 * the positions depend on the scaled heights.
 */
#include "shell/TopGapPlacement.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

#include <algorithm>

namespace marrowby {

namespace {

// The local corner goes through the transform, so the scale and position of the panel and its
// parents count.
float referenceTop(const Element& reference) {
    const Rect r = reference.rect();
    return reference.transformPoint(Vec3{r.xMax(), r.yMax(), 0}).y;
}

float screenHeight() {
    return static_cast<float>(Engine::current().screen().height());
}

} // namespace

void TopGapPlacement::Place(Element* e, Element* reference, float phoneScale) {
    if (!e) return;
    const bool wide = Util::UsingWideDeviceLikeTablet();
    if (reference) {
        const float height = screenHeight();
        const float gap = (height - referenceTop(*reference)) / 2;
        const Vec3 here = e->position();
        // With a height of 1000 and a reference top of 800 the gap is 100, so the element goes to
        // 900, or 908 on a wide screen.
        e->setPosition(Vec3{here.x, height - gap + (wide ? WIDE_RAISE : 0), here.z});
    }
    const float s = wide ? WIDE_SCALE : phoneScale;
    e->setLocalScale(Vec3{s, s, 1});
}

void TopGapPlacement::PlaceStack(std::span<const Slot> slots, const Element* reference,
                                 const Element* ceiling) {
    if (!reference) return;
    std::vector<std::pair<Element*, float>> shown;
    for (const Slot& slot : slots)
        if (Element* e = slot.element.get(); e && e->activeInHierarchy())
            shown.emplace_back(e, slot.phoneScale);
    if (shown.empty()) return;

    const bool wide = Util::UsingWideDeviceLikeTablet();
    const float height = screenHeight();
    const float bottom = referenceTop(*reference);
    // An inactive ceiling is ignored, and one reaching above the screen does not raise the limit.
    const float top = ceiling && ceiling->activeInHierarchy()
                          ? std::min(height, ceiling->worldRect().yMin())
                          : height;
    // Spacing in the page's units, whatever the screen's size.
    Element* first = shown.front().first;
    // At a parent scale of 2 the spacing of 12 takes 24 on the screen.
    const float unit = first->parent() ? first->parent()->lossyScale().y : 1;

    // Scales every element by its size times shrink and returns the block's height.
    auto resize = [&](float shrink) {
        float total = STACK_SPACING * unit * shrink * static_cast<float>(shown.size() - 1);
        for (auto& [e, phoneScale] : shown) {
            // Computed from the base scale, not the current one, so a second call does not
            // compound the first. The height is read only after the scale is set.
            const float s = (wide ? WIDE_SCALE : phoneScale) * shrink;
            e->setLocalScale(Vec3{s, s, 1});
            total += e->worldRect().height;
        }
        return total;
    };
    float shrink = 1;
    float block = resize(shrink);
    const float centre = height - (height - bottom) / 2 + (wide ? WIDE_RAISE : 0);
    // The limit can only lower the block, never raise it.
    float blockTop = std::min(centre + block / 2, top);
    if (blockTop - block < bottom) {
        // Too low a band: the whole block shrinks to fill it, centred.
        const float room = std::max(top - bottom, 0.0f);
        // A block of 250 in a band from 800 to 1000 shrinks by 0.8 to 200 and its top lands at
        // 1000. The floor of 0.05 keeps the scale above zero when the band has no room.
        shrink = block > 0 ? std::clamp(room / block, 0.05f, 1.0f) : 1;
        block = resize(shrink);
        blockTop = (top + bottom) / 2 + block / 2;
    }

    float y = blockTop;
    for (auto& [e, phoneScale] : shown) {
        const Rect r = e->worldRect();
        Vec3 p = e->position();
        // Moves by the distance between the wanted and the present centre, so the element's
        // position need not be its centre.
        p.y += (y - r.height / 2) - r.center().y;
        e->setPosition(p);
        y -= r.height + STACK_SPACING * unit * shrink;
    }
}

void TopGapPlacement::lateUpdate() {
    const Screen& screen = Engine::current().screen();
    std::vector<bool> active;
    for (const Slot& slot : stack) {
        const Element* e = slot.element.get();
        // A missing element counts as inactive, so its disappearance also triggers a new
        // placement.
        active.push_back(e && e->activeInHierarchy());
    }
    // The remembered sizes start at 0, so the first call with a real window goes on to place.
    if (screen.width() == placedWidth_ && screen.height() == placedHeight_ &&
        active == placedActive_)
        return;
    placedWidth_ = screen.width();
    placedHeight_ = screen.height();
    placedActive_ = std::move(active);
    if (stack.empty()) {
        Place(element(), reference.get());
    } else {
        PlaceStack(stack, reference.get(), ceiling.get());
    }
}

} // namespace marrowby
