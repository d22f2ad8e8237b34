// One step of an animation queue (CustomAnimator): it moves, scales, turns and fades an element
// (and a follower element, or a group alpha) from a start state to an end state over a
// duration, and may carry a sound, sprite changes, a one-shot scale, idle frames and a start
// and an end callback. Blocking steps run one after another; asynchronous steps run alongside
// whatever follows them.
//
// Build a step with a constructor, set the fields it needs, then queue it with
// CustomAnimator::AddAnimation. Fields set after queueing still count if set before the
// step's first visit. The queue owns the step; the elements it names are held by Ref, so a
// step outlives elements destroyed while it waits and then simply skips them.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace marrowby {

class CustomAnimator;
class Element;
class GroupAlpha;
class Label;

class CustomAnimation {
public:
    // The callback type of start and end callbacks; numbers travel in the string as decimal
    // text.
    using StartEndMethod = std::function<void(const std::string&)>;

    // Instant mode: every step skips its idle frames and completes on its first active visit.
    // Read on every visit, so switching it on mid-queue finishes the rest one step per frame.
    static bool noAnimation;
    // Time scale of every duration; at 1 durations are used as given.
    static constexpr float SLOW_FACTOR = 1.0f;

    // Called once, with startArg, on the first visit after the idle frames.
    StartEndMethod startMethod;
    // Called once, with endArg, on the visit on which the step completes, after the final
    // values are written and after destroyWhenDone is carried out.
    StartEndMethod endMethod;
    std::string startArg;
    std::string endArg;
    // The queue this step was added to (set by AddAnimation); sprite names are looked up in
    // its sprite box.
    Ref<CustomAnimator> animator;
    Ref<Element> target;
    // Follows target: the same scale, rotation, alpha and one-shot scale, its own sprite
    // (imageName2), and target's position 0.01 nearer the viewer.
    Ref<Element> target2;
    // Faded instead of (or besides) target's own visual.
    Ref<GroupAlpha> alphaGroup;

    Vec3 position1, position2;           // local position at start and end
    Vec3 worldPosition1, worldPosition2; // world position at start and end
    Vec3 scale1, scale2;                 // local scale at start and end
    Vec3 rotation1, rotation2;           // local Euler angles in degrees at start and end
    float alpha1 = 0, alpha2 = 0;        // alpha of the visual (or the group) at start and end
    // A local scale put on target (and target2) at once on the first active visit; zero is
    // none.
    Vec3 newScale;
    // Sprites (by name in the animator's sprite box) put on target and target2 on the first
    // active visit; empty is none.
    std::string imageName;
    std::string imageName2;
    // False: the step holds the queue behind it until it completes.
    bool async = false;
    // Frames to wait before the step becomes active (AddAnimation takes one off).
    int idleFrames = 0;
    // Frames to wait after the start callback ran.
    int idleFramesAfterStartMethod = 0;
    // Destroys target and target2 when the step completes.
    bool destroyWhenDone = false;
    // Played through StepSounds::PlaySound on the first active visit; empty is none.
    std::string soundName;

    // A sound step: plays soundName and lasts no time (it completes on its second visit).
    explicit CustomAnimation(std::string soundName);
    // A delay: no element, just time.
    explicit CustomAnimation(float durationInSeconds);
    // A step on element (none when null): its current local position, world position, local
    // scale, alpha and local Euler angles become both the start and the end values, so it
    // stays still until a start or end field is changed.
    CustomAnimation(Element* element, float duration);
    // The same for the element that carries label.
    CustomAnimation(Label* label, float duration);
    // A fade of a group alpha (none when null), from and to its current alpha.
    CustomAnimation(GroupAlpha* alphaGroup, float duration);

    float duration() const { return duration_; }
    // Time accumulated over the step's earlier active visits.
    double elapsed() const { return elapsed_; }

private:
    friend class CustomAnimator;

    // Visits spent within this fraction of a duration short of it still complete it: the
    // frame times are rounded floats, and k frames that make a duration exactly must not
    // be read as just short of it.
    static constexpr double COMPLETION_SLACK = 1e-6;

    void captureElement(Element* element);
    // Advances the step by one frame of frameTime seconds; true when it completed on this
    // visit (its end callback has run).
    bool visit(float frameTime);

    double elapsed_ = 0;
    float duration_ = 0;
    // An active visit has run (its time counted), so a step of no duration has progress.
    bool timed_ = false;
};

using CustomAnimationPtr = std::shared_ptr<CustomAnimation>;

} // namespace marrowby
