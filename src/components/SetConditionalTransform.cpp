/*
 * Checks the conditions once in start() and, if they hold, overwrites pivot, anchors, position,
 * offsets, size and scale in that order. The anchors come early because offsets and size are
 * measured from them.
 */
#include "components/SetConditionalTransform.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"

namespace marrowby {

// The preference is checked first and so overrides even always; without always, both iPadOnly and
// a tablet-shaped screen are needed.
bool SetConditionalTransform::applies() const {
    if (disableName.size() > 3 && Engine::current().prefs().GetInt(disableName, 0) == 1)
        return false;
    return always || (iPadOnly && Util::UsingWideDeviceLikeTablet());
}

void SetConditionalTransform::start() {
    if (!applies()) return;
    Element& e = *element();
    e.setPivot({pivotX, pivotY});
    e.setAnchorMin({minAnchorX, minAnchorY});
    e.setAnchorMax({maxAnchorX, maxAnchorY});
    e.setLocalPosition({posX, posY, e.localPosition().z});

    // An offset only means something against an edge both anchors hang from.
    if (minAnchorX == 0 && maxAnchorX == 0)
        e.setOffsetMin({offsetX, e.offsetMin().y});
    else if (minAnchorX == 1 && maxAnchorX == 1)
        e.setOffsetMax({offsetX, e.offsetMax().y});
    // Anchors that are stretched or lie between the edges match neither case, and offsetY is then
    // ignored.
    if (minAnchorY == 0 && maxAnchorY == 0)
        e.setOffsetMin({e.offsetMin().x, offsetY});
    else if (minAnchorY == 1 && maxAnchorY == 1)
        e.setOffsetMax({e.offsetMax().x, offsetY});

    // Set after the offsets, since moving a single corner also changes the size.
    e.setSizeDelta({widthX, heightY});
    e.setLocalScale({scaleX, scaleY, scaleZ});
}

} // namespace marrowby
