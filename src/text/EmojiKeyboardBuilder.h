// Builds the emoji panel beside a keyboard: same parent, size and place as the keyboard's
// element, drawn over it, hidden until the keyboard's emoji key shows it.
//
// Tree (names are stable):
//   EmojiKeyboard        EmojiKeyboard, SlidableDown (disabled), opaque backdrop taking presses
//     EmojiGrid          ScrollView (sideways), CustomScroller, EmojiScrollerContent; the grid
//                        above the category bar
//       Content          the scroller's moving content
//       EmojiTemplate    inactive: one emoji label
//     Close              the "ABC" button that gives the keyboard back
//     ToneBackdrop       inactive: the tone menu's column
//     ToneSelection      inactive: the ring over the touched tone
//     0 … 9, tone 0 …    the category and tone buttons, made by the panel on its first frame
#pragma once

namespace marrowby {

class EmojiKeyboard;
class Keyboard;

class EmojiKeyboardBuilder {
public:
    // Height of the category bar along the panel's bottom, in layout units.
    static constexpr float BAR_HEIGHT = 64;
    // Builds the panel for keyboard and wires the two together; none without a keyboard.
    static EmojiKeyboard* Build(Keyboard* keyboard);
};

} // namespace marrowby
