// The lobby of a run that plays by itself (the window's --autoplay demo and the screenshots):
// once the lobby is up it opens the page or table the run starts on, and with autoplay it sits
// down at the table again a moment after every visit, where a HeroBot plays the hero's seat.
// The sitting down and the bot's seed are the headless autoplay's own steps (Autoplay.h), so
// every run that plays by itself visits the tables the same way.
//
// The plan outlives the engine's scenes: the lobby's component and the table's builder read
// it and count the visits in it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <string>

namespace marrowby {

class GameComponent;

// What the lobby does on its own in this run.
struct AutoplayPlan {
    std::string firstScene; // "" or the lobby: stay
    bool autoplay = false;
    int table = 0;
    // Seconds in the lobby before it sits down again (the first page opens at once).
    float pause = 1.0f;
    // Tops the bankroll up to the buy-in when it runs short (only on a store of the run's own).
    bool topUp = false;
    // The hero's bot of each visit is seeded from this and the visit's number.
    int64_t seed = 1;
    bool firstDone = false;
    int visits = 0;

    // Hands started in this run, over every visit so far.
    int handsStarted();

private:
    Ref<GameComponent> current_;
    int handsBefore_ = 0;
    int lastSeen_ = 0;
};

// The lobby's side of the plan; added to the lobby scene by RegisterAutoplayScenes.
class AutoplayLobby : public Component {
public:
    AutoplayPlan* plan = nullptr;

protected:
    void update() override;

private:
    void sitDown();

    float waited_ = 0;
    bool done_ = false;
};

// The game's scenes, with the lobby's autoplay and the hero's bot added when the plan plays by
// itself or starts on another page than the lobby.
void RegisterAutoplayScenes(Scenes& scenes, AutoplayPlan& plan);

} // namespace marrowby
