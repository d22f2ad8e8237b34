// The hero's raise control: the "SET RAISE" button, dragged upwards to choose a bet or raise.
// The button follows the finger vertically, a label above it shows the amount ("NO RAISE",
// "$" + amount, or "ALL IN"), and the hero's action text follows the amount; releasing snaps
// the button home and builds the preview chips, whose value (Player::amountToPush) is what the
// controller then takes as the hero's action.
//
// A component on the button element, which must live on an interface canvas (world positions
// are screen pixels: the drag is clamped to fractions of the screen height). Reached through
// RaiseButton::singleton once started. Every handler is inert while the hero seat's drag hint
// shows or raising is disabled. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Element;
class Game;
class Label;

class RaiseButton : public Component,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public DragStartHandler,
                    public DragHandler,
                    public DragEndHandler {
public:
    // ---- set in the scene ----

    // The amount display shown while dragging, and its text.
    Ref<Element> amount;
    Ref<Label> amountText;
    // The button's own text: "SET RAISE", empty while dragging.
    Ref<Label> buttonText;
    // The drag hint (the one the hero seat animates).
    Ref<Element> raiseHelp;
    // The button's home in world coordinates (screen pixels); (0, 0, 0) until the first drag.
    Vec3 position0{};

    static Ref<RaiseButton> singleton;

    static constexpr const char* BUTTON_TEXT = "SET RAISE";
    static constexpr const char* DRAG_REMINDER =
        "Drag the 'Set Raise' button up and down to adjust your raise";
    // The once-per-installation marker of the drag reminder.
    static constexpr const char* DRAG_REMINDER_MARKER = "Drag Reminder2";
    // The button's reach, as fractions of the screen height: the highest point gives the
    // largest raise.
    static constexpr float TOP_OF_SCREEN = 0.8f;
    static constexpr float BOTTOM_OF_SCREEN = 0.05f;
    // A press that moves less than this many pixels before release is a tap.
    static constexpr float TAP_PIXELS = 10;

    // Back to idle: the button home, the amount hidden, the text "SET RAISE".
    void ResetPosition();
    void HandlePointerDown(Vec2 pointer);
    void HandlePointerUp(Vec2 pointer);
    void HandleDragStart(Vec2 pointer);
    void HandleDrag(Vec2 pointer);
    void HandleDragEnd(Vec2 pointer);
    // Turns the chosen raise into the hero's action; updateChips builds the preview chips.
    void AdjustChips(bool updateChips);

    // The raise chosen by the last drag; 0 is none.
    int raiseAmount() const { return raiseAmount_; }
    // Stages a raise chosen without a drag (the quick sizes, the keyboard): the button stays
    // home and the hero's action and preview chips follow as after a release; 0 stages the
    // check or call. The caller keeps the amount within RaiseRange. False, changing nothing,
    // while the control is inert.
    bool SetRaise(int raise);
    // Whether the control takes input now (not while the drag hint shows or raising is off).
    bool accepting() const { return !inert(); }

    // The raise for a raw amount: whole small blinds, a hair below a step counting as the step.
    static int SnapToSmallBlind(double raw, int smallBlind);
    // The most any opponent still in the hand could match above the call level (at least 0).
    static int MaxUseful(const Game& game);
    // What the hero can put in above the call level.
    static int HeroMax(const Game& game);

    // The raises the button reaches: lo at home, hi at the top of its reach. Every amount in
    // between that the drag can give is one the betting rules take from the hero: the usual
    // minimum is the last raise plus a big blind, capped at what anyone can match; where that
    // cap is a raise the rules refuse, the button offers the rules' minimum alone, and a stack
    // too short for the minimum offers only the all-in. Both 0 when nobody can match anything.
    struct Range {
        int lo = 0, hi = 0;
    };
    static Range RaiseRange(const Game& game);
    // The raise with the button ratio of the way from home to the top of its reach (1 and
    // above: the top): linear between the range's ends in whole small blinds, never outside
    // the range, and the top exactly the range's top (so an all-in is always reachable).
    static int RaiseAt(const Game& game, float ratio);

    void onPointerDown(const PointerEvent& e) override { HandlePointerDown(e.position); }
    void onPointerUp(const PointerEvent& e) override { HandlePointerUp(e.position); }
    void onDragStart(const PointerEvent& e) override { HandleDragStart(e.position); }
    void onDrag(const PointerEvent& e) override { HandleDrag(e.position); }
    void onDragEnd(const PointerEvent& e) override { HandleDragEnd(e.position); }

protected:
    void start() override;

private:
    bool inert() const;
    void setButtonText(const char* text);

    Vec3 offset_{};
    int raiseAmount_ = 0;
    Vec2 downLoc_{};
};

} // namespace marrowby
