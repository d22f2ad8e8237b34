/*
 * Joins the rules engine's Game to the table's seats, board, animators and buttons. Control runs
 * in a loop: the Game calls the view methods here, they queue delays, sounds and end methods on
 * the sequencer animatorFor picks, and the end method comes back through runStep, which lets the
 * Game go on. Payouts take a side path: CollectChipsForWinner only records them, and flushPayouts
 * moves the chips before anything more is queued. started_ and leaving_ gate the stored chip
 * count, and leaving_ also stops further steps. The dummy animator made in awake must exist before
 * start runs the Game.
 */
#include "table/GameComponent.h"

#include "anim/CustomAnimation.h"
#include "anim/CustomAnimator.h"
#include "engine/GameLogLine.h"
#include "engine/OpponentBrain.h"
#include "engine/PopulationNN.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/HandNames.h"
#include "table/Opponent.h"
#include "table/Player.h"
#include "table/Sounds.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace marrowby {

Ref<GameComponent> GameComponent::singleton;

namespace {
constexpr const char* PREFS_ANIMATION = "prefs_animation";
constexpr const char* PREFS_SOUND = "prefs_sound";
// Only these exact stored values switch something off. Any other value, including the default 0
// for a key never written, leaves animation or sound on.
constexpr int NO_ANIMATION = 2;
constexpr int SOUND_OFF = 1;

// The opponents' networks, loaded once per run (per fresh engine in tests, whose resources
// may differ). Empty when the resource is missing or broken: the opponents then check or fold.
struct PopulationCache {
    // Tells "not tried yet" from "tried and failed": population is empty in both cases, but a
    // failed load must not be repeated, nor its log line, at every new table.
    bool loaded = false;
    std::optional<PopulationNN> population;
};
PopulationCache& populationCache() {
    static PopulationCache cache;
    return cache;
}
// Runs through Statics, so a fresh engine starts with no open table and loads the networks from
// its own resources.
void resetRunStatics() {
    populationCache() = PopulationCache{};
    GameComponent::singleton.reset();
}
[[maybe_unused]] const bool kStaticsRegistered = Statics::add(resetRunStatics);

// The pointer leads into the static cache and holds until resetRunStatics replaces that cache.
// Null means the load failed.
const PopulationNN* population() {
    PopulationCache& cache = populationCache();
    if (!cache.loaded) {
        cache.loaded = true;
        cache.population = PopulationNN::loadResource(Engine::current().resources());
        if (!cache.population)
            Log::line("OPPONENTS' NETWORKS MISSING: every opponent checks or folds");
    }
    return cache.population ? &*cache.population : nullptr;
}

// Scene references may be unset, so a table without some control still works.
void setActive(const Ref<Element>& e, bool active) {
    if (e) e->setActive(active);
}
} // namespace

// The Game gets this object as its view while the members declared after game_ are not yet
// constructed. Its constructor may therefore keep the reference but must not call view methods
// that use them, such as OpponentName, which writes to names_.
GameComponent::GameComponent() : game_(std::make_unique<Game>(*this)) {}

// Defined here because the header only forward-declares OpponentBrain, and the unique_ptr needs
// the complete type to delete it.
GameComponent::~GameComponent() = default;

// ================= Lifecycle =================

void GameComponent::awake() {
    // The fallback of animatorFor. It sits on the controller's own element, so it does not depend
    // on any seat or board being wired.
    dummyAnimator_ = element()->addComponent<CustomAnimator>();
}

void GameComponent::start() {
    singleton = this;
    // The signal source is set before Game::Start, so the Game has it from its first step. Without
    // a population the Game runs with none.
    if (const PopulationNN* pop = population()) {
        brain_ = std::make_unique<OpponentBrain>(*pop);
        game_->setSignalSource(brain_.get());
    }
    UseUserPrefs();
    // Reads the animation preference for its pacing, so the preferences come first.
    game_->Start();
    // Set after Game::Start, so these states win over whatever the Game showed or hid through the
    // view while starting.
    setActive(newHandButton, false);
    setActive(fastFowardButton, false);
    setActive(canvasOverlay, false);
    setActive(leaveTableButton, false);
    setActive(actionButton, false);
    setActive(check, false);
    setActive(tapToStart, true);
    // Last on purpose: until this is set, syncChipsOnTable leaves the stored chip count alone, so
    // a stack not yet set up cannot overwrite it.
    started_ = true;
}

