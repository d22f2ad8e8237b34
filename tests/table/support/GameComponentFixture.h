// A table opened the way the user opens one: a lobby page, the bankroll, OpenTable and the
// game's own table scene with its real board, seats, sequencers and controller, on a headless
// engine with the shipped resources (the opponents' networks and the odds tables). Tests choose
// the opponents' signals, the stacks and the dealer before the first hand, then play it through
// the real controls frame by frame.
#pragma once

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "engine/Game.h"
#include "engine/GameView.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "shell/support/ShellScenes.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/HeroBot.h"
#include "table/Opponent.h"
#include "table/Player.h"
#include "table/TableVisit.h"

#include <array>
#include <functional>
#include <string>

namespace marrowby::testing {

// Opponents' decisions chosen by the test. The magnitudes outweigh any identity's skew.
class ScriptedSignals final : public SignalSource {
public:
    using Fn = std::function<std::array<double, 2>(const Game&, int seat)>;
    static constexpr std::array<double, 2> FOLD{-5, -5};
    static constexpr std::array<double, 2> CALL{5, -5};
    // About five pots: every opponent raise is all-in at these tables.
    static constexpr std::array<double, 2> SHOVE{5, 50};

    Fn fn;
    std::array<double, 2> signalsFor(const Game& game, int seat) override {
        return fn ? fn(game, seat) : CALL;
    }
};

class TableFixture {
public:
    static Harness::Options options() {
        Harness::Options o;
        o.assets = MARROWBY_ASSETS_DIR;
        return o;
    }

    explicit TableFixture(Harness::Options o = options()) : h(o), scenes(h) {
        InstallLayerHooks();
        scenes.add("Lobby");
        AddScene(h.engine().scenes(), TableVisit::GAME_BOARD_SCENE, BuildGameBoardScene);
    }

    // Opens table n from the lobby with prefs set first; returns once the table's first frame
    // has run. The opponents then follow `signals` (all call unless changed).
    void open(int table = 2, int bankroll = 100000) {
        // The one-time drag hint holds the action button while it plays; tests of the hint
        // clear this again.
        h.prefs().SetInt(Player::RAISE_HELP_PREF, 1);
        SceneStack::SwitchToScene("Lobby");
        h.runFrames(1);
        Bankroll::SetBankroll(bankroll);
        h.clock().advance(TableVisit::DOUBLE_TAP_MS);
        TableVisit::OpenTable(table);
        h.runUntil([] { return GameComponent::singleton && GameComponent::singleton->started(); },
                   10);
        gc().game().setSignalSource(&signals);
    }

    GameComponent& gc() const { return *GameComponent::singleton; }
    Game& game() const { return gc().game(); }
    Player& player() const { return *gc().player; }
    Opponent& opponent(int view) const { return *gc().opponents[view]; }

    // Seat stacks before the first hand (seat 0 the hero).
    void setStacks(const std::array<int, Game::MAX_PLAYERS>& stacks) {
        player().SetStack(stacks[0]);
        for (int v = 0; v < Game::MAX_PLAYERS - 1; ++v) opponent(v).SetStack(stacks[v + 1]);
    }
    // The first hand's dealer (the first active seat after it is taken at the deal).
    void dealFirstHandFrom(int seatBefore) { game().dealerIndex = seatBefore; }

    // Frames run until pred holds (0 when it holds already), or -1 after max frames.
    int framesUntil(const std::function<bool()>& pred, int max = 3000) {
        for (int n = 0; n <= max; ++n) {
            if (pred()) return n;
            h.runFrames(1);
        }
        return -1;
    }
    int framesUntilLogged(std::string_view fragment, int max = 3000) {
        const int before = h.countLogged(fragment);
        return framesUntil([&] { return h.countLogged(fragment) > before; }, max);
    }

    bool shown(const Ref<Element>& e) const { return e && e->activeInHierarchy(); }
    bool heroTurn() const { return game().heroTurnPending() && shown(gc().actionButton); }
    bool waitingForNewHand() const { return shown(gc().newHandButton); }

    // Taps to start the first hand (tap-to-start) or the next one (the new-hand button).
    void startHand() { h.tap(shown(gc().newHandButton) ? *gc().newHandButton : *gc().tapToStart); }
    bool untilHeroTurn(int max = 3000) {
        return framesUntil([&] { return heroTurn(); }, max) >= 0;
    }
    void heroAct() { h.tap(*gc().actionButton); }
    void heroFold() { h.tap(*player().foldButton); }
    // Runs until the hand is over and every chip has landed.
    bool untilHandOver(int max = 3000) {
        return framesUntil([&] { return game().handOver && HeroBot::TableIdle(gc()); }, max) >= 0;
    }

    std::string text(const Ref<Label>& l) const { return l ? toUtf8(l->text) : ""; }
    std::string boardMessage() const { return text(GameBoard::singleton->message); }
    int chipsOnTable() { return h.prefs().GetInt(TableVisit::CHIPS_ON_TABLE, -1); }

    Harness h;
    ShellScenes scenes;
    ScriptedSignals signals;
};

} // namespace marrowby::testing
