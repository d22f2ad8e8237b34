/*
 * Plays out one opponent's seat: its messages, bets, stack, shown cards and fold. Little moves at
 * once; most methods queue steps, with chips and fades going to the seat's own chip animator,
 * found in start, and card moves going to the card animator. Bets launch chips towards the push
 * spot and carry the total their label should reach, while the stack label changes immediately.
 * Messages and folds also start routines that wait before queueing their fades, and a running
 * message count tells an old routine that its message has been replaced.
 */
#include "table/Opponent.h"

#include "anim/CustomAnimation.h"
#include "engine/Deck.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/SeatSteps.h"
#include "table/Sounds.h"

#include <memory>

namespace marrowby {

namespace {

// Where a bet's chips start, just in front of the seat's picture.
constexpr float CHIP_START_Z = -3.01f;
// A bet chip starts as a quarter-size speck and grows to full size on its way out.
constexpr float CHIP_START_SHRINK = 0.25f;
// The z of a chip's starting scale. It is set outright, whereas x and y are fractions of the
// chip's full scale.
constexpr float CHIP_START_DEPTH = 10.0f;
// The markers of dealt cards hold a sixth of the card's scale.
constexpr float HOLE_MARKER_TO_CARD = 6.0f;
// A shown card's place: the step that puts it there is a single frame long.
constexpr float SHOW_MOVE_SECONDS = 0.01f;

void setText(Label* label, std::string_view text) {
    if (label) label->text = toUtf16(text);
}

} // namespace

void Opponent::start() {
    chipsOnTable.clear();
    animator = element()->findComponent<ChipAnimator>();
    if (!animator) Log::line("OPPONENT " + std::to_string(opponentNum) + " HAS NO CHIP ANIMATOR");
    Util::SetAlpha(actionText.get(), 0);
    Util::SetAlpha(stackText.get(), LABEL_ALPHA);
    Util::SetAlpha(element(), LABEL_ALPHA);
    Util::SetAlpha(blackCircle.get(), 0);
}

void Opponent::onEnable() {
    if (labels) labels->setActive(true);
}

void Opponent::onDisable() {
    if (labels) labels->setActive(false);
}

void Opponent::ShowActionMessage(std::string_view message, bool autoFade) {
    setText(actionText.get(), message);
    Util::SetAlpha(actionText.get(), LABEL_ALPHA);
    Util::SetAlpha(blackCircle.get(), CIRCLE_ALPHA);
    // Has to come before startRoutine, so that the new routine remembers a count that includes
    // this message. Any routine still waiting on an earlier message then finds a different count
    // and leaves this one alone.
    ++messagesShown_;
    if (autoFade && element()->activeInHierarchy()) startRoutine(FadeMessage());
}

void Opponent::PushChips(std::string_view message, int numChips) {
    ShowActionMessage(message, true);
    const std::array<int, 4> counts = ChipAnimator::ChipBreakdown(numChips);
    const int total = ChipAnimator::BreakdownCount(counts);
    // The bet's new total is what is already pushed plus the worth of the chips in the breakdown.
    // When the breakdown holds no chips, neither branch below runs and only the message and stack
    // are updated.
    const int target = pushChips + ChipAnimator::BreakdownValue(counts);

    ChipAnimator* chips = animator.get();
    Element* layer = sprites.get();
    Element* tmpl = chipTemplate.get();
    if (chips && layer && tmpl && total > 0) {
        Sounds::ChipSound(total, *chips, false);
        const Vec3 from = stackCenter ? stackCenter->localPosition() : Vec3{};
        const Vec3 endLoc = pushLoc ? pushLoc->localPosition() : Vec3{};
        int c = 0;
        // c runs on across the types, so the last chip is recognised whatever its type. Counts of
        // {2, 0, 1, 0} give c = 0 and 1 for type 0, then c = 2 for type 2, which is the last of
        // three.
        for (int type = 0; type < 4; ++type)
            for (int n = 0; n < counts[static_cast<size_t>(type)]; ++n, ++c) {
                Element* carrier =
                    ChipStack::CreateChip(*tmpl, layer, type, Vec3{from.x, from.y, CHIP_START_Z},
                                          ChipStack::OPPONENT_FACE_OFFSET, *chips);
                // The full scale must be read before the carrier is zeroed below, since it is the
                // scale the chip grows to. A full x of 0.8 starts at 0.2.
                const Vec3 s = carrier->localScale();
                chips->AnimateChip(
                    false, carrier, total, c, c == total - 1, target,
                    Vec3{s.x * CHIP_START_SHRINK, s.y * CHIP_START_SHRINK, CHIP_START_DEPTH}, s,
                    endLoc, static_cast<int>(chipsOnTable.size()));
                // Nothing shows at the stack before the chip's own step starts.
                carrier->setLocalScale(Vec3{0, 0, 0});
                // Added only after AnimateChip has been given the list's size, so each chip gets
                // the number of chips before it: with three already out, the next two get 3 and 4.
                chipsOnTable.emplace_back(carrier);
            }
    } else if (total > 0) {
        Log::line("OPPONENT " + std::to_string(opponentNum) + " CANNOT SHOW ITS CHIPS");
        // Without chips to land, the label shows the bet at once.
        SetPushChips(target);
    }
    SetStack(chipsInStack - numChips);
}

void Opponent::SetStack(int numChips) {
    chipsInStack = numChips;
    setText(stackText.get(), "$" + StringUtils::NumericAbbreviation(numChips));
}

void Opponent::SetPushChips(int numChips) {
    pushChips = numChips;
    ShowPushLabel(numChips);
    // A bet of zero also empties the chip list, so the numbering of the next bet's chips starts
    // again from 0.
    if (numChips == 0) chipsOnTable.clear();
}

// Changes only the label and leaves pushChips alone; SetPushChips is the one that sets both.
void Opponent::ShowPushLabel(int numChips) {
    if (numChips != 0) {
        setText(pushText.get(), "$" + StringUtils::NumericAbbreviation(numChips));
        Util::SetAlpha(pushText.get(), LABEL_ALPHA);
    } else {
        Util::SetAlpha(pushText.get(), 0);
    }
}

void Opponent::ShowHand(int cardValue1, int cardValue2) {
    ShowCard(firstCardIndex(), true, Deck::fullCardName(cardValue1));
    ShowCard(secondCardIndex(), false, Deck::fullCardName(cardValue2));
}

void Opponent::ShowCard(int cardIndex, bool async, const std::string& cardName) {
    CardAnimator* cards = cardAnimator.get();
    // Card indexes count the whole table, while the opponent markers are numbered from 0 to 9.
    // Card FIRST_OPPONENT_CARD + 3 uses marker 3.
    const int k = cardIndex - CardAnimator::FIRST_OPPONENT_CARD;
    if (!cards || k < 0 || k >= 10 || cardIndex >= CardAnimator::NUM_CARDS) return;
    Element* marker = cards->opponentShowdownCards[static_cast<size_t>(k)].get();
    if (!marker) return;
    Element* shadow = cards->dealtCards[static_cast<size_t>(cardIndex)].get();
    Element* card = cards->dealtCards2[static_cast<size_t>(cardIndex)].get();
    const Vec3 place = marker->localPosition();

    // Only the depth changes here. It must happen before dealtAt is read below, so that the move
    // ends at the marker's depth and not at the depth the card was dealt at.
    if (shadow) {
        Vec3 p = shadow->localPosition();
        p.z = place.z;
        shadow->setLocalPosition(p);
    }
    // The card flashes in from its showdown marker to where it was dealt in one frame, and
    // opens there, growing to the marker's scale.
    const Vec3 dealtAt = shadow ? shadow->localPosition() : place;
    const Vec3 dealtScale = shadow ? shadow->localScale() : marker->localScale();
    auto move = std::make_shared<CustomAnimation>(shadow, SHOW_MOVE_SECONDS);
    move->target2 = card;
    move->position1 = place;
    move->position2 = dealtAt;
    move->scale1 = Vec3{0, 0, 0};
    move->scale2 = dealtScale;
    cards->AddAnimation(move);

    // Sets no position of its own: it relies on the move queued before it to have put the card in
    // place, so the two must be added in this order.
    auto open = std::make_shared<CustomAnimation>(shadow, SHOW_CARD_SECONDS);
    open->target2 = card;
    open->scale1 = Vec3{0, 0, 0};
    open->scale2 = marker->localScale();
    // A shown card is a full-size face: its shadow becomes the full-size shadow with it, or
    // the small face-down shadow would show stretched under the face.
    open->imageName = "card_shadow";
    open->imageName2 = cardName;
    open->async = async;
    cards->AddAnimation(open);
}

void Opponent::TossCard(int cardIndex, bool async) {
    CardAnimator* cards = cardAnimator.get();
    const int k = cardIndex - CardAnimator::FIRST_OPPONENT_CARD;
    if (!cards || k < 0 || k >= 10 || cardIndex >= CardAnimator::NUM_CARDS) return;
    Element* hole = cards->opponentHoleCards[static_cast<size_t>(k)].get();
    Element* discard = cards->opponentDiscardedCards[static_cast<size_t>(k)].get();
    if (!hole || !discard) return;
    Element* shadow = cards->dealtCards[static_cast<size_t>(cardIndex)].get();

    auto toss = std::make_shared<CustomAnimation>(shadow, TOSS_CARD_SECONDS);
    toss->target2 = cards->dealtCards2[static_cast<size_t>(cardIndex)];
    toss->position1 = hole->localPosition();
    toss->position2 = discard->localPosition();
    // Brings the marker's scale up to card size: a marker at 0.2 gives a card at 1.2. Both ends of
    // the toss need the same factor, or the card would change size on the way.
    toss->scale1 = hole->localScale() * HOLE_MARKER_TO_CARD;
    toss->scale2 = discard->localScale() * HOLE_MARKER_TO_CARD;
    toss->rotation1 = hole->localEulerAngles();
    toss->rotation2 = discard->localEulerAngles();
    // Starts from the alpha the shadow has now, so a card that is already partly faded does not
    // flash back to full.
    toss->alpha1 = Util::GetAlpha(shadow);
    toss->alpha2 = 0;
    toss->async = async;
    cards->AddAnimation(toss);
}

// The message is shown without its own fade because DisableOpponent fades it along with the seat.
// On an inactive seat that routine is not started, but both cards are still tossed, as their steps
// go to the card animator.
void Opponent::FoldHand() {
    ShowActionMessage("FOLD", false);
    TossCard(firstCardIndex(), true);
    TossCard(secondCardIndex(), false);
    if (element()->activeInHierarchy()) startRoutine(DisableOpponent());
}

// Sets the alphas directly, without queueing steps, and so undoes the dimming that DisableOpponent
// leaves after a fold.
void Opponent::EnableOpponent() {
    Util::SetAlpha(element(), ENABLED_PICTURE_ALPHA);
    Util::SetAlpha(stackText.get(), ENABLED_STACK_ALPHA);
    Util::SetAlpha(actionText.get(), 0);
    Util::SetAlpha(blackCircle.get(), 0);
}

Routine Opponent::DisableOpponent() {
    co_await Wait(CustomAnimation::noAnimation ? 0.0f : DISABLE_SECONDS);
    ChipAnimator* chips = animator.get();
    if (!chips) co_return;
    // The picture and the stack only dim, so a folded seat can still be read; the message and its
    // circle go to 0.
    seat_steps::fade(*chips, element(), DISABLED_ALPHA, FADE_SECONDS, true);
    seat_steps::fade(*chips, actionText ? actionText->element() : nullptr, 0, FADE_SECONDS, true);
    seat_steps::fade(*chips, stackText ? stackText->element() : nullptr, FOLDED_STACK_ALPHA,
                     FADE_SECONDS, true);
    seat_steps::fade(*chips, blackCircle.get(), 0, FADE_SECONDS, true);
}

Routine Opponent::FadeMessage() {
    const int shown = messagesShown_;
    co_await Wait(CustomAnimation::noAnimation ? MESSAGE_SECONDS_INSTANT : MESSAGE_SECONDS);
    ChipAnimator* chips = animator.get();
    // Tested after the wait, because a newer message may have arrived meanwhile. If a bet's
    // message made the count 4 and "FOLD" then made it 5, the bet's routine still holds 4 and
    // stops here.
    if (!chips || messagesShown_ != shown) co_return;
    seat_steps::fade(*chips, actionText ? actionText->element() : nullptr, 0, FADE_SECONDS, true);
    seat_steps::fade(*chips, blackCircle.get(), 0, FADE_SECONDS, true);
}

} // namespace marrowby
