/*
 * Each frame compares the two touches with those stored when the pinch began and sets rotation,
 * scale and position from that comparison. Working from the start of the pinch, not from the
 * previous frame, keeps rounding errors from adding up. The scale the pinch began with is held in
 * scale0_, which is renewed when the touch count stops being two. The first frame's transform is
 * kept apart from it, for Reset().
 */
#include "components/TwoFingerGestures.h"

#include "components/AspectRatioKeeper.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "ui/RectUtil.h"

#include <cmath>
#include <numbers>

namespace marrowby {

namespace {
float signOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}
} // namespace

void TwoFingerGestures::begin() {
    Element& e = *element();
    initialised_ = true;
    initialScale_ = scale0_ = e.localScale();
    initialPosition_ = e.localPosition();
    initialRotation_ = e.localEulerAngles();
    if (AspectRatioKeeper* keeper = e.findComponent<AspectRatioKeeper>()) {
        keeper->setEnabled(false);
        // Size and world position are read before the anchors change and put back afterwards, so
        // the element does not jump. Its local position is then read again, since that is what
        // Reset() restores.
        const Vec2 size = e.rect().size();
        const Vec3 world = e.position();
        e.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        e.setSizeDelta(size);
        e.setPosition(world); // new anchors, same place on screen
        initialPosition_ = e.localPosition();
    }
}

void TwoFingerGestures::pinch(Vec2 f0, Vec2 f1) {
    Element& e = *element();
    if (!firstFinger0_) {
        if (f0 == f1) return; // no distance to measure the pinch against yet
        firstFinger0_ = f0;
        firstFinger1_ = f1;
        // Remembers which spot of the element lies under the fingers, as a fraction of its
        // rectangle, so it can be found again after scaling and turning.
        normalizedMidpoint_ = RectUtil::NormalizedPositionInRect(&e, (f0 + f1) / 2, false);
        rotationAtPinchStart_ = e.localEulerAngles();
    }
    const Vec2 v0 = firstFinger1_ - *firstFinger0_;
    const Vec2 v1 = f1 - f0;

    if (canRotate) {
        // The cross and dot products give the signed angle between the two finger lines: from (1,
        // 0) to (0, 1) it is atan2(1, 0), or 90 degrees.
        const float angle = std::atan2(v0.x * v1.y - v0.y * v1.x, v0.x * v1.x + v0.y * v1.y) * 180 /
                            std::numbers::pi_v<float>;
        const Vec3 r = rotationAtPinchStart_;
        e.setLocalEulerAngles({r.x, r.y, r.z + angle});
    }

    const Vec3 before = e.localScale();
    // Fingers moving from 100 to 200 pixels apart with zoomSpeed 2 give a factor of 4. The check
    // at the start of the pinch keeps the divisor above zero.
    const float factor = std::pow(v1.length() / v0.length(), zoomSpeed);
    Vec3 s{scale0_.x * factor, scale0_.y * factor, scale0_.z};
    const float magnitude = std::fabs(s.x);
    if (magnitude > maxZoom || magnitude < minZoom) {
        const float m = magnitude > maxZoom ? maxZoom : minZoom;
        s.x = signOf(before.x) * m;
        s.y = signOf(before.y) * m;
    } else {
        // The sign comes from the current scale and the size from the calculation, so a mirrored
        // axis stays mirrored.
        s.x = signOf(before.x) * std::fabs(s.x);
        s.y = signOf(before.y) * std::fabs(s.y);
    }
    e.setLocalScale(s);

    const Vec2 mid = (f0 + f1) / 2;
    // Must come after the new rotation and scale are set: it finds where they moved the remembered
    // spot, and the element is then shifted by the difference.
    const Vec2 under = RectUtil::NormalizedPositionInRectToGlobalLocation(&e, normalizedMidpoint_);
    const Vec3 pos = e.position();
    e.setPosition({pos.x + mid.x - under.x, pos.y + mid.y - under.y, pos.z});
}

void TwoFingerGestures::lateUpdate() {
    if (!initialised_) begin();
    const Input& in = Engine::current().input();
    if (in.touchCount() == 2) {
        pinch(in.touchPosition(0), in.touchPosition(1));
    } else if (firstFinger0_) {
        firstFinger0_.reset();
        // The next pinch multiplies the scale this one ended with.
        scale0_ = element()->localScale();
    }
}

// Before the first frame there is no stored transform to restore. If two fingers are still down,
// the next frame starts a new pinch from the restored scale.
void TwoFingerGestures::Reset() {
    Element& e = *element();
    if (initialised_) {
        e.setLocalScale(initialScale_);
        e.setLocalPosition(initialPosition_);
        e.setLocalEulerAngles(initialRotation_);
        scale0_ = initialScale_;
    }
    firstFinger0_.reset();
}

} // namespace marrowby
