// Connects the dialog's text prompts to text entry: the dialog may not include this layer, so
// it reaches the keyboard, the caret and the text boxes through Iris::textHooks, which Connect
// fills. Called once at start-up by the layer wiring, before the first scene (and the dialog's
// panel) is built; a fresh engine clears the hooks again.
#pragma once

namespace marrowby {

class IrisTextEntry {
public:
    // Installs every text hook of the dialog.
    static void Connect();
};

} // namespace marrowby
