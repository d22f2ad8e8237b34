/*
 * Keeps the caret of the edited label in step with taps, key moves and handle drags. Each of them
 * changes lastCharIndex first, and MoveToLastCharIndex then turns that number into a world
 * position through the label's layout and lets scrollIntoView shift the box's content. frameStep,
 * called from update, does the blinking, the placing and the press tracking, in that order;
 * lateUpdate follows and blanks a caret that stands outside the box. The label and the focused box
 * are both asked of the keyboard at each call, so the caret follows a change of box without being
 * told.
 */
#include "text/Cursor.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "text/Droplet.h"
#include "text/Keyboard.h"
#include "text/LabelLayout.h"
#include "text/TextEntryBox.h"
#include "ui/Iris.h"
#include "ui/RectUtil.h"

#include <cmath>
#include <limits>

namespace marrowby {

Ref<Cursor> Cursor::singleton;
bool Cursor::alertShowingCursor = false;
Vec3 Cursor::dropletOffset;
bool Cursor::mouseWasDragged = false;
Vec3 Cursor::lastMouseDownPosition;
bool Cursor::reprocessLastMouseDownPosition = false;

namespace {

// Each static above is listed here with its starting value. A new one has to be added in both
// places, or its value would survive into the next engine.
const bool staticsRegistered = Statics::add([] {
    Cursor::singleton.reset();
    Cursor::alertShowingCursor = false;
    Cursor::dropletOffset = {};
    Cursor::mouseWasDragged = false;
    Cursor::lastMouseDownPosition = {};
    Cursor::reprocessLastMouseDownPosition = false;
});

// The caret stands a third of a line above its line's baseline.
constexpr float CARET_RISE = 0.33f;
// Lines count this much more than columns when looking for the nearest character.
constexpr float LINE_WEIGHT = 100;
// The scroll keeps the caret this far inside the top and bottom edges.
constexpr float SCROLL_MARGIN = 10;
constexpr float ELASTIC_AGAIN_SECONDS = 0.1f;

Vec2 pointer() {
    return Engine::current().input().pointerPosition();
}

bool visibleAndContains(const Element* e, Vec2 p) {
    return e && e->activeInHierarchy() && RectUtil::ContainsWorldPoint(e, p);
}

} // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void Cursor::awake() {
    (void)staticsRegistered;
    if (singleton && singleton.get() != this) {
        element()->setActive(false);
        return;
    }
    singleton = this;
    Util::SetAlpha(element(), 0);
    // The threshold grows with pixel density: the default 5 becomes 10 at 200 dpi, and at 250 dpi
    // 12.5 becomes 12. It is scaled in place, so this must run once per caret.
    const float dpi = Engine::current().screen().dpi();
    // Rounded half to even, as the interface's own drag threshold is.
    dragThreshold = std::nearbyint(dpi / 100.0f * dragThreshold);
}

void Cursor::remapRefs(const CloneMap& map) {
    map.remap(keyboard);
    map.remap(droplet);
}

Label* Cursor::editedLabel() const {
    Keyboard* k = keyboard.get();
    return k ? k->textToEdit.get() : nullptr;
}

TextEntryBox* Cursor::focusedBox() const {
    Keyboard* k = keyboard.get();
    return k ? k->textEntryBox.get() : nullptr;
}

// ---- placing the caret -----------------------------------------------------------------------

Vec3 Cursor::charPosition(const Label& label, const TextLayoutResult& layout, int index) const {
    // charX holds one entry more than there are characters, the last being the end of the text.
    // The clamp keeps an outdated index, left over from a longer text, inside the layout.
    const int last = static_cast<int>(layout.charX.size()) - 1;
    index = std::clamp(index, 0, std::max(last, 0));
    const TextLine& first = layout.lines.front();
    const int line = layout.charLine.empty() ? 0 : layout.charLine[static_cast<size_t>(index)];
    const float x = layout.charX.empty() ? 0 : layout.charX[static_cast<size_t>(index)];
    const float y = layout.lines[static_cast<size_t>(line)].baseline + CARET_RISE * first.height;
    return LabelLayout::ToLocal(label, {x, y});
}

void Cursor::MoveToLastCharIndex(bool adjustToFitCursor) {
    MoveToLastCharIndex(adjustToFitCursor, false);
}

