// TextEntryBox: marks an interface element as an editable text field for the game's own
// keyboard. It holds the field's settings and, when it gains focus, hands its label to the
// keyboard and the caret, dims or lights the return key, and docks itself on top of the
// keyboard. Exactly one box has focus at a time (activeBox).
//
// Ownership: sits on the box's element, which holds the edited label (the first label inside
// it) and optionally a scroll view whose content carries ResizeToText.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace marrowby {

class Element;
class Label;
class ResizeToText;

class TextEntryBox : public Component {
public:
    // ==== run-wide state (back to these values for every fresh engine) =============

    static Ref<TextEntryBox> activeBox; // the box that had focus last
    static int nextIndexNum;            // the number of the next box, for log lines

    // Alpha of the return key's backdrop and icon in a multi-line box; a single-line box
    // shows both at RETURN_DIMMED times that.
    static constexpr float RETURN_KEY_ALPHA = 35.0f / 255.0f;
    static constexpr float RETURN_DIMMED = 0.15f;
    // The wait of DelayedGainFocus.
    static constexpr float FOCUS_DELAY_SECONDS = 0.1f;

    // ==== settings (set in the scene) ================================================

    int indexNum = 0;
    // While focused, the box's bottom edge rests on the keyboard's top edge.
    bool bottomEdgeLinkedToKeyboard = false;
    // The keyboard may be slid down while this box has focus.
    bool hasCollapsableKeyboard = false;
    bool isSingleLine = false; // newlines refused, return key dimmed
    int maxLength = 0;         // the longest user text; 0 = no limit
    bool isInAlert = false;    // inside a dialog: stays usable while the dialog is up
    bool hasInitialFocus = false;
    bool isPassword = false; // typed spaces become "_"

    // ==== operations ===================================================================

    // Gives this box the keyboard now.
    void GainFocus();
    // GainFocus, and the tap that focused the box also places the caret.
    void GainFocusFromClick();
    // Starts GainFocus0(moveToEndOfText).
    void DelayedGainFocus(bool moveToEndOfText);
    // Routine: waits FOCUS_DELAY_SECONDS, GainFocus, then optionally the caret to the end.
    Routine GainFocus0(bool moveToEndOfText);
    // The box moved: the caret's handle hides and the caret is redrawn, scrolled into view.
    void ObjectMoved();

    // The edited label (the first label inside the box), or none.
    Label* label() const;
    // The box's scroll view's element, or none.
    Element* scrollViewElement() const;
    // The text content inside the scroll view (the element with ResizeToText), or none.
    Element* contentElement() const;

protected:
    void start() override;
    // The keyboard goes down with the box that has focus.
    void onDisable() override;
};

} // namespace marrowby