void GameComponent::update() {
    game_->Update();
}

void GameComponent::lateUpdate() {
    // Catches payouts recorded this frame that no later sequencer call has flushed. The chip count
    // is stored after that, so it reflects the frame's final stack.
    flushPayouts();
    syncChipsOnTable();
}

void GameComponent::onDestroy() {
    // Another table's controller may already have put itself here in start; only the current
    // holder may clear the handle.
    if (singleton.get() == this) singleton.reset();
}

void GameComponent::syncChipsOnTable() {
    // The stored table chips must follow the hero's stack at every frame, whichever path
    // changed it (a landing chip, a stack set directly), so closing the app at any moment
    // loses at most what lies in the pot.
    if (!started_ || leaving_ || !player) return;
    // Compares first, so the per-frame call writes only when the stack has changed.
    if (TableVisit::ChipsOnTable() != Player::chipsInStack)
        TableVisit::StoreChipsOnTable(Player::chipsInStack);
}

// ================= Entry points =================

void GameComponent::NewHand() {
    // The overlay keeps taps off the table while a hand plays; this keeps a stray call from
    // restarting a hand in the middle.
    if (leaving_ || (game_->handPlayed && !game_->handOver)) return;
    // A showing leave button means the visit has ended, so no further hand may start.
    if (leaveTableButton && leaveTableButton->activeSelf()) return;
    game_->NewHand();
}

// A press while the raise help is open is ignored. This is checked at the press itself, not after
// the delay.
void GameComponent::TakeAction() {
    if (player && player->raiseHelp && player->raiseHelp->activeSelf()) return;
    startRoutine(TakeActionRoutine());
}

Routine GameComponent::TakeActionRoutine() {
    co_await Wait(ACTION_DELAY);
    std::unique_lock lock(Game::turnLock);
    if (!game_->heroTurnPending()) co_await NextFrame();
    setActive(actionButton, false);
    if (!Player::actionReady) co_await NextFrame();
    const bool checkShowing = check && check->activeSelf();
    game_->TakeAction0(Player::amountToPush, checkShowing);
}

void GameComponent::FastForwardPressed() {
    game_->FastForward();
}

// Also undoes FastForward, which overrides the two static flags: runStep calls this at the start
// of every hand. The raw animation value goes to the Game as well, not just the on/off result.
void GameComponent::UseUserPrefs() {
    Prefs& prefs = Engine::current().prefs();
    game_->prefsAnimation = prefs.GetInt(PREFS_ANIMATION, 0);
    CustomAnimation::noAnimation = game_->prefsAnimation == NO_ANIMATION;
    Sounds::noSound = prefs.GetInt(PREFS_SOUND, 0) == SOUND_OFF;
}

// ================= Table visit =================

bool GameComponent::CanLeaveWithoutLoss() const {
    // The tests run from the hand's state to the hero's money. With 1000 at the start of a live
    // hand, a stack still at 1000 may leave freely, while 990 means 10 is in play and LeaveTable
    // asks first.
    const Game& g = *game_;
    return g.handOver || !g.handPlayed || g.folded[0] || g.stacks[0] == g.heroChipsAtHandStart;
}

void GameComponent::LeaveTable() {
    if (leaving_) return;
    if (CanLeaveWithoutLoss()) {
        LeaveTableImmediately();
        return;
    }
    // The prompt's button can be pressed after the table has gone; the Ref then reads as none and
    // the press does nothing.
    Ref<GameComponent> self(this);
    Iris::SetMessageWithoutTitle(LEAVE_WARNING);
    Iris::AddButton(LEAVE_ANYWAYS, [self] {
        if (self) self->LeaveTableImmediately();
    });
    Iris::Show();
}

