// Builds the dialog's tree in code: a persistent interface root (metaUI, a 640 × 960 reference
// canvas kept above every scene's interface) holding the modal panel with its Iris component,
// the status banner and the keyboard's typing layer. Pictures come from Pictures by the art's
// names (dialog_panel, dialog_button, close_box, status_banner, text_field).
//
// Tree (names are stable; text entry, through Iris::textHooks.attachTextBox, adds its text-box
// components to the Box elements, which become Iris::defaultSingleTextBox and, for the upper
// login row, Iris::defaultLoginTextBox):
//   MetaUI                         CanvasScaler, IrisMetaUI (the whole reference on any screen)
//     Dialog                       Iris, GroupAlpha, a dimmer over the screen that takes taps
//       Body                       dialog_panel; its height is the dialog's computed height,
//                                  centred in the safe area and shrunk to fit inside it
//         Title  Message
//         SingleField/Caption  SingleField/Box/View/Content/Text
//         LoginFields/Row1/Caption  LoginFields/Row1/Box/View/Content/Text  (field 1, lower row)
//         LoginFields/Row2/Caption  LoginFields/Row2/Box/View/Content/Text  (field 2, upper row)
//         Button0 … Button3/Label  CloseBox
//     StatusAlert/Message
//     Typing
#pragma once

namespace marrowby {

class Iris;

class IrisPanel {
public:
    // ---- layout, in reference units -----------------------------------------------------------
    static constexpr float BODY_WIDTH = 560;
    static constexpr float BUTTON_WIDTH = 320;
    static constexpr float BUTTON_HEIGHT = 76;
    // Buttons stand one above the other this far apart (the height each adds to the body).
    static constexpr float BUTTON_SPACING = 90;
    // The lowest button's centre above the body's bottom edge.
    static constexpr float BUTTON_LOWEST_Y = 64;
    // A text row: caption over a field.
    static constexpr float ROW_HEIGHT = 104;
    // The lowest text row's bottom above the body's bottom edge, clear of the button.
    static constexpr float ROW_BOTTOM = 112;
    // The least room kept between the body and the edges of the screen's safe area; a body
    // taller (or wider) than the rest is shown smaller as a whole.
    static constexpr float SCREEN_MARGIN = 12;

    // The live dialog, built with its root when there is none yet; an existing root is moved in
    // front of every other root so it draws over the new scene. Scene builders call this.
    static Iris* Ensure();
    // Builds a new root with a dialog. While another dialog is live the new one switches itself
    // off, as every second copy does.
    static Iris* Build();
};

} // namespace marrowby
