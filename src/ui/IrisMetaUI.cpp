#include "ui/IrisMetaUI.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "ui/Iris.h"

namespace marrowby {

void IrisMetaUI::BringToFront() {
    Iris* live = Iris::singleton.get();
    if (!live || live->metaUI.get() != element()) return;
    Element* root = element()->root();
    const auto& roots = Engine::current().roots();
    if (!roots.empty() && roots.back() != root) root->setAsLastSibling();
}

} // namespace marrowby
