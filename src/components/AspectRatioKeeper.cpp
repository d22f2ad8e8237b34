#include "components/AspectRatioKeeper.h"

#include "platform/core/Element.h"
#include "ui/RectUtil.h"

namespace marrowby {

void AspectRatioKeeper::update() {
    if (!(aspectRatio > 0)) return;
    Element& e = *element();
    const float width = e.rect().width;
    // The height term is what the anchors' span leaves to the size.
    const float span = e.rect().height - e.sizeDelta().y;
    e.setSizeDelta({e.sizeDelta().x, width / aspectRatio - span});
}

} // namespace marrowby