void GameComponent::LeaveTableImmediately() {
    // A second tap in the same frame would pop the lobby as well.
    if (leaving_) return;
    Log::line("LeaveTableImmediately");
    // The order matters: winnings in flight are added to the stacks, then the hero's stack is
    // stored, and only then is leaving_ set, because syncChipsOnTable does nothing once it is. The
    // opponents' stacks saved below also include their winnings.
    settleWinnings();
    syncChipsOnTable();
    leaving_ = true;
    if (!aiSaved_) {
        aiSaved_ = true;
        std::array<int, Game::MAX_PLAYERS - 1> stacks{};
        for (int v = 0; v < Game::MAX_PLAYERS - 1; ++v) stacks[v] = OpponentChipsInStack(v);
        OpponentBrain::saveAiPerformance(Engine::current().prefs(), game_->aiSkews, stacks,
                                         Game::bigBlind);
    }
    if (TableVisit::Hooks().popTopScene)
        TableVisit::Hooks().popTopScene();
    else
        Log::line("TABLE VISIT: no scene history to leave through");
}

void GameComponent::crossPromo() {
    Engine& engine = Engine::current();
    const std::string& app = engine.settings().siblingAppTable;
    if (app.empty()) {
        Log::line("CROSS PROMO: no sibling app set");
        return;
    }
    // The market scheme is opened by the store app on Android.
    engine.services().openUrl("market://details?id=" + app);
}

void GameComponent::showBlindIncrease() {
    Iris::ShowMessageWithoutTitle(TableVisit::BlindIncreaseText());
}

// ================= Continuations =================

void GameComponent::runStep(GameStep step) {
    // Steps already queued on sequencers or timers can still fire while the scene closes; they
    // must not play on after the stacks were saved.
    if (leaving_) return;
    if (step == GameStep::NewHand0) {
        // The new hand reads the seats' stacks: winnings still in the air count now.
        settleWinnings();
        if (TableVisit::ApplyBlindIncrease()) showBlindIncrease();
        TableVisit::lastTableOpenTime = Util::now();
        UseUserPrefs();
        // Each hand lays its pot piles out afresh and pays out its own chip elements.
        GameBoard::chipCounts.reset();
        GameBoard::chipTypes.reset();
        removedChips_.clear();
        pendingPayouts_.clear();
        winnerAnimators_.fill(Ref<CustomAnimator>());
        Engine::current().resources().UnloadUnused();
        ++handsStarted_;
        HandNames::HandStarting();
    }
    // Must come before the rules' step: the pot's name and winning cards are worked out from the
    // investments as they stand before this layer is paid.
    if (step == GameStep::DetermineWinner) HandNames::PotAboutToBePaid(*game_);
    // Cleared before the step, because the step may queue the next continuation and set this
    // again. Clearing afterwards would lose that one.
    pendingStep_.reset();
    game_->runStep(step);
    flushPayouts();
    // The hand counts as ended here, which makes handInProgress false again, and the final stack
    // is stored at once.
    if (step == GameStep::EnableTapToStart) {
        ++handsEnded_;
        syncChipsOnTable();
    }
}

Routine GameComponent::RunStepLater(float seconds, GameStep step) {
    co_await Wait(seconds);
    runStep(step);
}

// Falls back to the dummy when the wanted sequencer is missing, inactive in the scene or disabled,
// or when the seat is out of range. The result is null only if the dummy itself is gone, so
// callers check it.
CustomAnimator* GameComponent::animatorFor(Sequencer on) {
    CustomAnimator* a = nullptr;
    switch (on.kind) {
    case Sequencer::Dummy: break;
    case Sequencer::Cards: a = GameBoard::cardAnimator.get(); break;
    case Sequencer::Chips: a = GameBoard::chipAnimator.get(); break;
    case Sequencer::WinnerChips:
        if (on.seat >= 0 && on.seat < Game::MAX_PLAYERS) a = winnerAnimators_[on.seat].get();
        break;
    }
    if (a && a->element()->activeInHierarchy() && a->enabled()) return a;
    return dummyAnimator_.get();
}

