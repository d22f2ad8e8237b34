// Rewrites its element's whole rectangle and scale on the first frame, either always or only on
// tablet-shaped screens (width / height above 0.65): one authored layout with a second
// placement for tablets. A preference holding 1 under disableName turns it off.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace marrowby {

class SetConditionalTransform : public Component {
public:
    bool iPadOnly = false;
    bool always = false;
    float posX = 0, posY = 0;
    float offsetX = 0, offsetY = 0;
    float widthX = 0, heightY = 0;
    float minAnchorX = 0, minAnchorY = 0;
    float maxAnchorX = 0, maxAnchorY = 0;
    float pivotX = 0, pivotY = 0;
    float scaleX = 1, scaleY = 1, scaleZ = 1;
    // A preference key; when it is longer than 3 characters and holds 1, nothing is changed.
    std::string disableName;

    // Whether the transform would be applied on this screen with these settings now.
    bool applies() const;

protected:
    void start() override;
};

} // namespace marrowby
