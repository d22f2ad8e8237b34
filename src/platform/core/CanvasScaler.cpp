/*
 * Works out the scale from reference units to screen pixels and applies it to the element again
 * whenever the screen's size differs from the one last applied.
 */
#include "platform/core/CanvasScaler.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace marrowby {

float CanvasScaler::scaleFactor() const {
    const Screen& s = Engine::current().screen();
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blending in log2 space treats doubling and halving alike: scales of 2 by width and 1 by
    // height at match 0.5 give exp2(0.5), about 1.41, not 1.5.
    float byWidth = std::log2(w / referenceResolution.x);
    float byHeight = std::log2(h / referenceResolution.y);
    return std::exp2(lerp(byWidth, byHeight, matchWidthOrHeight));
}

void CanvasScaler::apply() {
    const Screen& s = Engine::current().screen();
    lastWidth_ = s.width();
    lastHeight_ = s.height();
    float f = scaleFactor();
    Element* e = element();
    e->setAnchors({0, 0}, {0, 0});
    e->setPivot({0, 0});
    e->setAnchoredPosition({0, 0});
    // Size times scale gives back the screen: 1280 pixels at factor 2 make 640 units.
    e->setSizeDelta({static_cast<float>(lastWidth_) / f, static_cast<float>(lastHeight_) / f});
    e->setLocalScale({f, f, 1});
}

void CanvasScaler::update() {
    const Screen& s = Engine::current().screen();
    if (s.width() != lastWidth_ || s.height() != lastHeight_) apply();
}

} // namespace marrowby