// Flushing comes first here and in the other queueing calls: winnerAnimators_ is filled only by
// flushPayouts, so without it a WinnerChips sequencer would resolve to an earlier layer's animator
// or to the dummy.
void GameComponent::AddDelay(Sequencer on, double seconds) {
    flushPayouts();
    if (CustomAnimator* a = animatorFor(on)) a->AddDelay(static_cast<float>(seconds));
}

void GameComponent::AddSound(Sequencer on, std::string_view name) {
    flushPayouts();
    if (CustomAnimator* a = animatorFor(on)) a->AddSound(std::string(name));
}

void GameComponent::AddEndMethod(Sequencer on, GameStep step) {
    flushPayouts();
    // Holds the latest continuation only; a second one queued before the first has run replaces it
    // here, though both still run.
    pendingStep_ = step;
    CustomAnimator* a = animatorFor(on);
    if (!a) return;
    Ref<GameComponent> self(this);
    a->AddEndMethod([self, step](const std::string&) {
        if (self) self->runStep(step);
    });
}

// Waits on time alone, not on a sequencer, so queued animations do not hold the step back.
void GameComponent::StartRoutine(double seconds, GameStep step) {
    flushPayouts();
    pendingStep_ = step;
    startRoutine(RunStepLater(static_cast<float>(seconds), step));
}

// ================= Payout =================

Sequencer GameComponent::CollectChipsForWinner(int seat, int amount) {
    // Only records the winner, since a split pot is announced one seat at a time and the chips can
    // be shared out only when all are known. The returned Sequencer names the seat and is resolved
    // to an animator later.
    pendingPayouts_.push_back({seat, amount});
    return Sequencer::winnerChips(seat);
}

// Pays one layer to all its recorded winners. It collects the chip elements on the table, leaves
// some behind for layers still to come, and shares the rest out. With nothing pending it returns
// at once, so callers may call it freely.
void GameComponent::flushPayouts() {
    if (pendingPayouts_.empty()) return;
    const std::vector<PendingPayout> payouts = std::move(pendingPayouts_);
    // A moved-from vector has no guaranteed content. Emptying it makes sure the same payouts are
    // not handled twice.
    pendingPayouts_.clear();

    // What the later layers of this showdown still hold; an uncontested pot is paid whole.
    int remaining = 0;
    if (!game_->chipsCollectedForSoloWinner)
        remaining =
            std::accumulate(game_->investmentInHand.begin(), game_->investmentInHand.end(), 0);
    // An uncontested pot keeps remaining at 0 and so takes the same path as a last layer: no chip
    // is held back or remembered.
    const bool moreLayers = remaining > 0;

    ChipList listed = GameBoard::ReturnAllPushChipsAndClear(!moreLayers);
    if (moreLayers) showUnpaidBets();
    for (const Ref<Element>& chip : GameBoard::chipsInPot) listed.push_back(chip);
    ChipList layer;
    for (const Ref<Element>& chip : listed) {
        // Chips handed out for an earlier layer can be listed again, and must not fly to a second
        // winner.
        const bool removed = std::any_of(removedChips_.begin(), removedChips_.end(),
                                         [&](const Ref<Element>& r) { return r == chip; });
        if (removed) continue;
        if (moreLayers) {
            // Small chips stay behind to picture the side pots still to come.
            const int value = ChipStack::ChipValue(chip.get());
            // With 30 remaining and chips of 25, 10 and 5 in that order, the 25 stays and leaves
            // 5; the 10 and the 5 are then paid out, as neither is below 5. The strict comparison
            // keeps remaining above zero.
            if (value < remaining) {
                remaining -= value;
                continue;
            }
            removedChips_.push_back(chip);
        }
        layer.push_back(chip);
    }

    const size_t winners = payouts.size();
    for (size_t k = 0; k < winners; ++k) {
        ChipList share;
        if (winners == 1) {
            share = layer;
        } else {
            // Deals the chips round like cards: with two winners and five chips, the first gets
            // chips 0, 2 and 4, the second 1 and 3. The shares are only a picture; the exact
            // winnings travel as the amount.
            for (size_t j = k; j < layer.size(); j += winners) share.push_back(layer[j]);
        }
        const int seat = payouts[k].seat;
        ChipAnimator* a = GameBoard::CollectChipsForWinner(share, seat, payouts[k].amount);
        if (seat >= 0 && seat < Game::MAX_PLAYERS) winnerAnimators_[seat] = a;
    }
}

