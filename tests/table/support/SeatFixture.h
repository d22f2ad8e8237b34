// A headless table for the seats' tests, built by the scene's own builders: the board
// (BoardBuilder) and the seats over it (SeatBuilder) on a 640 x 960 reference canvas, with a
// rules Game behind a view that does nothing, so the seats read a betting state the test sets.
// The first frame runs in the constructor (every component has started); the board's seating
// routine has not run yet.
#pragma once

#include "engine/Game.h"
#include "engine/GameView.h"
#include "platform/core/Element.h"
#include "platform/headless/Harness.h"
#include "table/BoardBuilder.h"
#include "table/SeatBuilder.h"

#include <functional>
#include <memory>
#include <string>

namespace marrowby {

class Label;

// Answers the rules with nothing: no stacks, no names, continuations dropped.
class SilentView : public GameView {
public:
    int PlayerChipsInStack() override { return 0; }
    int OpponentChipsInStack(int) override { return 0; }
    std::string_view OpponentName(int) override { return {}; }
    Sequencer CollectChipsForWinner(int, int) override { return Sequencer::dummyAnimator(); }
    void AddEndMethod(Sequencer, GameStep) override {}
    void StartRoutine(double, GameStep) override {}
};

struct SeatFixture {
    Harness h;
    Element* world = nullptr;
    Element* canvas = nullptr;
    BoardBuilder::Parts board;
    SeatBuilder::Parts seats;
    SilentView view;
    std::unique_ptr<Game> game;

    // tableNum picks the chip denominations (0: 1, 5, 10, 25); beforeStart may change the
    // built parts before the first frame.
    explicit SeatFixture(Harness::Options options = {}, int tableNum = 0,
                         const std::function<void(SeatFixture&)>& beforeStart = {});
    ~SeatFixture();

    // A betting stage: every seat with stack chips, the hero's stage investment, the call
    // level and the last raise; the blinds as given. The hero seat's stack follows.
    void stage(int stack, int heroInvested, int callLevel, int lastRaise = 0, int smallBlind = 10,
               int bigBlind = 20);
    // Deals the hero's two cards and lets the deal finish.
    void dealHeroCards();

    // The text of a label as UTF-8.
    static std::string text(const Label* label);
    // The alpha of an element's visual (or a label's).
    static float alpha(const Element* e);
    static float alpha(const Label* l);
};

} // namespace marrowby
