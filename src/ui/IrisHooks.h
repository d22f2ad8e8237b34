// What the dialog needs from the layers above it, which it may not include: the scene history
// (installed by the shell) and the keyboard, caret and text boxes (text entry). Each side installs
// its part at start-up (a fresh engine clears them); a hook left empty means that side is not
// there, and the dialog then does without it (see each hook). Main thread only.
#pragma once

#include <functional>
#include <optional>

namespace marrowby {

class Component;
class Element;
class Label;

// Installed by the scene history.
struct IrisSceneHooks {
    // Leaves the current scene for the previous one. Empty: closing a notice that asks to leave
    // its scene only logs that there is no history to leave through.
    std::function<void()> popTopScene;
    // Loads the current scene again. Empty: the engine's active scene is loaded again.
    std::function<void()> reloadScene;
};

// Installed by text entry; the boxes are its text-box components.
struct IrisTextHooks {
    // Makes the prompt field's element an editable one-line box whose edited label is text,
    // and returns its text-box component. Empty: the prompts' fields are plain labels.
    std::function<Component*(Element* field, Label* text)> attachTextBox;
    // The box that has the keyboard now; none without a keyboard (or with no box focused).
    std::function<Component*()> keyboardBox;
    // The caret's last character index; none without a caret.
    std::function<std::optional<int>()> caretIndex;
    // The box takes the keyboard a moment later, with the caret at the end of its text.
    std::function<void(Component* box)> delayedGainFocus;
    // The longest text the box accepts from now on.
    std::function<void(Component* box, int maxLength)> setMaxLength;
    // The box takes the keyboard at once and the caret goes back to charIndex.
    std::function<void(Component* box, int charIndex)> restoreFocus;
    // No box keeps the keyboard; the caret and its handle are hidden.
    std::function<void()> releaseFocus;
    // The dialog's own text box no longer holds the caret.
    std::function<void()> alertClosed;
};

} // namespace marrowby
