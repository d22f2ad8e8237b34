/*
 * Turns a vertical drag of the button, or an amount given to SetRaise, into the hero's staged
 * action. The pointer handlers move the button and keep raiseAmount_, the raise above the call
 * level, with 0 standing for a check or call. RaiseRange and RaiseAt work out from the game which
 * amounts can be chosen, and AdjustChips passes the choice on to Player. During a drag only the
 * action is updated; the preview chips are built on release.
 */
#include "table/RaiseButton.h"

#include "engine/Game.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "table/Player.h"
#include "ui/Iris.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace marrowby {

Ref<RaiseButton> RaiseButton::singleton;

namespace {

const bool registered = Statics::add([] { RaiseButton::singleton.reset(); });

// Raw amounts this close below a whole small blind count as that step (float ratios land a
// hair short of exact steps).
constexpr double STEP_TOLERANCE = 0.01;

void setCheckShowing(bool showing) {
    if (Player* p = Player::singleton.get())
        if (p->check) p->check->setActive(showing);
}

} // namespace

void RaiseButton::start() {
    (void)registered;
    singleton = this;
}

bool RaiseButton::inert() const {
    const Player* p = Player::singleton.get();
    const bool hintShowing = p && p->raiseHelp && p->raiseHelp->activeSelf();
    return hintShowing || Game::raiseDisabled;
}

void RaiseButton::setButtonText(const char* text) {
    if (buttonText) buttonText->text = toUtf16(text);
}

void RaiseButton::ResetPosition() {
    // A position0 of zero means no drag has recorded the home yet, so the button is left where it
    // is.
    if (!(position0 == Vec3{})) element()->setPosition(position0);
    if (amount) amount->setActive(false);
    setButtonText(BUTTON_TEXT);
}

void RaiseButton::HandlePointerDown(Vec2 pointer) {
    if (inert()) return;
    if (raiseHelp) raiseHelp->setActive(false);
    Prefs& prefs = Engine::current().prefs();
    // A press alone is enough to set the preference, even if no drag follows.
    prefs.SetInt(Player::RAISE_HELP_PREF, 1);
    prefs.Save();
    downLoc_ = pointer;
}

void RaiseButton::HandlePointerUp(Vec2 pointer) {
    if (inert()) return;
    // The distance is tested first, so a real drag does not look up the one-time marker.
    if ((pointer - downLoc_).length() < TAP_PIXELS &&
        Util::VariableSeenFirstTime(DRAG_REMINDER_MARKER))
        Iris::ShowMessageWithoutTitle(DRAG_REMINDER);
}

void RaiseButton::HandleDragStart(Vec2 pointer) {
    if (inert()) return;
    // Taken only on the first drag; later drags measure from this same home.
    if (position0 == Vec3{}) position0 = element()->position();
    // Keeps the distance between pointer and button, so the button does not jump to the pointer
    // when the drag begins.
    offset_ = element()->position() - Vec3{pointer.x, pointer.y, position0.z};
    if (amount) amount->setActive(true);
    setButtonText("");
    setCheckShowing(false);
    Player::DestroyPushChips();
}

// Rounds down to whole small blinds: at 10, a raw 37 gives 30, while 39.95 is within the tolerance
// and gives 40. Without a positive small blind the fraction is simply cut off, which also avoids
// dividing by zero.
int RaiseButton::SnapToSmallBlind(double raw, int smallBlind) {
    if (smallBlind <= 0) return static_cast<int>(raw);
    return smallBlind * static_cast<int>(raw / smallBlind + STEP_TOLERANCE);
}

// The largest raise that some opponent still in the hand could match. At a call level of 40, one
// with 20 in and 300 behind gives 280; with nobody able to go above the level the result is 0.
int RaiseButton::MaxUseful(const Game& game) {
    int most = 0;
    for (int s = 1; s < Game::MAX_PLAYERS; ++s)
        if (!game.folded[s] && !game.playerGone[s])
            most = std::max(most, game.investmentInStage[s] + game.stacks[s] - game.callLevel);
    return most;
}

int RaiseButton::HeroMax(const Game& game) {
    // The rules' own stack, so that the all-in the button offers is the one the rules take.
    return game.stacks[0] + game.investmentInStage[0] - game.callLevel;
}

// With a last raise of 20 and a big blind of 20 the usual minimum is 40. A cap of 280 gives 40 to
// 280; a cap of 30 gives 30 alone if the rules allow it. The last fallback can lie above the cap,
// since it is limited only by the hero's own stack.
RaiseButton::Range RaiseButton::RaiseRange(const Game& game) {
    const int heroMax = HeroMax(game);
    const int hi = std::min(MaxUseful(game), heroMax);
    if (hi <= 0) return {};
    const int usual = game.lastRaiseAmount + Game::bigBlind;
    if (hi >= usual) return {usual, hi};
    // Capped below the usual minimum: the cap itself if the rules take it (an all-in, the
    // deepest stack, or still above the last raise) ...
    if (game.raiseAllowed(0, hi)) return {hi, hi};
    // ... otherwise the usual minimum alone, which the rules always take, or all in when the
    // stack does not reach it.
    const int only = std::min(usual, heroMax);
    return {only, only};
}

int RaiseButton::RaiseAt(const Game& game, float ratio) {
    const Range r = RaiseRange(game);
    // Returned without snapping, so the top of the travel reaches an all-in that is no whole
    // number of small blinds. For 40 to 285 at a small blind of 10, half way is 162.5 and gives
    // 160, but the top gives 285.
    if (ratio >= 1) return r.hi;
    const double raw =
        static_cast<double>(r.hi - r.lo) * static_cast<double>(std::max(ratio, 0.0f)) + r.lo;
    return std::clamp(SnapToSmallBlind(raw, Game::smallBlind), r.lo, r.hi);
}

void RaiseButton::HandleDrag(Vec2 pointer) {
    if (inert()) return;
    element()->setPosition(Vec3{pointer.x, pointer.y, position0.z} + offset_);
    float d = element()->position().y;
    const float height = static_cast<float>(Engine::current().screen().height());
    const float top = TOP_OF_SCREEN * height;
    d = std::min(d, top);
    d = std::max(d, BOTTOM_OF_SCREEN * height);

    std::string text;
    const Game* game = Game::singleton;
    // Below its home the button means no raise; exactly at home the ratio is 0, which already
    // gives the smallest raise.
    if (d < position0.y || !game) {
        text = "NO RAISE";
        raiseAmount_ = 0;
    } else {
        // A home at the very top leaves no travel: the button then stands for the largest raise.
        const float ratio = top > position0.y ? (d - position0.y) / (top - position0.y) : 1.0f;
        raiseAmount_ = RaiseAt(*game, ratio);
        text = raiseAmount_ == HeroMax(*game)
                   ? std::string("ALL IN")
                   : "$" + StringUtils::NumericAbbreviation(raiseAmount_);
    }
    if (amountText) amountText->text = toUtf16(text);
    // Only the limited height is kept; x and z go back to the home, so the button slides straight
    // up and down.
    element()->setPosition(Vec3{position0.x, d, position0.z});
    AdjustChips(false);
}

void RaiseButton::HandleDragEnd(Vec2) {
    if (inert()) return;
    element()->setPosition(position0);
    if (amount) amount->setActive(false);
    setButtonText(BUTTON_TEXT);
    AdjustChips(true);
    Engine::current().resources().UnloadUnused();
}

// A negative raise counts as 0 and stages a check or call. The amount is not held to RaiseRange
// here, so the caller must pass one that fits, as QuickBets does by clamping. Returns false, with
// nothing changed, while the control is inert.
bool RaiseButton::SetRaise(int raise) {
    if (inert()) return false;
    ResetPosition();
    raiseAmount_ = std::max(raise, 0);
    AdjustChips(true);
    return true;
}

void RaiseButton::AdjustChips(bool updateChips) {
    setCheckShowing(false);
    // Must come before SetChips, which leaves existing preview chips in place.
    Player::DestroyPushChips();
    const Game* game = Game::singleton;
    if (!game) return;
    const int invested = game->investmentInStage[0];
    if (raiseAmount_ != 0) {
        // Compares all that the hero would put in with the stack: a raise of 160 over a call level
        // of 40 with 20 already in costs 180, and is all in when the stack is 180.
        const char* action = raiseAmount_ + game->callLevel - invested == game->stacks[0] ? "ALL IN"
                             : game->callLevel != 0                                       ? "RAISE"
                                                                                          : "BET";
        Player::SetChips(action, raiseAmount_, updateChips);
    } else if (game->callLevel == invested) {
        setCheckShowing(true);
        Player::SetChips("CHECK", 0, updateChips);
        if (Player* p = Player::singleton.get()) p->ShowActionMessage("CHECK");
    } else {
        Player::SetChips("CALL", game->callLevel - Player::pushedChips, updateChips);
    }
}

} // namespace marrowby
