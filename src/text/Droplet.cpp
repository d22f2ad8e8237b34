/*
 * Turns pointer drags on the handle into caret indexes. A drag records where handle and pointer
 * stood, moves the handle by the pointer's travel since then, and writes the nearest character
 * into Cursor::lastCharIndex; Cursor::frameStep moves the caret itself while isBeingDragged is
 * set. Cursor::dropletOffset links the two positions.
 */
#include "text/Droplet.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "text/Cursor.h"
#include "text/Keyboard.h"

#include <string>

namespace marrowby {

namespace {

std::string describe(Vec2 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// The keyboard's own caret comes first; the singleton serves when there is none.
Cursor* caretOf(const Keyboard* k) {
    Cursor* c = k ? k->cursor.get() : nullptr;
    return c ? c : Cursor::singleton.get();
}

} // namespace

void Droplet::remapRefs(const CloneMap& map) {
    map.remap(keyboard);
}

void Droplet::SetShown(bool shown) {
    element()->setActive(shown);
    Util::SetAlpha(element(), shown ? 1.0f : 0.0f);
}

bool Droplet::IsShown() const {
    return element()->activeInHierarchy() && Util::GetAlpha(element()) > 0;
}

void Droplet::OnBeginDrag(Vec2 pointer) {
    Log::line("BeginDrag: " + describe(pointer));
    // A hidden handle is not there to be dragged.
    if (!IsShown()) return;
    initialLocation = element()->position();
    mouse0 = Vec3(pointer);
    isBeingDragged = true;
}

// The handle is placed from the starting point, not step by step: begun at (100, 50), a pointer
// going from (10, 10) to (25, 4) puts it at (115, 44).
void Droplet::OnDrag(Vec2 pointer) {
    if (!isBeingDragged || !IsShown()) return;
    const Vec3 moved = initialLocation + (Vec3(pointer) - mouse0);
    element()->setPosition({moved.x, moved.y, initialLocation.z});
    Keyboard* k = keyboard.get();
    Cursor* caret = caretOf(k);
    Label* label = k ? k->textToEdit.get() : nullptr;
    if (!caret || !label) return;
    // The handle hangs below the caret: half its offset back up lands on the caret's line.
    const Vec3 probe = element()->position() - Cursor::dropletOffset * 0.5f;
    caret->lastCharIndex = caret->FindCharIndex(label->element()->inverseTransformPoint(probe));
}

void Droplet::OnEndDrag(Vec2 pointer) {
    Log::line("EndDrag: " + describe(pointer));
    if (Cursor* caret = caretOf(keyboard.get()))
        element()->setPosition(caret->element()->position() + Cursor::dropletOffset);
    isBeingDragged = false;
}

} // namespace marrowby