// lastMovementWasHorizontal outlives the call that set it, so later blink placements also keep the
// caret's height until a tap, a vertical move or canMoveVertically clears it.
void Cursor::MoveToLastCharIndex(bool adjustToFitCursor, bool canMoveVertically) {
    Label* label = editedLabel();
    if (!label) return;
    const auto layout = LabelLayout::Of(*label);
    Element* labelElement = label->element();
    const Vec3 target = charPosition(*label, *layout, lastCharIndex);
    if (canMoveVertically) lastMovementWasHorizontal = false;
    if (lastMovementWasHorizontal) {
        // Only the column changes: the caret keeps the height it stands at.
        Vec3 now = labelElement->inverseTransformPoint(element()->position());
        now.x = target.x;
        element()->setPosition(labelElement->transformPoint(now));
    } else {
        Vec3 world = labelElement->transformPoint(target);
        world.z = element()->position().z;
        element()->setPosition(world);
    }
    TextEntryBox* box = focusedBox();
    if (!box) {
        HideCursor();
        return;
    }
    scrollIntoView(*box, adjustToFitCursor);
}

// Shifts the content by just the distance the caret lacks. With a view from y 0 to 100, a caret at
// 4 gives dy = 0 + 10 - 4 = 6 and one at 97 gives 100 - 10 - 97 = -7; sideways there is no margin.
void Cursor::scrollIntoView(TextEntryBox& box, bool adjust) {
    Element* viewElement = box.scrollViewElement();
    ScrollView* view = viewElement ? viewElement->findComponent<ScrollView>() : nullptr;
    if (!view) return;
    const Vec3 p = viewElement->inverseTransformPoint(element()->position());
    const Rect r = viewElement->rect();
    const Droplet* handle = droplet.get();
    const bool onHandle =
        handle && handle->IsShown() && RectUtil::ContainsWorldPoint(handle->element(), pointer());
    const bool outside = p.x < r.xMin() || p.x > r.xMax() || p.y < r.yMin() + SCROLL_MARGIN ||
                         p.y > r.yMax() - SCROLL_MARGIN;
    // No scroll happens while a press is in progress or after the user has dragged the text, since
    // that would pull the view away from where it was just put; a pointer on the handle lifts the
    // second bar. The index test stops a second scroll for the same index right after the first.
    if ((!mouseWasDragged || onHandle) && !mouseWasDown && adjust && outside &&
        lastCharIndex != lastAutoMoveCharIndex) {
        float dx = 0;
        if (p.x < r.xMin())
            dx = r.xMin() - p.x;
        else if (p.x > r.xMax())
            dx = r.xMax() - p.x;
        float dy = 0;
        if (p.y < r.yMin() + SCROLL_MARGIN)
            dy = r.yMin() + SCROLL_MARGIN - p.y;
        else if (p.y > r.yMax() - SCROLL_MARGIN)
            dy = r.yMax() - SCROLL_MARGIN - p.y;
        if (Element* content = box.contentElement()) {
            const Vec2 at = content->anchoredPosition();
            content->setAnchoredPosition({at.x + dx, at.y + dy});
        }
        // Clamped while the content jumps, so the view does not spring it back at once.
        view->overscroll = ScrollView::Overscroll::Clamped;
        startRoutine(MakeElasticAgain());
        Util::SetAlpha(element(), 1);
        // The caret is no part of the content and did not move with it, so it is placed again.
        // Passing false prevents another scroll, and that inner call ends by setting
        // lastAutoMoveCharIndex to -1, which is why the index is stored only afterwards.
        MoveToLastCharIndex(false, false);
        lastAutoMoveCharIndex = lastCharIndex;
        return;
    }
    lastAutoMoveCharIndex = -1;
}

