// Table sounds played by name. Animation steps carry a sound name and hand it to PlaySound
// when they become active; the mute switch noSound silences every table sound at once (the
// interface clicks are not table sounds). Run-wide: noSound is back to false for each fresh
// engine.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace marrowby {

class Sounds : public Component {
public:
    // Mute switch for all table sounds; set from the sound preference for every hand.
    static bool noSound;

    // Plays the named sound once, unless noSound is set. Each name is a clip of the game's
    // sounds, heard from the middle of the table.
    static void PlaySound(const std::string& soundName);
};

} // namespace marrowby
