// Records the hands of the table scene into the game's hand history: on its first frame it
// sets a HandRecorder as the table controller's observer, and each finished hand goes to the
// installed HandHistoryWriter's thread. At each deal it reads "prefs_history" (0, the default,
// records; 1 does not, as the options page's button stores it) and waits for the hands handed over
// before to be kept, so a run killed at any moment loses at most the hand in play. Without an
// installed writer it records nothing.
//
// Lives on the table scene beside the GameComponent it records; unhooks itself when destroyed.
#pragma once

#include "history/HandRecorder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <optional>

namespace marrowby {

class GameComponent;

class TableHistory : public Component {
public:
    static constexpr const char* PREFS_HISTORY = "prefs_history";

    Ref<GameComponent> table;

    // The recorder while hooked to a table (tests read the hand in play from it).
    const HandRecorder* recorder() const { return recorder_ ? &*recorder_ : nullptr; }
    // Whether hands are recorded: the option, on unless set to 1.
    static bool Enabled();

protected:
    void start() override;
    void onDestroy() override;

private:
    std::optional<HandRecorder> recorder_;
};

} // namespace marrowby
