#include "anim/CustomAnimation.h"

#include "anim/CustomAnimator.h"
#include "anim/StepSounds.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"

#include <utility>

namespace marrowby {

bool CustomAnimation::noAnimation = false;

namespace {

const bool registered = Statics::add([] { CustomAnimation::noAnimation = false; });

// The follower is drawn just in front of the element it follows.
constexpr Vec3 FOLLOWER_OFFSET{0, 0, -0.01f};

// The element's picture: its world sprite if it has one, else its interface image.
void putSprite(Element* e, SpritePtr sprite) {
    if (auto* s = e->findComponent<WorldSprite>())
        s->sprite = std::move(sprite);
    else if (auto* i = e->findComponent<Image>())
        i->sprite = std::move(sprite);
}

// Runs a callback once: it is cleared before it runs, so a callback that throws (or queues
// more work) never runs a second time.
void callOnce(CustomAnimation::StartEndMethod& method, const std::string& arg) {
    if (!method) return;
    CustomAnimation::StartEndMethod m = std::move(method);
    method = nullptr;
    m(arg);
}

} // namespace

CustomAnimation::CustomAnimation(std::string sound) : soundName(std::move(sound)) {
    (void)registered;
}

CustomAnimation::CustomAnimation(float durationInSeconds) : duration_(durationInSeconds) {}

CustomAnimation::CustomAnimation(Element* element, float duration) : duration_(duration) {
    captureElement(element);
}

CustomAnimation::CustomAnimation(Label* label, float duration) : duration_(duration) {
    captureElement(label ? label->element() : nullptr);
}

CustomAnimation::CustomAnimation(GroupAlpha* group, float duration) : duration_(duration) {
    if (!group) return;
    alphaGroup = group;
    alpha1 = alpha2 = group->alpha();
}

void CustomAnimation::captureElement(Element* element) {
    if (!element) return;
    target = element;
    position1 = position2 = element->localPosition();
    worldPosition1 = worldPosition2 = element->position();
    scale1 = scale2 = element->localScale();
    alpha1 = alpha2 = Util::GetAlpha(element);
    rotation1 = rotation2 = element->localEulerAngles();
}

bool CustomAnimation::visit(float frameTime) {
    // Idle frames.
    if (noAnimation) {
        idleFrames = 0;
        idleFramesAfterStartMethod = 0;
    } else if (idleFrames > 0 && --idleFrames > 0) {
        return false;
    }

    callOnce(startMethod, startArg);

    if (idleFramesAfterStartMethod > 0 && --idleFramesAfterStartMethod > 0) return false;

    if (!soundName.empty()) {
        std::string sound = std::move(soundName);
        soundName.clear();
        StepSounds::PlaySound(sound);
    }

    Element* t1 = target.get();
    Element* t2 = target2.get();

    // Sprites, looked up once.
    CustomAnimator* owner = animator.get();
    if (t1 && !imageName.empty()) {
        putSprite(t1, owner ? owner->GetSprite(imageName) : nullptr);
        imageName.clear();
    }
    if (t2 && !imageName2.empty()) {
        putSprite(t2, owner ? owner->GetSprite(imageName2) : nullptr);
        imageName2.clear();
    }

    // One-shot scale.
    if (t1 && newScale != Vec3{}) {
        t1->setLocalScale(newScale);
        if (t2) t2->setLocalScale(newScale);
        newScale = {};
    }

    // Progress. A step of no duration has none on its first active visit and is complete
    // on the next. Otherwise t is linear and may pass 1 on the last visit; it is held at 1
    // there, because the group alpha keeps whatever the last visit wrote (elements get
    // their end values anyway).
    bool hasProgress = true;
    bool reached = true;
    float t = 1;
    if (!noAnimation) {
        const double length = static_cast<double>(duration_) * SLOW_FACTOR;
        if (length <= 0) {
            hasProgress = reached = timed_;
        } else {
            const double raw = elapsed_ / length;
            reached = raw >= 1 - COMPLETION_SLACK;
            if (!reached) t = static_cast<float>(raw);
        }
    }

    if (hasProgress) {
        if (GroupAlpha* g = alphaGroup.get()) g->setAlpha(lerp(alpha1, alpha2, t));

        if (t1) {
            if (position1 != position2) {
                Vec3 p = lerp(position1, position2, t);
                t1->setLocalPosition(p);
                if (t2) t2->setLocalPosition(p + FOLLOWER_OFFSET);
            }
            if (worldPosition1 != worldPosition2) {
                Vec3 p = lerp(worldPosition1, worldPosition2, t);
                t1->setPosition(p);
                if (t2) t2->setPosition(p + FOLLOWER_OFFSET);
            }
            if (scale1 != scale2) {
                Vec3 s = lerp(scale1, scale2, t);
                t1->setLocalScale(s);
                if (t2) t2->setLocalScale(s);
            }
            if (rotation1 != rotation2) {
                Vec3 r = lerp(rotation1, rotation2, t);
                t1->setLocalEulerAngles(r);
                if (t2) t2->setLocalEulerAngles(r);
            }
            if (alpha1 != alpha2) {
                float a = lerp(alpha1, alpha2, t);
                Util::SetAlpha(t1, a);
                Util::SetAlpha(t2, a);
            }
        }
    }

    // The progress above was taken before this visit's time, so the first visit always
    // shows the start state.
    elapsed_ += frameTime;
    timed_ = true;

    if (!hasProgress || !reached) return false;

    if (t1) {
        if (position1 != position2) {
            t1->setLocalPosition(position2);
            if (t2) t2->setLocalPosition(position2 + FOLLOWER_OFFSET);
        }
        if (worldPosition1 != worldPosition2) {
            t1->setPosition(worldPosition2);
            if (t2) t2->setPosition(worldPosition2 + FOLLOWER_OFFSET);
        }
        if (scale1 != scale2) {
            t1->setLocalScale(scale2);
            if (t2) t2->setLocalScale(scale2);
        }
        if (rotation1 != rotation2) {
            t1->setLocalEulerAngles(rotation2);
            if (t2) t2->setLocalEulerAngles(rotation2);
        }
        if (alpha1 != alpha2) {
            Util::SetAlpha(t1, alpha2);
            Util::SetAlpha(t2, alpha2);
        }
    }
    // Each element that is still there goes: a follower left behind by a vanished target
    // would stay on the table for good.
    // Read again through the Refs: between frames a destroy takes effect at once, and the
    // follower may be a child of the target.
    if (destroyWhenDone) {
        if (Element* e = target.get()) e->destroy();
        if (Element* e = target2.get()) e->destroy();
    }

    callOnce(endMethod, endArg);
    return true;
}

} // namespace marrowby
