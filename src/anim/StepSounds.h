// Who hears the sound steps of the animation queues: the one live StepSounds component of the
// scene (the table's Sounds), which turns a step's sound name into a clip and plays it. A step
// asks StepSounds::PlaySound when it becomes active; without a live instance (a sequencer run
// on its own) nobody hears it, and the log says which name was asked for, so the step can
// still be timed. The mute switch noSound silences every step sound at once.
//
// A second instance deactivates its own element. Run-wide: noSound starts over for each fresh
// engine.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace marrowby {

class StepSounds : public Component {
public:
    // Mute switch for all step sounds.
    static bool noSound;

    // Plays the named sound through the live instance, unless noSound is set or the name is
    // empty.
    static void PlaySound(const std::string& soundName);
    // The live instance, or null.
    static StepSounds* instance();

protected:
    // Takes the one-instance slot; false when another live instance holds it (this element is
    // then deactivated).
    bool claimInstance();
    // Plays soundName, a name this component knows or ignores.
    virtual void play(const std::string& soundName) = 0;
};

} // namespace marrowby
