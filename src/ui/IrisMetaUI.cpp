/*
 * Picks the canvas blend from the screen's shape and moves the live dialog's root behind no other
 * root; both steps compare first and write just on a difference, so running them twice a frame
 * costs little.
 */
#include "ui/IrisMetaUI.h"

#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "ui/Iris.h"

namespace marrowby {

float IrisMetaUI::ReferenceMatch(const Screen& screen) {
    // Integer cross-multiplication: the exact reference shape counts as wide, as on the pages.
    const bool narrow = static_cast<long long>(screen.width()) * 960 <
                        static_cast<long long>(screen.height()) * 640;
    // A 720 × 1280 screen compares 691200 < 819200 and gives 0; 640 × 960 compares equal and gives
    // 1.
    return narrow ? 0.0f : 1.0f;
}

void IrisMetaUI::BringToFront() {
    Iris* live = Iris::singleton.get();
    if (!live || live->metaUI.get() != element()) return;
    Element* root = element()->root();
    const auto& roots = Engine::current().roots();
    if (!roots.empty() && roots.back() != root) root->setAsLastSibling();
}

void IrisMetaUI::FitCanvas() {
    auto* scaler = element()->findComponent<CanvasScaler>();
    if (!scaler) return;
    const float match = ReferenceMatch(Engine::current().screen());
    if (scaler->matchWidthOrHeight == match) return;
    scaler->matchWidthOrHeight = match;
    scaler->apply();
}

} // namespace marrowby
