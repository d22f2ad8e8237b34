// A status lamp: a white circle image tinted to show a state (off, idle, failed, good). Off at
// the first frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Image;

class StatusCircle : public Component {
public:
    Ref<Image> whiteCircle;

    // Transparent.
    void SetBlack();
    // White at alpha 0.4.
    void SetGray();
    // Red at alpha 0.66.
    void SetRed();
    // Green at alpha 0.5.
    void SetGreen();

protected:
    void start() override { SetBlack(); }
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby
