// Shared helpers for the table controller's tests: a table set up by hand on a headless view
// that also records what the rules showed and played, and a capture of the debug log.
#pragma once

#include "engine/Deck.h"
#include "engine/Game.h"
#include "engine/HandRunner.h"
#include "platform/core/Statics.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby::test {

inline int card(std::string_view name) {
    return Deck::encodeCard(name);
}

// Records the view calls that the tests look at, as short texts.
class RecordingView : public HeadlessView {
public:
    std::vector<std::string> events;

    bool saw(std::string_view event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    void AddSound(Sequencer, std::string_view name) override {
        events.push_back("sound " + std::string(name));
    }
    void OpponentFoldHand(int view) override {
        events.push_back("fold " + std::to_string(view + 1));
    }
    void OpponentShowActionMessage(int view, std::string_view message, bool) override {
        events.push_back(std::to_string(view + 1) + " shows " + std::string(message));
    }
    void PlayerShowActionMessage(std::string_view message) override {
        events.push_back("hero shows " + std::string(message));
    }
    void OpponentPushChips(int view, std::string_view message, int amount) override {
        events.push_back(std::to_string(view + 1) + " " + std::string(message) + " " +
                         std::to_string(amount));
        HeadlessView::OpponentPushChips(view, message, amount);
    }
    void PlayerPushChips(int amount) override {
        events.push_back("hero pushes " + std::to_string(amount));
        HeadlessView::PlayerPushChips(amount);
    }
    void OpponentShowHand(int view, int, int) override {
        events.push_back("show hand " + std::to_string(view + 1));
    }
    void ShowLeaveTable(std::string_view text) override {
        events.push_back("leave: " + std::string(text));
        HeadlessView::ShowLeaveTable(text);
    }
};

// A table set up by hand at the 10/20 table. Stacks go to both the seat views and the rules.
struct Table {
    RecordingView view;
    Game game{view};

    explicit Table(std::array<int, Game::MAX_PLAYERS> stacks, std::initializer_list<int> gone = {},
                   int dealer = 0) {
        Statics::resetAll();
        game.setLogging(false);
        view.recordMessages = true;
        view.chips = stacks;
        game.stacks = stacks;
        for (int s : gone) game.playerGone[s] = true;
        game.dealerIndex = dealer;
        game.newStage();
    }

    // "As Kd" for a seat's hole cards.
    void hole(int seat, std::string_view cards) {
        std::istringstream in{std::string(cards)};
        std::string a, b;
        in >> a >> b;
        game.holeCards[seat] = {card(a), card(b)};
    }
    void board(std::string_view cards) {
        std::istringstream in{std::string(cards)};
        std::string c;
        for (int i = 0; i < 5 && in >> c; ++i) game.publicCards[i] = card(c);
    }
    // How many continuations are waiting, without running them.
    int queued() {
        int n = 0;
        std::vector<GameStep> steps;
        while (!view.queueEmpty()) steps.push_back(view.popStep());
        for (GameStep s : steps) {
            view.AddEndMethod(Sequencer::dummyAnimator(), s);
            ++n;
        }
        return n;
    }
};

} // namespace marrowby::test
