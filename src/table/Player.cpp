/*
 * Runs the hero's seat: SetChips turns a chosen amount into preview chips, PushChips sends them to
 * the bet area, and FoldHand destroys them and tosses the cards. The chip totals and lists are
 * static, while labels, buttons and elements are reached through the started instance. The preview
 * list chipsToPush2 is shared state, and the code below holds chipsToPush2Lock whenever it touches
 * it. Movements and fades are queued on the animators found in start(), and end methods switch
 * buttons off once their fades are done.
 */
#include "table/Player.h"

#include "anim/CustomAnimation.h"
#include "engine/Game.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/RaiseButton.h"
#include "table/SeatSteps.h"
#include "table/Sounds.h"

#include <algorithm>
#include <memory>

namespace marrowby {

Ref<ChipAnimator> Player::animator;
Ref<CardAnimator> Player::cardAnimator2;
Ref<Player> Player::singleton;
int Player::chipsInStack = 0;
int Player::pushedChips = 0;
// The bet already shown plus the value of the preview chips. SetChips works it out and PushChips
// passes it along with the flying chips.
int Player::pushedChipsAndChipsToPush = 0;
ChipList Player::chipsOnTable;
int Player::amountToPush = 0;
int Player::raiseHelpCount = 0;
// False while SetChips is working out an amount and building its chips, true again when both are
// complete.
bool Player::actionReady = true;
ChipList Player::chipsToPush2;
// Recursive, so a thread that holds it, as PushChips does while it calls sound and chip code, can
// lock it again without blocking itself.
std::recursive_mutex Player::chipsToPush2Lock;
const bool Player::registered_ = Statics::add(&Player::resetRunState);

// Puts the static state back to its initial values, as it would otherwise outlive the seat. The
// lock is needed only for the preview list and so is taken last.
void Player::resetRunState() {
    animator.reset();
    cardAnimator2.reset();
    singleton.reset();
    chipsInStack = 0;
    pushedChips = 0;
    pushedChipsAndChipsToPush = 0;
    chipsOnTable.clear();
    amountToPush = 0;
    raiseHelpCount = 0;
    actionReady = true;
    std::lock_guard lock(chipsToPush2Lock);
    chipsToPush2.clear();
}

namespace {

// Where each chip type's preview column stands relative to the stack: three columns above it
// and the largest chips below.
constexpr Vec2 COLUMN_OFFSETS[4] = {{-0.75f, 0.4f}, {0, 0.4f}, {0.75f, 0.4f}, {-0.375f, -0.4f}};
// Wide screens have less room below the stack.
constexpr float WIDE_LARGEST_COLUMN_Y = -0.08f;
// Both halves of a toss use these two values, so the second half starts at the size and alpha
// where the first one ends.
constexpr float TOSS_FLATTEN = 0.75f;
constexpr float TOSS_HALF_ALPHA = 0.5f;

void setText(Label* label, std::string_view text) {
    if (label) label->text = toUtf16(text);
}

Element* labelElement(const Ref<Label>& label) {
    return label ? label->element() : nullptr;
}

} // namespace

// ================= Lifecycle =================

void Player::start() {
    (void)registered_;
    singleton = this;
    chipsOnTable.clear();
    {
        // Drops the references only; no chip element is destroyed here.
        std::lock_guard lock(chipsToPush2Lock);
        chipsToPush2.clear();
    }
    animator = element()->findComponent<ChipAnimator>();
    cardAnimator2 = element()->findComponent<CardAnimator>();
    // The seat carries on without one: code that needs the animator tests for it and skips its
    // work.
    if (!animator) Log::line("HERO SEAT HAS NO CHIP ANIMATOR");
    Util::SetAlpha(actionText.get(), 0);
    Util::SetAlpha(stackText.get(), LABEL_ALPHA);
}

void Player::update() {
    if (const Game* game = Game::singleton) updateFoldDimming(*game);
}

// Dims the fold button when there is nothing to call. With a stack of 500, a call level of 200 and
// 50 invested, 150 is due and the button is lit; with 200 invested nothing is due and it dims.
// Alphas are written only when the state changes, so a running button fade is not overwritten
// every frame. FoldHand also refuses to fold while foldDimmed_ is set.
void Player::updateFoldDimming(const Game& game) {
    const int toCall = std::min(game.stacks[0], game.callLevel - game.investmentInStage[0]);
    if (foldDimmed_ && toCall > 0) {
        Util::SetAlpha(foldButton.get(), 1);
        Util::SetAlpha(foldButtonText.get(), BUTTON_TEXT_ALPHA);
        foldDimmed_ = false;
    } else if (!foldDimmed_ && toCall == 0) {
        Util::SetAlpha(foldButton.get(), DIMMED_ALPHA);
        Util::SetAlpha(foldButtonText.get(), DIMMED_ALPHA);
        foldDimmed_ = true;
    }
}

// ================= Labels =================

void Player::ShowActionMessage(std::string_view message) {
    setText(actionText.get(), message);
    Util::SetAlpha(actionText.get(), LABEL_ALPHA);
    // Outdates any FadeMessage still waiting, which compares this counter with the value it
    // remembered.
    ++messagesShown_;
    // A fade of the message before still queued or under way now holds this one up.
    if (const std::shared_ptr<CustomAnimation> fade = actionFade_.lock())
        fade->alpha1 = fade->alpha2 = LABEL_ALPHA;
}

void Player::SetStack(int numChips) {
    chipsInStack = numChips;
    setText(stackText.get(), "Stack: $" + StringUtils::NumericAbbreviation(numChips));
}

void Player::SetPushChips(int numChips) {
    pushedChips = numChips;
    ShowPushLabel(numChips);
    // Only the list is emptied; the chip elements themselves are left alone.
    if (numChips == 0) chipsOnTable.clear();
}

void Player::ShowPushLabel(int numChips) {
    if (numChips != 0) {
        setText(pushText.get(), "$" + StringUtils::NumericAbbreviation(numChips));
        Util::SetAlpha(pushText.get(), LABEL_ALPHA);
    } else {
        Util::SetAlpha(pushText.get(), 0);
    }
}

void Player::FadeActionTextImmediately() {
    ChipAnimator* a = animator.get();
    if (!a) return;
    auto step = std::make_shared<CustomAnimation>(labelElement(actionText), ACTION_FADE_SECONDS);
    step->alpha2 = 0;
    // Remembered before the move, which leaves step empty. ShowActionMessage uses it to turn a
    // pending fade into one that keeps the label visible.
    actionFade_ = step;
    a->AddAnimation(std::move(step));
}

Routine Player::FadeMessage() {
    // Taken before the wait: if this is message 3 and another is shown meanwhile, the counter
    // reads 4 and the newer text is left standing.
    const int shown = messagesShown_;
    co_await Wait(CustomAnimation::noAnimation ? MESSAGE_SECONDS_INSTANT : MESSAGE_SECONDS);
    if (messagesShown_ == shown) FadeActionTextImmediately();
}

void Player::StartFadeMessage() {
    if (element()->activeInHierarchy()) startRoutine(FadeMessage());
}

// ================= Preview and bet chips =================

void Player::SetChips(std::string_view message, int numChips, bool updateChips) {
    Player* seat = singleton.get();
    // A negative amount only blanks the action text; the preview chips and amountToPush stay as
    // they are.
    if (numChips < 0) {
        if (seat) seat->ShowActionMessage("");
        return;
    }
    actionReady = false;
    const bool allIn = message == "ALL IN";
    if (seat)
        seat->ShowActionMessage(allIn ? std::string(message)
                                      : std::string(message) + " $" +
                                            StringUtils::NumericAbbreviation(numChips));

    // A raise or bet is counted on top of what the hero must call first.
    int amount = numChips;
    // With a call level of 40 and 10 already invested, a raise of 100 costs 100 + 40 - 10 = 130.
    // Other actions use numChips as it stands.
    if (message == "RAISE" || message == "BET" || allIn)
        if (const Game* game = Game::singleton)
            amount = numChips + game->callLevel - game->investmentInStage[0];
    const std::array<int, 4> counts = ChipAnimator::ChipBreakdown(amount);
    // Taken back from the chip counts rather than from amount, so it equals the value of the chips
    // that are made.
    amountToPush = ChipAnimator::BreakdownValue(counts);

    if (updateChips) {
        // The total restarts from the bet already made, while CreatePlayerChip only appends to the
        // preview list. Chips of an earlier preview therefore have to be removed with
        // DestroyPushChips first.
        pushedChipsAndChipsToPush = pushedChips;
        // Each column is built from the top down, so three chips are added as 2, 1, 0. PushChips
        // goes through the list in that order and sends the top chip first.
        for (int type = 0; type < 4; ++type)
            for (int chipNum = counts[static_cast<size_t>(type)] - 1; chipNum >= 0; --chipNum) {
                pushedChipsAndChipsToPush += GameBoard::chipValues[static_cast<size_t>(type)];
                if (seat) seat->CreatePlayerChip(type, chipNum);
            }
    }
    actionReady = true;
}

void Player::CreatePlayerChip(int chipIndex, int chipNum) {
    if (chipIndex < 0 || chipIndex > 3) return;
    ChipAnimator* chips = animator.get();
    Element* tmpl = chipTemplate.get();
    Element* layer = sprites.get();
    if (!chips || !tmpl || !layer) {
        Log::line("HERO SEAT CANNOT MAKE CHIPS");
        return;
    }
    // A copy, so the wide-screen change below does not touch the shared table.
    Vec2 offset = COLUMN_OFFSETS[chipIndex];
    if (chipIndex == 3) {
        const bool wide = Util::UsingWideDeviceLikeTablet();
        Log::line(std::string("USING IPAD: ") + (wide ? "True" : "False"));
        if (wide) offset.y = WIDE_LARGEST_COLUMN_Y;
    }
    // Chip number 2 of type 0 stands 0.75 left of the stack and 0.4 plus two chip steps above it.
    // Without a stack element the offsets count from the origin.
    const Vec3 stack = playerStack ? playerStack->localPosition() : Vec3{};
    const Vec3 at =
        stack + Vec3{offset.x, offset.y + static_cast<float>(chipNum) * PREVIEW_CHIP_STEP, 0};
    Element* carrier =
        ChipStack::CreateChip(*tmpl, layer, chipIndex, at, ChipStack::HERO_FACE_OFFSET, *chips);
    carrier->setLocalScale(tmpl->localScale() * PREVIEW_CHIP_SCALE);
    std::lock_guard lock(chipsToPush2Lock);
    Log::line("ADDING PLAYER CHIP");
    chipsToPush2.emplace_back(carrier);
}

// Removes the preview chips from the scene and the list, skipping elements that are already gone.
// amountToPush and the running total keep their values.
void Player::DestroyPushChips() {
    std::lock_guard lock(chipsToPush2Lock);
    Log::line("DESTROYING PUSH CHIPS: " + std::to_string(chipsToPush2.size()));
    for (const Ref<Element>& chip : chipsToPush2)
        if (Element* e = chip.get()) {
            Log::line("DESTROYING PUSH CHIP: " + e->name());
            e->destroy();
        }
    chipsToPush2.clear();
}

int Player::previewChipCount() {
    std::lock_guard lock(chipsToPush2Lock);
    return static_cast<int>(chipsToPush2.size());
}

// Returns a copy made under the lock, so the caller can walk it without holding the lock.
ChipList Player::previewChips() {
    std::lock_guard lock(chipsToPush2Lock);
    return chipsToPush2;
}

// Moves the whole preview into the bet area and takes newAmountToPush off the stack. With an empty
// preview or no animator it returns early, and the stack then stays unchanged too.
void Player::PushChips(int newAmountToPush) {
    std::lock_guard lock(chipsToPush2Lock);
    if (chipsToPush2.empty()) return;
    ChipAnimator* chips = animator.get();
    if (!chips) return;
    Log::line("TOTAL PUSHED CHIPS: " + std::to_string(pushedChipsAndChipsToPush));
    const int count = static_cast<int>(chipsToPush2.size());
    Sounds::ChipSound(count, *chips, true);
    const Vec3 endLoc = pushLoc ? pushLoc->localPosition() : Vec3{};
    for (int i = 0; i < count; ++i) {
        Element* chip = chipsToPush2[static_cast<size_t>(i)].get();
        // A chip whose element is gone is still passed on, with zero scale, so that the indexes
        // and the last-chip flag stay in step with count.
        Vec3 scale{};
        if (chip) {
            const Vec3 p = chip->localPosition();
            // Only the depth changes before the flight; x and y keep the chip at its place in the
            // preview column.
            chip->setLocalPosition(Vec3{p.x, p.y, PUSHED_CHIP_Z});
            scale = chip->localScale();
        }
        chips->AnimateChip(true, chip, count, i, i == count - 1, pushedChipsAndChipsToPush, scale,
                           scale * 0.75f, endLoc, i + static_cast<int>(chipsOnTable.size()));
        chipsOnTable.push_back(chipsToPush2[static_cast<size_t>(i)]);
    }
    SetStack(chipsInStack - newAmountToPush);
    Prefs& prefs = Engine::current().prefs();
    // Stores what is left in the stack, so it has to follow SetStack: 1000 with 130 pushed is
    // saved as 870.
    prefs.SetInt("chips_on_table", chipsInStack);
    prefs.Save();
    amountToPush = 0;
    // Cleared last, once the references have been handed over to chipsOnTable.
    chipsToPush2.clear();
}

// ================= Folding =================

void Player::FoldHand() {
    std::lock_guard turn(Game::turnLock);
    // Comes before the test below, so the raise button returns to its place even when the fold is
    // refused.
    if (RaiseButton* raise = RaiseButton::singleton.get()) raise->ResetPosition();
    if (Game::foldDisabled || foldDimmed_) return;
    Game* game = Game::singleton;
    if (game) game->autoStartDisabled = false;
    if (raiseButton) raiseButton->setActive(false);
    if (fastForwardButton) fastForwardButton->setActive(true);
    if (CardAnimator* queue = cardAnimator2.get()) queue->AddSound("fold_hero");
    if (foldButton) foldButton->setActive(false);
    // Must come before StartFadeMessage: a message shown after the routine has read the counter
    // would cancel its fade.
    ShowActionMessage("FOLD");
    StartFadeMessage();
    DestroyPushChips();
    // Both first halves are queued before the second halves, and the first card of each pair is
    // async, so the two cards move together.
    TossCard1(CardAnimator::FIRST_HERO_CARD, true);
    TossCard1(CardAnimator::FIRST_HERO_CARD + 1, false);
    TossCard2(CardAnimator::FIRST_HERO_CARD, true);
    TossCard2(CardAnimator::FIRST_HERO_CARD + 1, false);
    if (game) game->folded[0] = true;
    if (check) check->setActive(false);
    // A folded hero has no turn left to confirm; the button would only offer a press that
    // does nothing until the next hand brings it back.
    if (actionButton) actionButton->setActive(false);
}

// First half of a toss: the card shrinks, flattens and goes halfway to the table centre. From
// position (2, -4) at scale 1 it ends at (1, -2) with scale (0.75, 0, 0.75) and alpha 0.5.
void Player::TossCard1(int cardIndex, bool async) {
    CardAnimator* queue = cardAnimator2.get();
    CardAnimator* cards = cardAnimator.get();
    if (!queue || !cards || cardIndex < 0 || cardIndex >= CardAnimator::NUM_CARDS) return;
    Element* shadow = cards->dealtCards[static_cast<size_t>(cardIndex)].get();
    auto step = std::make_shared<CustomAnimation>(shadow, TOSS_HALF_SECONDS);
    step->target2 = cards->dealtCards2[static_cast<size_t>(cardIndex)];
    const Vec3 s = step->scale1;
    const Vec3 p = step->position1;
    step->alpha2 = TOSS_HALF_ALPHA;
    // Zero height turns the card edge-on, which hides the change of picture that TossCard2 makes
    // at this point.
    step->scale2 = Vec3{TOSS_FLATTEN * s.x, 0, TOSS_FLATTEN * s.z};
    step->position2 = Vec3{p.x / 2, p.y / 2, p.z};
    step->async = async;
    queue->AddAnimation(std::move(step));
}

// Second half: the card opens again with its back showing, ends at half size in the centre and
// fades out. The start is computed from the card's resting scale and position, not read from the
// first half, so both halves should be queued before the card moves.
void Player::TossCard2(int cardIndex, bool async) {
    CardAnimator* queue = cardAnimator2.get();
    CardAnimator* cards = cardAnimator.get();
    if (!queue || !cards || cardIndex < 0 || cardIndex >= CardAnimator::NUM_CARDS) return;
    Element* shadow = cards->dealtCards[static_cast<size_t>(cardIndex)].get();
    auto step = std::make_shared<CustomAnimation>(shadow, TOSS_HALF_SECONDS);
    step->target2 = cards->dealtCards2[static_cast<size_t>(cardIndex)];
    const Vec3 s = step->scale1;
    const Vec3 p = step->position1;
    // One picture for each target: the shadow for the dealtCards element, the back for its
    // dealtCards2 partner.
    step->imageName = "card_shadow";
    step->imageName2 = "back";
    step->alpha1 = TOSS_HALF_ALPHA;
    step->alpha2 = 0;
    step->scale1 = Vec3{TOSS_FLATTEN * s.x, 0, TOSS_FLATTEN * s.z};
    step->scale2 = s / 2;
    step->position1 = Vec3{p.x / 2, p.y / 2, p.z};
    step->position2 = Vec3{0, 0, p.z};
    step->async = async;
    queue->AddAnimation(std::move(step));
}

// ================= Buttons =================

void Player::ShowFoldButton() {
    Game::foldDisabled = false;
    if (foldButton) foldButton->setActive(true);
    Util::SetAlpha(foldButton.get(), 0);
    Util::SetAlpha(foldButtonText.get(), 0);
    if (ChipAnimator* a = animator.get()) {
        // Fades to the alpha that fits the present dimming. update() would not correct a wrong
        // one, as it writes only when the dimming changes.
        seat_steps::fade(*a, foldButton.get(), foldDimmed_ ? DIMMED_ALPHA : 1, BUTTON_FADE_SECONDS,
                         true);
        seat_steps::fade(*a, foldButtonText.get(), foldDimmed_ ? DIMMED_ALPHA : BUTTON_TEXT_ALPHA,
                         BUTTON_FADE_SECONDS, true);
    }
}

void Player::FadeFoldButton() {
    ChipAnimator* a = animator.get();
    if (!a) return;
    seat_steps::fade(*a, foldButton.get(), 0, BUTTON_FADE_SECONDS, true);
    seat_steps::fade(*a, foldButtonText.get(), 0, BUTTON_FADE_SECONDS, true);
    // The end method holds a Ref instead of a bare this, because it runs after the fades and the
    // seat may be gone by then.
    Ref<Player> self = this;
    a->AddEndMethod([self](const std::string& args) {
        if (self) self->DisableFold(args);
    });
}

void Player::DisableFold(const std::string&) {
    if (foldButton) foldButton->setActive(false);
}

void Player::ShowRaiseButton() {
    const Game* game = Game::singleton;
    // Shown only if chips would be left after calling. A stack of 100 with 20 invested against a
    // call level of 120 leaves 0, so no button; against 90 it leaves 30.
    if (!game || chipsInStack + game->investmentInStage[0] - game->callLevel <= 0) return;
    Game::raiseDisabled = false;
    if (raiseButton) raiseButton->setActive(true);
    Util::SetAlpha(raiseButton.get(), 0);
    Util::SetAlpha(raiseButtonText.get(), 0);
    if (ChipAnimator* a = animator.get()) {
        seat_steps::fade(*a, raiseButton.get(), 1, BUTTON_FADE_SECONDS, true);
        seat_steps::fade(*a, raiseButtonText.get(), BUTTON_TEXT_ALPHA, BUTTON_FADE_SECONDS, true);
    }
    if (Engine::current().prefs().GetInt(RAISE_HELP_PREF, 0) == 0 && raiseHelp) {
        raiseHelp->setActive(true);
        // Starts the hint's first sweep directly; the end of that sweep calls the method again.
        AnimateRaiseHelp("");
    }
    if (RaiseButton* raise = RaiseButton::singleton.get()) raise->ResetPosition();
}

void Player::FadeRaiseButton() {
    RaiseButton* raise = RaiseButton::singleton.get();
    if (!raise) return;
    // Done before the animator is looked up, so the button is reset even when no fade can be
    // queued.
    raise->ResetPosition();
    ChipAnimator* a = animator.get();
    if (!a) return;
    seat_steps::fade(*a, raiseButton.get(), 0, BUTTON_FADE_SECONDS, true);
    seat_steps::fade(*a, raiseButtonText.get(), 0, BUTTON_FADE_SECONDS, true);
    Ref<Player> self = this;
    // The button is switched off only after both fades, since deactivating it at once would hide
    // them.
    a->AddEndMethod([self](const std::string& args) {
        if (self) self->DisableRaise(args);
    });
}

void Player::DisableRaise(const std::string&) {
    if (raiseButton) raiseButton->setActive(false);
}

// Starts the hint and also ends it. With raiseHelpCount at 0, the first call makes it 1 and queues
// the movement with itself as the end method; that second call makes it 2 and hides the hint. A
// preference other than 0 hides it straight away.
void Player::AnimateRaiseHelp(const std::string&) {
    Element* hint = raiseHelp.get();
    ++raiseHelpCount;
    if (raiseHelpCount > 1 || Engine::current().prefs().GetInt(RAISE_HELP_PREF, 0) != 0) {
        if (hint) hint->setActive(false);
        return;
    }
    ChipAnimator* a = animator.get();
    if (!hint || !a) return;
    const float z = hint->localPosition().z;
    // A zero helpPos0 means the resting place has not been recorded yet. It is stored once, before
    // the hint moves, and then serves as the base for the sweep; only this first run includes the
    // rise from rest to the high point.
    if (helpPos0 == Vec2{}) {
        helpPos0 = hint->localPosition().xy();
        seat_steps::move(*a, hint, hint->localPosition(),
                         Vec3{helpPos0.x, helpPos0.y + RAISE_HELP_HIGH, z}, RAISE_HELP_RISE_SECONDS,
                         false);
    }
    seat_steps::move(*a, hint, Vec3{helpPos0.x, helpPos0.y + RAISE_HELP_HIGH, z},
                     Vec3{helpPos0.x, helpPos0.y + RAISE_HELP_LOW, z}, RAISE_HELP_SWEEP_SECONDS,
                     false);
    Ref<Player> self = this;
    a->AddEndMethod([self](const std::string& arg) {
        if (self) self->AnimateRaiseHelp(arg);
    });
}

} // namespace marrowby
