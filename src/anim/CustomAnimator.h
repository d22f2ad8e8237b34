// The animation sequencer: a component that owns an ordered queue of steps (CustomAnimation)
// and advances it once per frame. Every movement, fade, sprite swap, timed sound and timed
// continuation of the hand goes through one of these queues, so the frame on which a step
// completes and its end callback runs is game logic:
//   - each frame the scan visits, from the front, every asynchronous step and then the first
//     blocking step, and stops there; nothing behind the first blocking step moves;
//   - a step of duration d > 0 completes on its visit number ceil(d / dt) + 1, a step of no
//     duration (a sound, an end callback) on its second visit;
//   - a blocking step that completes lets the next step start on the next frame; an
//     asynchronous one that completes lets the scan go on in the same frame;
//   - steps queued by a callback during the scan are visited in that scan if it reaches them.
// The queue lives as long as the component; steps leave it only by completing.
#pragma once

#include "anim/CustomAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Sprite.h"

#include <mutex>
#include <string>
#include <vector>

namespace marrowby {

class CustomAnimator : public Component {
public:
    // Pictures this animator can put on elements, by name or index; filled by the scene.
    std::vector<SpritePtr> spriteBox;
    // Guards animations. Re-entrant: end callbacks run under it during the scan and
    // routinely queue more steps on the same animator. Steps may be queued from any thread.
    std::recursive_mutex animationsLock;
    // The queue, front = oldest. Hold animationsLock to read it off the frame thread.
    std::vector<CustomAnimationPtr> animations;

    CustomAnimator() = default;
    // A copy (Instantiate) takes the sprite box and starts with its own lock and an empty
    // queue: the original's steps name the original's elements.
    CustomAnimator(const CustomAnimator& other) : Component(other), spriteBox(other.spriteBox) {}

    // Queues step at the end, as this animator's: an idleFrames other than 0 loses one here.
    void AddAnimation(CustomAnimationPtr step);
    // Queues a blocking delay; 0 queues nothing.
    void AddDelay(float durationInSeconds);
    // Queues a blocking sound step: it plays on its first visit and holds the queue for one
    // more frame.
    void AddSound(std::string soundName);
    // Queues an asynchronous sound step that waits idleFrames (0 when negative) first.
    void AddSound(std::string soundName, int idleFrames);
    // Queues a blocking step of no duration that only calls endMethod (with endArg): it runs
    // one frame after the step becomes the first blocking step.
    void AddEndMethod(CustomAnimation::StartEndMethod endMethod);
    void AddEndMethod(CustomAnimation::StartEndMethod endMethod, std::string endArg);

    // The first sprite in spriteBox named exactly spriteName, or none.
    SpritePtr GetSprite(const std::string& spriteName) const;
    // The sprite at index, or none when index is outside the box.
    SpritePtr GetSprite(int index) const;

    // The per-frame scan (update calls it). A callback that throws ends the scan for this
    // frame, the lock released; its step goes on in the next frame without the callback.
    void advance();

protected:
    void update() override { advance(); }
};

} // namespace marrowby
