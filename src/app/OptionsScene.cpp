// The options page: one button per choice the table reads — animation, sound, rising blinds,
// the number of opponents, the hand names and whether the hands are kept. A tap moves a
// button to its next state and stores it at once; under each button a line says in plain
// words what the current state does at the table.
#include "app/Scenes.h"

#include "components/MultiButton.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

namespace marrowby {

namespace {
// The pictures are 320 × 120 at twice the density; the rows share the body below the title.
constexpr float BUTTON_W = 240, BUTTON_H = 90, ROW_TOP = 255, ROW_PITCH = 200;
// The heading stands clear above its button, the caption clear below it.
constexpr float HEADING_Y = 78, CAPTION_Y = -72;

struct Option {
    const char* heading;
    const char* key;
    const char* picture; // + state number
    std::initializer_list<const char*> captions;
};

const Option OPTIONS[] = {
    {"Animation",
     "prefs_animation",
     "option_animation_",
     {"Cards and chips move quickly.", "Cards and chips move slowly.",
      "No animation: every move is instant."}},
    {"Sound", "prefs_sound", "option_sound_", {"Sound is on.", "Sound is off."}},
    // The stored value is the interval in five-minute steps.
    {"Blinds",
     "prefs_blinds",
     "option_blinds_",
     {"The blinds never rise.", "The blinds double every 5 minutes.",
      "The blinds double every 10 minutes.", "The blinds double every 15 minutes.",
      "The blinds double every 20 minutes."}},
    {"Opponents",
     "prefs_opponents",
     "option_opponents_",
     {"A full table: five opponents.", "Heads-up: one opponent."}},
    {"Hand Names",
     "prefs_hand_names",
     "option_hand_names_",
     {"Your hand and the showdown are named.", "No hand names at the table."}},
    {"History",
     "prefs_history",
     "option_history_",
     {"Every hand is kept in the history.", "Hands are not kept."}},
};

// Four rows fill the page at full size; with more, every row shrinks alike so that the last
// caption still ends where the fourth's does.
constexpr float ROWS_DEPTH = 3 * ROW_PITCH - CAPTION_Y;

} // namespace

void BuildOptionsScene() {
    Element* body = BuildPage("Options");
    const float rows = static_cast<float>(std::size(OPTIONS));
    const float k = std::min(1.0f, ROWS_DEPTH / ((rows - 1) * ROW_PITCH - CAPTION_Y));
    float y = ROW_TOP;
    for (const Option& o : OPTIONS) {
        AddText(body, std::string(o.heading) + " Heading", o.heading, {0, y + HEADING_Y * k},
                {400, 36 * k}, 28 * k);

        Element* button = Element::create(o.key, body);
        button->setSizeDelta({BUTTON_W * k, BUTTON_H * k});
        button->setAnchoredPosition({0, y + 10 * k});
        button->addComponent<Image>([](Image& i) { i.preserveAspect = true; });
        // The caption is the button's only label, so the button writes its state into it.
        AddText(button, "Caption", "", {0, CAPTION_Y * k}, {560, 40 * k}, 22 * k);
        button->addComponent<MultiButton>([&](MultiButton& m) {
            m.paramName = o.key;
            int state = 0;
            for (const char* c : o.captions) {
                m.sprites.push_back(Pictures::Get(o.picture + std::to_string(state++)));
                m.captions.push_back(toUtf16(c));
            }
        });
        y -= ROW_PITCH * k;
    }
}

} // namespace marrowby
