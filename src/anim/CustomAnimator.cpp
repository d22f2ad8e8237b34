#include "anim/CustomAnimator.h"

#include "platform/core/Engine.h"

#include <cstddef>
#include <utility>

namespace marrowby {

void CustomAnimator::AddAnimation(CustomAnimationPtr step) {
    if (!step) return;
    step->animator = this;
    if (step->idleFrames != 0) --step->idleFrames;
    std::lock_guard<std::recursive_mutex> hold(animationsLock);
    animations.push_back(std::move(step));
}

void CustomAnimator::AddDelay(float durationInSeconds) {
    if (durationInSeconds == 0) return;
    AddAnimation(std::make_shared<CustomAnimation>(durationInSeconds));
}

void CustomAnimator::AddSound(std::string soundName) {
    AddAnimation(std::make_shared<CustomAnimation>(std::move(soundName)));
}

void CustomAnimator::AddSound(std::string soundName, int idleFrames) {
    auto step = std::make_shared<CustomAnimation>(std::move(soundName));
    step->async = true;
    step->idleFrames = idleFrames < 0 ? 0 : idleFrames;
    AddAnimation(std::move(step));
}

void CustomAnimator::AddEndMethod(CustomAnimation::StartEndMethod endMethod) {
    AddEndMethod(std::move(endMethod), std::string());
}

void CustomAnimator::AddEndMethod(CustomAnimation::StartEndMethod endMethod, std::string endArg) {
    auto step = std::make_shared<CustomAnimation>(0.0f);
    step->endMethod = std::move(endMethod);
    step->endArg = std::move(endArg);
    AddAnimation(std::move(step));
}

SpritePtr CustomAnimator::GetSprite(const std::string& spriteName) const {
    for (const SpritePtr& s : spriteBox)
        if (s && s->name == spriteName) return s;
    return nullptr;
}

SpritePtr CustomAnimator::GetSprite(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= spriteBox.size()) return nullptr;
    return spriteBox[static_cast<size_t>(index)];
}

void CustomAnimator::advance() {
    std::lock_guard<std::recursive_mutex> hold(animationsLock);
    const float frameTime = Engine::current().deltaTime();
    // By index, not iterator: callbacks may append to the queue while it is scanned. Only
    // the scan removes steps, so the index stays on the step being visited.
    size_t i = 0;
    while (i < animations.size()) {
        CustomAnimation* step = animations[i].get();
        if (!step) { // only a caller writing to the vector directly could leave a hole
            animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const bool complete = step->visit(frameTime);
        // Read after the visit: a start callback may have made the step asynchronous.
        const bool async = step->async;
        if (complete)
            animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
        if (!async) break;
    }
}

} // namespace marrowby
