/*
 * Builds the close control of a page and counts the boxes that are enabled. Create attaches the
 * component and wires press and release to the clicks and a tap to Close, which pops the scene
 * history. The count relies on every enable being matched by one disable.
 */
#include "shell/RedCloseBox.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "shell/SceneStack.h"
#include "table/PersistentSound.h"
#include "ui/Pictures.h"

namespace marrowby {

int RedCloseBox::numCloseBoxesEnabled = 0;

namespace {
const bool staticsRegistered = Statics::add([] { RedCloseBox::numCloseBoxesEnabled = 0; });
} // namespace

void RedCloseBox::onEnable() {
    (void)staticsRegistered;
    ++numCloseBoxesEnabled;
}

// Also runs before the component is destroyed, so a box that goes with its scene is uncounted.
void RedCloseBox::onDisable() {
    --numCloseBoxesEnabled;
}

void RedCloseBox::Close() {
    SceneStack::PopTopScene();
}

void RedCloseBox::PressSound() {
    PersistentSound::ClickPress();
}

void RedCloseBox::ReleaseSound() {
    PersistentSound::ClickRelease();
}

Element* RedCloseBox::Create(Element* page) {
    Element* box = Element::create("RedCloseBox", page);
    box->setAnchors({1, 1}, {1, 1});
    // Anchor and pivot are both the top-right corner, so the offset is the margin: on a page 1000
    // units wide the box spans 912 to 984 across, and its top edge lies 16 below the page's.
    box->setPivot({1, 1});
    box->setSizeDelta({72, 72});
    box->setAnchoredPosition({-16, -16});
    box->addComponent<Image>([](Image& i) { i.sprite = Pictures::Get("red_close_box"); });
    box->addComponent<RedCloseBox>();
    Util::AddEventTriggerListener(box, PointerEventKind::Down, [] { PressSound(); });
    Util::AddEventTriggerListener(box, PointerEventKind::Up, [] { ReleaseSound(); });
    Util::AddEventTriggerListener(box, PointerEventKind::Click, [] { Close(); });
    return box;
}

} // namespace marrowby