// Measures each position up to the end of the user's text and keeps the smallest weighted squared
// distance. One unit of height weighs as much as 100 units of width: 1 off in y costs 10000, and
// so does 100 off in x. On a tie the earlier index wins.
int Cursor::FindCharIndex(Vec3 position) const {
    Label* label = editedLabel();
    if (!label) return 0;
    const auto layout = LabelLayout::Of(*label);
    const Vec2 p = LabelLayout::FromLocal(*label, position);
    const int userLength = UserTextLength(label->text);
    // The suffix lies past userLength, so the caret cannot land in it. With an empty layout last
    // is -1, the loop is skipped and the result is 0.
    const int last = std::min(userLength, static_cast<int>(layout->charX.size()) - 1);
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (int i = 0; i <= last; ++i) {
        const TextLine& line = layout->lines[static_cast<size_t>(layout->charLine[i])];
        const float xi = layout->charX[static_cast<size_t>(i)];
        const float yi = line.baseline + CARET_RISE * line.height;
        const float dx = xi - p.x;
        const float dy = LINE_WEIGHT * (yi - p.y);
        const float d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

void Cursor::placeDroplet() {
    if (Droplet* d = droplet.get())
        d->element()->setPosition(element()->position() + dropletOffset);
}

void Cursor::MoveCursorHorizontally(int deltaX) {
    MoveCursorHorizontally(deltaX, false);
}

void Cursor::MoveCursorHorizontally(int deltaX, bool canMoveVertically) {
    const Label* label = editedLabel();
    const int userLength = label ? UserTextLength(label->text) : 0;
    lastCharIndex = std::clamp(lastCharIndex + deltaX, 0, userLength);
    lastMovementWasHorizontal = true;
    MoveToLastCharIndex(true, canMoveVertically);
    ForceShowCursor();
    placeDroplet();
}

// Probes the text one line height above or below the caret and takes the nearest character, so the
// column is kept by distance, not by character count. Going up from the first line still finds the
// first line, since no line is nearer.
void Cursor::MoveCursorVertically(int direction) {
    Label* label = editedLabel();
    if (!label) return;
    if (direction < 0 && lastCharIndex >= UserTextLength(label->text)) return;
    const auto layout = LabelLayout::Of(*label);
    if (layout->lines.empty()) return;
    Element* labelElement = label->element();
    Vec3 at = labelElement->inverseTransformPoint(element()->position());
    at.y += layout->lines.front().height * static_cast<float>(direction);
    lastCharIndex = FindCharIndex(at);
    Log::line("CHAR INDEX 2: " + std::to_string(lastCharIndex));
    lastMovementWasHorizontal = false;
    MoveToLastCharIndex(false, false);
    ForceShowCursor();
    placeDroplet();
}

// ---- showing and hiding ----------------------------------------------------------------------

void Cursor::ForceShowCursor() {
    if (Droplet* d = droplet.get(); d && d->isBeingDragged) return;
    // Being off with its last toggle at time 0, the blink is overdue, so the next toggle in
    // frameStep turns the caret on. A caret hidden by HideCursor stays hidden all the same.
    cursorShown = false;
    lastTime = 0;
    Util::SetAlpha(element(), 0);
}

void Cursor::HideCursor() {
    Util::SetAlpha(element(), 0);
    if (Droplet* d = droplet.get()) d->SetShown(false);
    isHidden = true;
}

void Cursor::ShowCursor() {
    isHidden = false;
}

Routine Cursor::MakeElasticAgain() {
    co_await Wait(ELASTIC_AGAIN_SECONDS);
    if (TextEntryBox* box = TextEntryBox::activeBox.get())
        if (Element* v = box->scrollViewElement())
            if (ScrollView* view = v->findComponent<ScrollView>())
                view->overscroll = ScrollView::Overscroll::Elastic;
}

Routine Cursor::SetAlphaOnNextFrame() {
    co_await EndOfFrame();
    Util::SetAlpha(element(), 1);
}

// ---- every frame -----------------------------------------------------------------------------

void Cursor::update() {
    frameStep();
}

void Cursor::lateUpdate() {
    // The caret is no part of the box's scrolled content, so the box's clip does not reach it:
    // scrolled out of the box's sight, it is not drawn over whatever lies beside the box.
    TextEntryBox* box = focusedBox();
    Element* view = box ? box->scrollViewElement() : nullptr;
    // This runs after update, so it overrides the alpha the blink set there. A blanked caret that
    // comes back into sight stays dark until something raises the alpha again, such as the next
    // blink.
    if (!view || Util::GetAlpha(element()) == 0) return;
    const Vec3 at = element()->position();
    const Rect r = view->worldRect();
    constexpr float EDGE = 1; // a caret standing on the edge itself is still in sight
    if (at.x < r.xMin() - EDGE || at.x > r.xMax() + EDGE || at.y < r.yMin() - EDGE ||
        at.y > r.yMax() + EDGE)
        Util::SetAlpha(element(), 0);
}

void Cursor::frameStep() {
    // Kept also while no box has focus: the tap that gives the first box focus is placed from
    // it on the next frame.
    const Input& input = Engine::current().input();
    const bool down = input.pointerHeld();
    const Vec2 pointerNow = input.pointerPosition();
    if (down) lastMouseDownPosition = Vec3(pointerNow);

    TextEntryBox* active = TextEntryBox::activeBox.get();
    if (!active) return;
    Keyboard* kb = keyboard.get();
    if (kb && !kb->element()->activeInHierarchy()) return;
    if (Iris::alertVisible && !alertShowingCursor) return;
    Label* label = editedLabel();
    if (!label) return;

    if (!endChecked && !EndsWithEndHack(label->text)) {
        label->text += END_HACK;
        endChecked = true;
    }
    // The layout covers every character once the text is laid out in a real rectangle.
    const auto layout = LabelLayout::Of(*label);
    // Five characters need six entries in charX. Any other count means the text is not fully laid
    // out, and the frame is given up before the caret is placed from it.
    if (layout->charX.size() != label->text.size() + 1) return;

    const Vec2 caretSize = element()->hasRect() ? element()->rect().size() : Vec2{};
    const Vec3 scale = element()->lossyScale();
    // A caret 4 wide and 40 high at scale 1 puts the handle at (-1, -40, -5) from it.
    dropletOffset = {-0.25f * caretSize.x * scale.x, -caretSize.y * scale.y, -5};

    Droplet* handle = droplet.get();
    const int64_t now = Util::now();
    // Times are in milliseconds, so the default half period of 0.5 s is 500. Each toggle also
    // places the caret anew, which is how a changed layout is picked up without an explicit call.
    if (static_cast<float>(now - lastTime) > blinkSeconds * 1000) {
        lastTime = now;
        cursorShown = !cursorShown;
        if (isHidden) {
            cursorShown = false;
            if (handle) handle->SetShown(false);
        }
        MoveToLastCharIndex(true, false);
        Util::SetAlpha(element(), cursorShown ? 1.0f : 0.0f);
    }
    // Droplet::OnDrag only changes lastCharIndex; the caret itself is moved here, steadily lit,
    // and may change lines.
    if (handle && handle->isBeingDragged) {
        Util::SetAlpha(element(), 1);
        handle->SetShown(true);
        MoveToLastCharIndex(false, true);
    }

    const bool onHandle =
        handle && handle->IsShown() && RectUtil::ContainsWorldPoint(handle->element(), pointerNow);

    TextEntryBox* box = focusedBox();
    if (!box) {
        HideCursor();
        return;
    }
    Element* view = box->scrollViewElement();
    const bool inText =
        down && (onHandle || !view || RectUtil::ContainsWorldPoint(view, pointerNow));

    // A press counts in the text only when it went down there: a finger that went down on the
    // keyboard (or anywhere else) and slides over the text neither taps nor drags it.
    if (input.pointerPressed() && !inText) {
        pressBeganOutside_ = true;
        initialMouseDownInKeyboard = kb && RectUtil::ContainsWorldPoint(kb->element(), pointerNow);
    }
    if (!down) pressBeganOutside_ = false;

    Vec2 press = pointerNow;
    bool pressed = inText && !pressBeganOutside_;
    // The stored position stands in for the pointer. It counts as pressed in this frame whatever
    // the pointer does, so mouseWasDown is set below and a later frame without a press completes
    // the tap.
    if (reprocessLastMouseDownPosition) {
        press = {lastMouseDownPosition.x, lastMouseDownPosition.y};
        reprocessLastMouseDownPosition = false;
        startRoutine(SetAlphaOnNextFrame());
        pressed = true;
    }

    if (pressed && !mouseWasDown) {
        mouseDownPos = Vec3(press);
        mouseWasDragged = false;
        initialMouseDownInKeyboard = kb && RectUtil::ContainsWorldPoint(kb->element(), press);
        mouseWasDown = true;
    }
    if (!mouseWasDown) return;

    if (!pressed && !mouseWasDragged) {
        // A tap: the caret goes to the character under it, unless it landed on one of the
        // editing buttons, or an undo was pressed a moment ago.
        isHidden = false;
        const bool onButtons = kb && (visibleAndContains(kb->deleteWordButton.get(), press) ||
                                      visibleAndContains(kb->undoDeleteButton.get(), press));
        const bool undoJustPressed = kb && kb->undeletePressed;
        if (!onButtons && !undoJustPressed && !initialMouseDownInKeyboard) {
            Element* labelElement = label->element();
            lastCharIndex = FindCharIndex(labelElement->inverseTransformPoint(Vec3(press)));
            lastMovementWasHorizontal = false;
            MoveToLastCharIndex(false, false);
            if (handle && (!view || RectUtil::ContainsWorldPoint(view, press)))
                handle->SetShown(true);
            placeDroplet();
            if (kb) kb->clearUndoDelete();
        }
    }
    if (!pressed) mouseWasDown = false;
    const Vec2 from{mouseDownPos.x, mouseDownPos.y};
    // mouseWasDragged stays set after the release, and scrollIntoView relies on that. Movement of
    // exactly the threshold is still a tap.
    if ((press - from).length() > dragThreshold && !initialMouseDownInKeyboard)
        mouseWasDragged = true;
}

} // namespace marrowby