void GameComponent::showUnpaidBets() {
    // A bet pile's part in the later layers is at most what its seat still has in them.
    auto unpaid = [&](int seat, int pile) {
        // A pile of 50 with 30 left in later layers shows 30. A pile of 20 with 30 left shows 20,
        // since the other 10 is not part of this pile.
        return std::max(0, std::min(pile, game_->investmentInHand[static_cast<size_t>(seat)]));
    };
    if (Player* p = player.get()) p->ShowPushLabel(unpaid(0, Player::pushedChips));
    for (size_t v = 0; v < opponents.size(); ++v)
        if (Opponent* o = opponents[v].get())
            o->ShowPushLabel(unpaid(static_cast<int>(v) + 1, o->pushChips));
}

void GameComponent::settleWinnings() {
    if (ChipAnimator* a = Player::animator.get()) a->SettleCollections();
    for (const Ref<Opponent>& seat : opponents)
        if (Opponent* o = seat.get())
            if (ChipAnimator* a = o->animator.get()) a->SettleCollections();
}

// ================= Hero seat =================

int GameComponent::PlayerChipsInStack() {
    return Player::chipsInStack;
}

void GameComponent::PlayerResetPushedChips() {
    Player::pushedChips = 0;
    Player::pushedChipsAndChipsToPush = 0;
}

void GameComponent::PlayerSetChips(std::string_view message, int numChips, bool updateChips) {
    Player::SetChips(message, numChips, updateChips);
}

void GameComponent::PlayerFadeMessage() {
    if (player) player->StartFadeMessage();
}

void GameComponent::PlayerPushChips(int amount) {
    if (!player) return;
    // The seat pushes the chips its controls staged and takes the amount off its stack. When
    // the rules settle on another amount (a raise they refused becomes a call, staged chips
    // were dropped by a late drag) the staging is redone for the amount actually put in, so
    // the seat's stack and bet never part from the rules'.
    if (Player::previewChipCount() == 0 || Player::amountToPush != amount) {
        Player::DestroyPushChips();
        Player::SetChips("CALL", amount, true);
    }
    player->PushChips(amount);
}

void GameComponent::PlayerShowActionMessage(std::string_view message) {
    if (player) player->ShowActionMessage(message);
}

void GameComponent::PlayerSetStack(int numChips) {
    if (player) player->SetStack(numChips);
    // Stores the new stack at once instead of waiting for lateUpdate.
    syncChipsOnTable();
}

void GameComponent::PlayerShowRaiseButton() {
    if (player) player->ShowRaiseButton();
}

void GameComponent::PlayerFadeRaiseButton() {
    if (player) player->FadeRaiseButton();
}

void GameComponent::PlayerFadeFoldButton() {
    if (player) player->FadeFoldButton();
}

void GameComponent::PlayerFadeActionTextImmediately() {
    if (player) player->FadeActionTextImmediately();
}

// ================= Opponent seats =================

int GameComponent::OpponentChipsInStack(int view) {
    Opponent* o = opponents[view].get();
    return o ? o->chipsInStack : 0;
}

// The label holds UTF-16, so the converted text needs an owner. names_ keeps it, and the returned
// view holds until the next call for the same opponent.
std::string_view GameComponent::OpponentName(int view) {
    Label* l = opponentNames[view].get();
    names_[view] = l ? toUtf8(l->text) : std::string();
    return names_[view];
}

void GameComponent::OpponentResetPushChips(int view) {
    if (Opponent* o = opponents[view].get()) o->pushChips = 0;
}

void GameComponent::OpponentEnable(int view) {
    if (Opponent* o = opponents[view].get()) o->EnableOpponent();
}

