// The options page: one button per choice the table reads — animation, sound, rising blinds,
// the number of opponents, and the table's additions that a player may switch off (the hand
// names, the history, the turn ring, the quick bets). A tap moves a button to its next state and
// stores it at once; under each button a line says in plain words what the current state does.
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
// More rows than the roomy layout holds go compact: each heading beside its button, the
// caption below both, the rows spread over the body between the title and the bottom edge.
constexpr size_t ROOMY_ROWS = 4;
constexpr float BODY_TOP = 350, BODY_BOTTOM = -440;
constexpr float COMPACT_HEADING_X = -150, COMPACT_BUTTON_X = 110;
constexpr float COMPACT_BUTTON_W = 200, COMPACT_BUTTON_H = 75;
// A caption's line below its button, and the room it takes before the next row's button.
constexpr float CAPTION_GAP = 16, CAPTION_ROOM = 38;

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
    {"Turn Ring",
     "prefs_turn_ring",
     "option_turn_ring_",
     {"A ring marks whose turn it is, a badge who is all-in.", "No turn ring, no all-in badge."}},
    {"Quick Bets",
     "prefs_quick_bets",
     "option_quick_bets_",
     {"Quick bet sizes and keyboard shortcuts are on.", "Only the raise slider sets a bet."}},
};

} // namespace

void BuildOptionsScene() {
    Element* body = BuildPage("Options");
    constexpr size_t rows = std::size(OPTIONS);
    const bool compact = rows > ROOMY_ROWS;
    const float pitch = compact ? (BODY_TOP - BODY_BOTTOM) / static_cast<float>(rows) : ROW_PITCH;
    float y = compact ? BODY_TOP - pitch / 2 + 10 : ROW_TOP;
    // Many rows shrink the buttons so that each caption still clears the next row's button.
    const float buttonH = std::min(COMPACT_BUTTON_H, pitch - CAPTION_ROOM);
    for (const Option& o : OPTIONS) {
        const std::string heading = std::string(o.heading) + " Heading";
        Element* button = Element::create(o.key, body);
        if (compact) {
            AddText(body, heading, o.heading, {COMPACT_HEADING_X, y + 10}, {240, 36}, 26);
            button->setSizeDelta({COMPACT_BUTTON_W * buttonH / COMPACT_BUTTON_H, buttonH});
            button->setAnchoredPosition({COMPACT_BUTTON_X, y + 10});
        } else {
            AddText(body, heading, o.heading, {0, y + HEADING_Y}, {400, 36}, 28);
            button->setSizeDelta({BUTTON_W, BUTTON_H});
            button->setAnchoredPosition({0, y + 10});
        }
        button->addComponent<Image>([](Image& i) { i.preserveAspect = true; });
        // The caption is the button's only label, so the button writes its state into it; in
        // the compact rows it stands under the heading and the button together.
        const Vec2 caption =
            compact ? Vec2{-COMPACT_BUTTON_X, -(buttonH / 2 + CAPTION_GAP)} : Vec2{0, CAPTION_Y};
        AddText(button, "Caption", "", caption, {560, 40}, compact ? 21 : 22);
        button->addComponent<MultiButton>([&](MultiButton& m) {
            m.paramName = o.key;
            int state = 0;
            for (const char* c : o.captions) {
                m.sprites.push_back(Pictures::Get(o.picture + std::to_string(state++)));
                m.captions.push_back(toUtf16(c));
            }
        });
        y -= pitch;
    }
}

} // namespace marrowby
