/*
 * Keeps the current state as an index into the pictures and captions. The index is read from the
 * preferences in start() and advanced by toggle(), which saves it before show() redraws the
 * button. Both paths end in show(), the one place that touches the image and label.
 */
#include "components/MultiButton.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Visuals.h"

namespace marrowby {

// Pictures decide the count when there are any; captions are counted only without them.
int MultiButton::stateCount() const {
    return static_cast<int>(sprites.empty() ? captions.size() : sprites.size());
}

void MultiButton::start() {
    value = Engine::current().prefs().GetInt(paramName, 0);
    const int n = stateCount();
    if (n > 0 && (value < 0 || value >= n)) {
        // A stored state this button does not have (an older build, a damaged store): show
        // the first one, and leave the stored value alone until the user chooses.
        Log::line("MultiButton: " + paramName + " holds " + std::to_string(value) +
                  ", not one of " + std::to_string(n) + " states; showing state 0");
        value = 0;
    }
    show();
}

void MultiButton::toggle() {
    if (paramName.empty()) return;
    const int n = stateCount();
    if (n == 0) {
        Log::line("MultiButton: " + paramName + " has no states to toggle through");
        return;
    }
    // With 3 states, 2 goes to (2 + 1) % 3 = 0.
    value = (value + 1) % n;
    Log::line("SETTING " + paramName + " TO " + std::to_string(value));
    Prefs& prefs = Engine::current().prefs();
    prefs.SetInt(paramName, value);
    prefs.Save();
    show();
}

// Each list has its own bounds check, so a state without a caption leaves the label's text as it
// was. A negative value, which start() lets through when there are no states, becomes a huge index
// and fails both checks.
void MultiButton::show() {
    const auto index = static_cast<size_t>(value);
    if (index < sprites.size()) {
        if (Image* image = element()->findComponent<Image>())
            image->sprite = sprites[index];
        else if (WorldSprite* ws = element()->findComponent<WorldSprite>())
            ws->sprite = sprites[index];
    }
    if (index < captions.size())
        if (Label* label = element()->findComponentInChildren<Label>(true))
            label->text = captions[index];
}

} // namespace marrowby