void GameComponent::OpponentHide(int view) {
    if (Opponent* o = opponents[view].get()) o->element()->setActive(false);
}

void GameComponent::OpponentPushChips(int view, std::string_view message, int amount) {
    if (Opponent* o = opponents[view].get()) o->PushChips(message, amount);
}

void GameComponent::OpponentFoldHand(int view) {
    if (Opponent* o = opponents[view].get()) o->FoldHand();
}

void GameComponent::OpponentShowActionMessage(int view, std::string_view message, bool fade) {
    if (Opponent* o = opponents[view].get()) o->ShowActionMessage(message, fade);
}

void GameComponent::OpponentShowHand(int view, int card1, int card2) {
    if (Opponent* o = opponents[view].get()) o->ShowHand(card1, card2);
}

void GameComponent::OpponentSetStack(int view, int numChips) {
    if (Opponent* o = opponents[view].get()) o->SetStack(numChips);
}

// ================= Board =================

void GameComponent::SetMessage(std::string_view message) {
    if (gameBoard) gameBoard->SetMessage(message);
}

void GameComponent::SetPot(int numChips) {
    if (gameBoard) gameBoard->SetPot(numChips);
}

void GameComponent::MoveDealerButton(int seat) {
    if (gameBoard) gameBoard->MoveDealerButton(seat);
}

void GameComponent::GatherChipsToPot() {
    if (gameBoard) GameBoard::GatherChipsToPot();
}

void GameComponent::HidePotText() {
    if (gameBoard && gameBoard->potText) Util::SetAlpha(gameBoard->potText.get(), 0);
}

void GameComponent::DealCard(int cardIndex, int card) {
    if (CardAnimator* a = GameBoard::cardAnimator.get()) a->DealCard(cardIndex, card);
}

void GameComponent::RemoveAllCards() {
    if (CardAnimator* a = GameBoard::cardAnimator.get()) a->RemoveAllCards();
}

// ================= Table controls =================

void GameComponent::HideFastForward() {
    setActive(fastFowardButton, false);
}

// Changes only the static flags. The saved preferences and the Game's prefsAnimation stay as they
// are.
void GameComponent::FastForward() {
    CustomAnimation::noAnimation = true;
    Sounds::noSound = true;
}

// Puts the overlay up for the hand; ShowNewHandButton or ShowLeaveTable takes it down again.
void GameComponent::BlockInput() {
    if (player) {
        setActive(player->foldButton, false);
        setActive(player->raiseButton, false);
    }
    setActive(newHandButton, false);
    setActive(canvasOverlay, true);
    // Its words would read over a hand in play; it comes back, dimmed, when the hand is over.
    setActive(tapToStart, false);
}

void GameComponent::ShowActionButton(bool checkIndicator) {
    setActive(check, false);
    setActive(actionButton, true);
    if (checkIndicator && check) {
        check->setActive(true);
        // FadeCheck leaves the indicator at opacity 0, so activating it alone would not make it
        // visible.
        Util::SetAlpha(check.get(), 1);
    }
}

void GameComponent::FadeCheck() {
    if (!check) return;
    CustomAnimator* a = Player::animator ? static_cast<CustomAnimator*>(Player::animator.get())
                                         : dummyAnimator_.get();
    auto step = std::make_shared<CustomAnimation>(check.get(), CHECK_FADE_SECONDS);
    step->alpha2 = 0;
    // The hero's sequencer carries the seat's own steps; the fade must not hold them back.
    step->async = true;
    a->AddAnimation(step);
}

void GameComponent::ShowNewHandButton() {
    setActive(newHandButton, true);
    if (tapToStart) {
        tapToStart->setActive(true);
        Util::SetAlpha(tapToStart.get(), TAP_TO_START_ALPHA);
    }
    setActive(canvasOverlay, false);
}

// NewHand refuses to start while this button shows, so it also closes the visit to further hands.
void GameComponent::ShowLeaveTable(std::string_view text) {
    setActive(leaveTableButton, true);
    if (leaveTableText) leaveTableText->text = toUtf16(text);
    setActive(canvasOverlay, false);
}

} // namespace marrowby
