// The interface sounds that outlive scene changes: the button clicks and the sound of a table
// opening. One instance, on an element that survives scene loads; a second one deactivates its
// own element. The clicks follow the sound preference; the table-opening sound does not.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace marrowby {

class SoundPlayer;

class PersistentSound : public Component {
public:
    // Prepared players, each with its clip; set when the element is built.
    Ref<SoundPlayer> clickPress;
    Ref<SoundPlayer> clickRelease;
    Ref<SoundPlayer> openScene;

    // Plays the press click unless "prefs_sound" is 1 (off) or there is no instance.
    static void ClickPress();
    static void ClickRelease();
    // A quarter second from now plays the table-opening sound, whatever the preference.
    static void OpenScene();

    static PersistentSound* instance();

protected:
    void start() override;

private:
    Routine OpenScene0();
};

} // namespace marrowby
