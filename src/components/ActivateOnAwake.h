// Shows another element as soon as this one is created: for parts of a scene that are kept
// hidden while it is authored.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class ActivateOnAwake : public Component {
public:
    Ref<Element> objectToActivate;

protected:
    void awake() override;
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby
