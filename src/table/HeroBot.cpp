#include "table/HeroBot.h"

#include "anim/CustomAnimator.h"
#include "engine/Game.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/Opponent.h"
#include "table/Player.h"
#include "ui/Iris.h"

namespace marrowby {

namespace {
// A drag moves the raise control over this many frames, well past the drag threshold.
constexpr int DRAG_STEPS = 6;
// How high up the screen the raise control may go (its own clamp is 80 % of the height).
constexpr float TOP_OF_DRAG = 0.8f;

bool shown(const Element* e) {
    return e && e->activeInHierarchy();
}

Vec2 centre(const Element& e) {
    return e.transformPoint(Vec3{e.rect().center().x, e.rect().center().y, 0}).xy();
}

bool queueEmpty(CustomAnimator* a) {
    return !a || a->animations.empty();
}
} // namespace

bool HeroBot::TableIdle(const GameComponent& table) {
    if (!queueEmpty(table.dummyAnimator())) return false;
    if (!queueEmpty(GameBoard::cardAnimator.get()) || !queueEmpty(GameBoard::chipAnimator.get()))
        return false;
    if (!queueEmpty(Player::animator.get()) || !queueEmpty(Player::cardAnimator2.get()))
        return false;
    // A seat that has left the table is inactive and its queue stands still (a fade its own
    // routine queued just before it left): it holds up nothing.
    for (const Ref<Opponent>& o : table.opponents)
        if (o && o->element()->activeInHierarchy() && !queueEmpty(o->animator.get())) return false;
    return Engine::current().routines().countOwnedBy(&table) == 0;
}

void HeroBot::start() {
    bot_.emplace(seed, foldChance, raiseChance);
    heights_.setSeed(seed ^ 0x5a17);
}

void HeroBot::feed(const Event& e) {
    Input& in = Engine::current().input();
    switch (e.kind) {
    case Event::Down:
        in.feedPointerDown(e.at);
        in.feedTouches({e.at});
        break;
    case Event::Move:
        in.feedPointerMove(e.at);
        in.feedTouches({e.at});
        break;
    case Event::Up:
        in.feedPointerUp(e.at);
        in.feedPointerGone();
        in.feedTouches({});
        break;
    }
}

void HeroBot::tap(const Element& e) {
    const Vec2 p = centre(e);
    events_.push_back({Event::Down, p});
    events_.push_back({Event::Up, p});
}

void HeroBot::dragUp(const Element& e, float toY) {
    const Vec2 from = centre(e);
    const Vec2 to{from.x, toY};
    events_.push_back({Event::Down, from});
    for (int i = 1; i <= DRAG_STEPS; ++i)
        events_.push_back({Event::Move, lerp(from, to, static_cast<float>(i) / DRAG_STEPS)});
    events_.push_back({Event::Up, to});
}

void HeroBot::lateUpdate() {
    const GameComponent* table = GameComponent::singleton.get();
    idleAtFrameEnd_ = table && TableIdle(*table);
}

void HeroBot::update() {
    GameComponent* table = GameComponent::singleton.get();
    if (!table || !bot_) return;
    // One pointer event a frame: the input system sees each press, move and release.
    if (!events_.empty()) {
        feed(events_.front());
        events_.pop_front();
        return;
    }
    if (expect_ != Expect::Nothing) {
        if (!satisfied(*table) && ++waited_ < PATIENCE_FRAMES) return;
        expect_ = Expect::Nothing;
    }
    decide(*table);
}

bool HeroBot::satisfied(const GameComponent& table) const {
    switch (expect_) {
    case Expect::Nothing: return true;
    case Expect::TurnOver: return !table.game().heroTurnPending();
    case Expect::Folded: return table.game().folded[0];
    case Expect::HandStarted: return table.handInProgress();
    case Expect::Left: return false;
    }
    return true;
}

void HeroBot::decide(GameComponent& table) {
    waited_ = 0;
    // A dialog (the blinds went up) holds every tap until it is closed.
    if (Iris::alertVisible) {
        if (Iris* d = Iris::singleton.get(); d && shown(d->closebox.get())) {
            tap(*d->closebox);
        } else if (d) {
            d->Hide(false);
        }
        return;
    }
    if (shown(table.leaveTableButton.get())) {
        if (!leaveWhenOver) return;
        tap(*table.leaveTableButton);
        expect_ = Expect::Left;
        return;
    }
    const Game& g = table.game();
    if (g.heroTurnPending()) {
        // The action button waits while the one-time drag hint plays.
        const Player* player = table.player.get();
        const bool hint = player && shown(player->raiseHelp.get());
        if (!g.folded[0] && !hint && shown(table.actionButton.get())) playTurn(table);
        return;
    }
    if (table.handInProgress() || !startHands || !idleAtFrameEnd_ || !TableIdle(table)) return;
    Element* start = shown(table.newHandButton.get())                 ? table.newHandButton.get()
                     : shown(table.tapToStart.get()) && !g.handPlayed ? table.tapToStart.get()
                                                                      : nullptr;
    if (!start) return;
    tap(*start);
    ++hands_;
    expect_ = Expect::HandStarted;
}

void HeroBot::playTurn(GameComponent& table) {
    const Game& g = table.game();
    Player* player = table.player.get();
    const BotAction action = bot_->act(g, 0);
    ++turns_;
    const bool owes = g.callLevel > g.investmentInStage[0];
    if (action.kind == BotAction::Fold && owes && player && shown(player->foldButton.get()) &&
        !Game::foldDisabled) {
        tap(*player->foldButton);
        expect_ = Expect::Folded;
        return;
    }
    if (action.kind == BotAction::Raise && player && shown(player->raiseButton.get()) &&
        !Game::raiseDisabled) {
        // Anywhere from the smallest raise at the control's home to all it can put in at the
        // top of its travel, mostly small ones (a cube of a uniform draw), as people bet.
        const float home = centre(*player->raiseButton).y;
        const float top = TOP_OF_DRAG * static_cast<float>(Engine::current().screen().height());
        const double r = heights_.random0();
        const float to = home + static_cast<float>(r * r * r) * (top - home);
        dragUp(*player->raiseButton, to);
        ++raises_;
    }
    tap(*table.actionButton);
    expect_ = Expect::TurnOver;
}

} // namespace marrowby
