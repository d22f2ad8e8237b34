/*
 * Counts frames and elapsed time, then writes their quotient to a label.
 */
#include "components/FPSPanel.h"

#include "platform/core/Device.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Visuals.h"

#include <cmath>
#include <string>

namespace marrowby {

void FPSPanel::start() {
    Engine& engine = Engine::current();
    // Saved before the first fit, so each refit scales the authored size rather than compounding
    // the previous factor.
    sceneScale_ = element()->localScale();
    fit();
    if (!engine.device().isDebugBuild()) element()->destroy();
}

void FPSPanel::fit() {
    height_ = Engine::current().screen().height();
    // The factor is 1 at a height of 980 pixels and 2 at 1960.
    const float s = static_cast<float>(height_) / 35.0f / 28.0f;
    element()->setLocalScale({sceneScale_.x * s, sceneScale_.y * s, sceneScale_.z});
}

void FPSPanel::update() {
    if (Engine::current().screen().height() != height_) fit();
    elapsed_ += Engine::current().deltaTime();
    ++frames_;
    // With 30 frames in 0.5 seconds, the rate shown is 60.
    if (elapsed_ < 0.5f) return;
    shown_ = static_cast<float>(frames_) / elapsed_;
    elapsed_ = 0;
    frames_ = 0;
    if (Label* label = element()->findComponentInChildren<Label>()) {
        const std::string text = "FPS: " + std::to_string(std::lround(shown_));
        label->text.assign(text.begin(), text.end());
    }
}

} // namespace marrowby
