// An option button with one picture per state (two pictures make an on/off switch, more make
// more states). It shows the state stored under its preference key, and a click (or toggle())
// moves to the next state, wrapping round, and stores and saves it at once, so the game reads
// the new choice on its next look at the key.
//
// Optional captions, one per state, are written into the first label on the element or below
// it, for buttons that name their state in words.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Sprite.h"

#include <string>
#include <vector>

namespace marrowby {

class MultiButton : public Component, public PointerClickHandler {
public:
    // One picture per state, shown on the element's image.
    std::vector<SpritePtr> sprites;
    // One text per state (optional).
    std::vector<std::u16string> captions;
    // The preference key; an empty key makes the button inert.
    std::string paramName;

    // The current state.
    int value = 0;

    // The number of states: one per picture, or per caption for a button without pictures.
    int stateCount() const;
    // Moves to the next state and stores it.
    void toggle();

    void onPointerClick(const PointerEvent&) override { toggle(); }

protected:
    void start() override;

private:
    void show();
};

} // namespace marrowby
