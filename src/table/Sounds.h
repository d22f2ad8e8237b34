// Table sounds played by name: the table's StepSounds. Animation steps carry a sound name and
// hand it to StepSounds::PlaySound when they become active; this component maps the name to a
// clip family, picks a variant (at random, or in
// rotation for dealing), waits that name's delay and plays the clip once at (0, 0, z), z chosen
// per name so the listener hears the hero's chips nearer than the opponents'. The mute switch
// noSound silences every table sound at once (the interface clicks are PersistentSound's).
//
// One Sounds component in the table scene is the instance that runs the delays; a second one
// deactivates its own element. Without an instance (a sequencer tested on its own) nobody hears
// the name, and the log says it was asked for. Run-wide: noSound and the deal rotation start
// over for each fresh engine.
#pragma once

#include "anim/StepSounds.h"
#include "platform/core/Audio.h"
#include "platform/core/Routine.h"

#include <string>

namespace marrowby {

class CustomAnimator;

class Sounds : public StepSounds {
public:
    // The clips, by the names of the game's sound resources.
    AudioClip chip1{"chip1"}, chip2{"chip2"}, chip3{"chip3"};
    AudioClip chips{"chips"};
    AudioClip deal1{"deal1"}, deal2{"deal2"}, deal3{"deal3"};
    AudioClip check1{"check1"}, check2{"check2"}, check3{"check3"};
    AudioClip fold1{"fold1"}, fold2{"fold2"}, fold3{"fold3"}, fold4{"fold4"}, fold5{"fold5"};

    // StepSounds::noSound, the mute switch, is set from the sound preference for every hand
    // and on fast-forward; StepSounds::PlaySound reaches play() below. Unknown names are
    // ignored.

    // Queues on animator a blocking sound step for numChips chips landing: "chip1" (fewer than
    // 3), "chip2" (3 to 5) or "chip3" (6 or more), + "_player" or "_opponent". Nothing while
    // noSound is set.
    static void ChipSound(int numChips, CustomAnimator& animator, bool isPlayer);
    // The delay before a clip plays; the hook for devices whose audio lags.
    static float HardwareDelay(float delay) { return delay; }

    // Which deal clip played last (0, 1, 2).
    static int lastDealSound;

protected:
    void start() override;

private:
    // Waits delay seconds (at least until the next frame), then plays clip at (0, 0, z).
    Routine PlayAfter(AudioClip clip, float delay, int z);
    Routine DealSound(float delay, int z);
    void play(const std::string& soundName) override;
};

} // namespace marrowby
