// Keeps the live dialog's persistent root in front: interface roots draw (and take taps) in
// root order, and every scene load appends the new scene's roots after the survivors, so this
// component moves its element back to the end of the roots whenever something stands behind
// it. It sits on the root it moves (IrisPanel puts it on metaUI); on the root of a second,
// switched-off copy of the dialog it does nothing.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class IrisMetaUI : public Component {
public:
    // Moves the element to the end of the roots when it holds the live dialog and is not
    // there already.
    void BringToFront();

protected:
    // Both: the new scene's first updates may create roots, and lateUpdate runs before drawing.
    void update() override { BringToFront(); }
    void lateUpdate() override { BringToFront(); }
};

} // namespace marrowby
