// Builds the on-screen keyboard's element tree at the bottom of a parent, normally the dialogs'
// typing layer (Iris::typing), which lives under the dialog's persistent root; every scene
// therefore has one keyboard, shown whenever a text box gains focus (TextEntryBox::GainFocus
// shows the typing layer and slides the keyboard fully up) and hidden with the layer otherwise.
//
// Tree under parent (names are stable):
//   Keyboard                 Keyboard, SlidableDown (disabled), dark backdrop taking the presses
//     KeyTemplate            inactive: the text keys' label, with a disabled PointerHeldNonGUI
//     SpecialKeyTemplate     inactive: 90 × 90 key background; child Icon, an 80 × 80 image
//     AccentsBackground      inactive: backdrop of the accent column
//     AccentsSelection       inactive: marker over the selected accent
//     (the keys of the current layout, built by the keyboard on its first frame)
//   EmojiKeyboard            the emoji panel, same size and place as the keyboard, hidden
//   DeleteWordButton  UndoDeleteButton   hidden; they stand on the keyboard's top edge
//   Caret                    Cursor
//   CaretHandle              Droplet
#pragma once

namespace marrowby {

class Cursor;
class Droplet;
class Element;
class Iris;
class Keyboard;

class KeyboardBuilder {
public:
    // Height of one key row, in the reference units of the dialog's canvas (640 × 960 on any
    // screen): four rows make 336 units, 35 % of the reference height, the share a phone's
    // keyboard takes, which leaves the upper two thirds of a landscape window to the text.
    static constexpr int KEY_HEIGHT = 84;
    // The keyboard's width: the reference width. A phone's canvas is exactly that wide; on a
    // tablet or desktop window the keyboard stays that size, centred, so keys keep a shape a
    // thumb or a mouse can aim at.
    static constexpr float WIDTH = 640;

    struct Parts {
        Keyboard* keyboard = nullptr;
        Cursor* cursor = nullptr;
        Droplet* droplet = nullptr;
    };

    // Builds the tree above under parent.
    static Parts Build(Element* parent);
    // The keyboard in the live dialog's typing layer, built there when it has none yet; none
    // without a dialog. Scene builders call it after the dialog is made sure of.
    static Keyboard* Ensure();
};

} // namespace marrowby
