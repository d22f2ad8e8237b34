// Keyboard: the game's own on-screen keyboard. One instance (Keyboard::singleton) serves
// whichever TextEntryBox has focus. A key press never edits the text directly: it appends to
// the pending input buffer (charsToProcessFromMobileKeyboard, under charLock), and the editing
// step applies the buffer to the focused label in the keyboard's next update().
//
// Ownership: the component sits on the keyboard's own element (under the dialogs' typing layer);
// the keys it builds are children of that element and are destroyed by every layout rebuild.
// The fields in the first section are wired by KeyboardBuilder.
//
// Files: Keyboard.cpp holds the layouts, key choice, shift, the press highlight and the accent
// pop-up; KeyboardEditing.cpp holds the editing half (pending input, insertion, deletion, undo).
//
// Per frame: start() builds layout 0 on the first frame; update() (Keyboard.cpp) calls
// processPendingInput() (KeyboardEditing.cpp) and does nothing else, so every key press, emoji
// tap or undo queued during a frame is applied in the keyboard's update of the frame after.
//
// Sections: scene fields · working state · editing state · run-wide state · layouts and keys ·
// editing.
#pragma once

#include "components/PointerHeldNonGUI.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace marrowby {

class CharNode;
class Cursor;
class Element;
class EmojiKeyboard;
class Image;
class Label;
class TextEntryBox;

class Keyboard : public Component, public PointerHeldReceiver {
public:
    // ==== scene fields (set by the builder) ======================================

    // Height of one key row in layout units.
    int keyHeight = 5;
    // The box being edited; none while no box has focus.
    Ref<TextEntryBox> textEntryBox;
    // Text keys and accent buttons are copies of this label's element; it carries a
    // PointerHeldNonGUI (disabled in the template).
    Ref<Label> keyTemplate;
    // Icon keys, the space bar and the press highlight are copies of this element: a 90 × 90
    // key background whose first child is an image.
    Ref<Element> keySpecialTemplate;
    // The editing buttons that sit just above the keyboard.
    Ref<Element> deleteWordButton;
    Ref<Element> undoDeleteButton;
    Ref<EmojiKeyboard> emojiKeyboard;
    Ref<Cursor> cursor;
    // Backdrop of the accent pop-up and the marker over the selected accent.
    Ref<Element> accentsBackground;
    Ref<Element> accentsSelection;

    // ==== working state ===========================================================

    int numRows = 4;
    // Row 1 to row 4 of the three layouts (0 letters, 1 numbers, 2 symbols), by layout number.
    std::array<std::u16string, 3> keys1;
    std::array<std::u16string, 3> keys2;
    std::array<std::u16string, 3> keys3;
    std::array<std::u16string, 3> keys4;
    // The label of the focused box whose text is edited.
    Ref<Label> textToEdit;
    bool capsOn = false;
    // Icon of the shift key of the current layout.
    Ref<Image> shiftButtonImage;
    // The current layout's text keys, row by row, left to right.
    std::vector<Ref<Label>> textBasedKeys;
    // The current layout's icon keys, named by key name ("shift", "return", ...).
    std::vector<Ref<Element>> spriteBasedKeys;
    // For each key whose character has accents: the character → its key label.
    std::map<std::u16string, Ref<Label>> buttonsForKey;
    // Base character → its accent string (the base character first).
    std::map<std::u16string, std::u16string> accents;
    // The buttons of the open accent pop-up; empty while none is open.
    std::vector<Ref<Label>> accentButtons;
    std::u16string accentsString;
    Ref<Label> triggeringKey;
    // A pop-up was opened during the current press.
    bool accentsShown = false;
    // The space bar's backdrop, created once and kept across rebuilds.
    Ref<Element> spacebar;
    // Name of the key chosen by the last press of an icon key.
    std::string lastBestKey;
    // Root of the character-prediction tree, loaded at start-up.
    std::shared_ptr<CharNode> rootCharNode;

    // ==== editing state ===========================================================

    // Pending input: key presses, emoji taps and undo append here, any thread, under charLock.
    std::u16string charsToProcessFromMobileKeyboard;
    // Guards charsToProcessFromMobileKeyboard. Take it with a scoped lock only, so that an
    // exception inside the locked region releases it.
    std::recursive_mutex charLock;
    // The undo record, oldest first.
    std::vector<std::u16string> deletedStrings;
    bool undeletePressed = false;
    // Delete auto-repeat: held since a press of the delete key until the pointer goes up.
    bool deleteButtonDown = false;
    int deleteFrameDelay = 30;
    int deleteDownFrameCount = 0;

    // ==== run-wide state (back to these values for every fresh engine) ============

    static Ref<Keyboard> singleton;
    // The current layout's return key and its icon (dimmed for single-line boxes).
    static Ref<Element> returnKey;
    static Ref<Image> returnKeyImage;
    // Set by a word deletion.
    static bool wordDeleted;
    // Scale of the press highlight, from the row height.
    static float highlightRelativeScale;
    // keySpecialTemplate, for CreateKeyHighlight.
    static Ref<Element> staticSpecialKeyTemplate;

    Keyboard();
    // A copy (Instantiate) takes the scene fields and starts with its own lock and buffer.
    Keyboard(const Keyboard& other);
    ~Keyboard() override;

    // ==== layouts and keys (Keyboard.cpp) ==========================================

    // Rebuilds the keys for layout 0, 1 or 2.
    void DisplayStandardKeyboard(int keyboardNum);
    // Bound to the keyboard element's pointer down and up; the position is read from Input.
    void PointerDown();
    void PointerUp();
    // From a key's hold detector: held for its holdDelay, and released.
    void PointerHeld(const std::string& key) override;
    void PointerReleased(const std::string& key) override;
    // Pointer enter and exit on an accent button.
    void AccentEntered(const std::u16string& accent);
    void AccentExited();
    // Toggles shift.
    void ShiftAction();
    // Spawns the fading press highlight under parent at world position.
    static void CreateKeyHighlight(Element* parent, Vec3 position);
    // Enables (true) or disables the slide-down control of the keyboard and the emoji panel.
    void SetSlideableDown(bool value);

    // ==== editing (KeyboardEditing.cpp) ===========================================

    // Appends s to the pending input (under charLock); hides the delete-word button; anything
    // but a backspace clears the undo record.
    void AddStringFromMobileKeyboard(const std::u16string& s);
    // Inserts s at the caret, within the box's maxLength.
    void AddString(const std::u16string& s);
    // Inserts a newline.
    void ReturnAction();
    // Deletes the character before the caret; returns it, or u"ø" when there is none.
    std::u16string DeleteAction(bool rememberDelete);
    // DeleteAction(true), for binding to a control.
    void DeleteAction();
    // Deletes the character at the caret unless it is a stop of the mode (charToStopAt " " for
    // words, "." for sentences); returns that character, or u"ø" at the end of the text.
    std::u16string DeleteForwardAction(const std::u16string& charToStopAt);
    void DeleteWordAction();
    void DeleteSentenceAction();
    // Puts every recorded deletion back through the pending input.
    void UndeleteAction();
    void clearUndoDelete();
    // Waits 0.1 s, then clears undeletePressed.
    Routine clearUndeletePressed();
    // Replaces the focused label's text and puts the caret at its end.
    void SetTextForActiveBoxAndMoveCursorToEnd(const std::u16string& text);
    // The per-frame editing step: delete auto-repeat, then the hardware-key text and the
    // pending input applied to the focused label.
    void processPendingInput();

    // The emoji panel's element, or none.
    Element* emojiPanel() const;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby
