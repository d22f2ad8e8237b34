// Cursor: the blinking caret of the game's own text entry. It keeps the caret index into the
// label being edited (Keyboard::textToEdit), draws the caret at that character, moves it by
// taps, by the arrow codes and by its drag handle (Droplet), and scrolls the focused box's
// scroll view so that the caret stays in sight. There is one caret (Cursor::singleton); it
// follows the keyboard from box to box.
//
// Ownership: the component sits on the caret's own element (an image), which the scene places
// beside the keyboard; the keyboard and the handle are scene elements it only names. Every
// position it computes is taken from the edited label's laid-out text, in the label's space.
#pragma once

#include "foundation/EndHack.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>

namespace marrowby {

class Droplet;
class Keyboard;
class Label;
class TextEntryBox;
struct TextLayoutResult;

class Cursor : public Component {
public:
    // ==== run-wide state (back to these values for every fresh engine) =============

    static Ref<Cursor> singleton;
    // The focused box lies inside a dialog, so the caret keeps working while it is up.
    static bool alertShowingCursor;
    // The handle's offset from the caret, recomputed every frame from the caret's size.
    static Vec3 dropletOffset;
    // The current press has moved beyond dragThreshold; typed input clears it.
    static bool mouseWasDragged;
    // The pointer position of the last frame in which the pointer was down.
    static Vec3 lastMouseDownPosition;
    // Take lastMouseDownPosition as a new press on the next frame (a tap that gave a box focus
    // also places the caret).
    static bool reprocessLastMouseDownPosition;
    // The suffix every edited text carries (see foundation/EndHack.h).
    inline static const std::u16string& END_HACK = END_HACK_TEXT;

    // ==== set in the scene ==========================================================

    Ref<Keyboard> keyboard;
    Ref<Droplet> droplet;
    float blinkSeconds = 0.5f; // half period of the blink
    // Pointer movement in pixels that makes a press a drag; scaled to the screen at start.
    float dragThreshold = 5;

    // ==== working state =============================================================

    int64_t lastTime = 0; // Util::now() of the last blink toggle
    bool cursorShown = false;
    bool mouseWasDown = false; // a press in the text area is in progress
    Vec3 mouseDownPos;
    bool endChecked = false; // the suffix was found missing and appended since focus
    bool isHidden = false;   // hidden until the next tap
    int lastCharIndex = 0;   // 0 .. the user's text length
    bool lastMovementWasHorizontal = false;
    bool initialMouseDownInKeyboard = false;
    // The caret index of the last automatic scroll; -1 after a placement that did not scroll.
    int lastAutoMoveCharIndex = 0;

    // ==== operations ================================================================

    // Draws the caret at lastCharIndex; with adjustToFitCursor the box's scroll view follows.
    void MoveToLastCharIndex(bool adjustToFitCursor);
    void MoveToLastCharIndex(bool adjustToFitCursor, bool canMoveVertically);
    // Moves the index by deltaX characters, kept inside the user's text.
    void MoveCursorHorizontally(int deltaX);
    void MoveCursorHorizontally(int deltaX, bool canMoveVertically);
    // One line up (+1) or down (-1); down from the end of the text does nothing.
    void MoveCursorVertically(int direction);
    // The index (0 .. the user's text length) of the character nearest to position, given in
    // the edited label's local space; the nearest line decides before the horizontal distance.
    int FindCharIndex(Vec3 position) const;
    // Restarts the blink so the caret shows on the next frame (not while the handle is dragged).
    void ForceShowCursor();
    // Caret and handle hidden until the next tap.
    void HideCursor();
    void ShowCursor();
    // Routine: after 0.1 s the focused box's scroll view gets its elastic overscroll back.
    Routine MakeElasticAgain();
    // Routine: at the end of this frame the caret's alpha becomes 1.
    Routine SetAlphaOnNextFrame();

    // The edited label, or none.
    Label* editedLabel() const;
    // The focused box, or none (no keyboard, or no box has the keyboard).
    TextEntryBox* focusedBox() const;

protected:
    // The singleton is taken as soon as the caret exists: a box that gains focus shows the
    // layer the caret lives in and needs it in the same call.
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void remapRefs(const CloneMap& map) override;

private:
    // Where character index stands in the label's local space: its left edge, and its line's
    // baseline + a third of the first line's height.
    Vec3 charPosition(const Label& label, const TextLayoutResult& layout, int index) const;
    void placeDroplet();
    void scrollIntoView(TextEntryBox& box, bool adjust);
    void frameStep();

    bool pressBeganOutside_ = false; // the pointer went down outside the text and is still down
};

} // namespace marrowby
