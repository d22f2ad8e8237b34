// The match status panel's placement: once, after the first frame, the panel is centred
// vertically in the free screen space above the main panel and scaled for phone or tablet; and
// again after a frame in which the screen changed size (a resized window), for the new shape.
// One instance per scene: a second one removes its own element when it is created.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Element;

class MatchStatus : public Component {
public:
    static constexpr float TABLET_SCALE = 0.9f;
    static constexpr float PHONE_SCALE = 1.25f;

    static Ref<MatchStatus> singleton;
    // The main panel (an interface element) whose top bounds the free space.
    Ref<Element> mainRT;

    // Whether the placement has been done.
    bool placed() const { return updated; }

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void place();
    bool updated = false;
    // The screen the placement was made for.
    int width_ = -1, height_ = -1;
};

} // namespace marrowby
