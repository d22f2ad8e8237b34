/*
 * Shows one recorded hand as a table that can be stepped through forwards and backwards. Build
 * lays out the whole overlay once, hidden, and leaves handles to its parts in the ReplayTable
 * component. Show wraps a hand in a HandReplay and starts at step 0, Next and Previous move the
 * index within the replay, and Close hides the overlay and drops the replay. After each move
 * Refresh sets what is visible from the current step alone, so stepping back needs no undo.
 */
#include "app/ReplayTable.h"

#include "app/Scenes.h"
#include "engine/Deck.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {

constexpr Color GOLD{1.0f, 0.84f, 0.35f};
constexpr Color DIM{1, 1, 1, 0.75f};
constexpr Color WON{0.55f, 0.95f, 0.55f};
constexpr Color PLATE{0, 0, 0, 0.6f};
constexpr Color ACTING{0.80f, 0.58f, 0.14f, 0.9f};
// A folded seat fades back.
constexpr float FOLDED_ALPHA = 0.4f;

// Places on the panel (reference units from its centre): the hero at the bottom, the opponents
// from the lower left round the top to the lower right, as at the table.
constexpr std::array<Vec2, ReplayStep::SEATS> SEAT_PLACES{{
    {0, -235},
    {-180, -100},
    {-180, 175},
    {0, 258},
    {180, 175},
    {180, -100},
}};
// Each seat's chips in front of it, between the seat and the board.
constexpr std::array<Vec2, ReplayStep::SEATS> BET_PLACES{{
    {0, -140},
    {-125, -16},
    {-105, 85},
    {0, 170},
    {105, 85},
    {125, -16},
}};
// The panel is the game's table picture: the caption in the room above it, the controls in
// the room below.
constexpr Vec2 PANEL_PLACE{0, -60}, PANEL_SIZE{620, 840};
// Each seat: its name, its two cards, its stack, and the hand it shows at the showdown.
constexpr Vec2 SEAT_SIZE{130, 130};
constexpr Vec2 SEAT_CARD{34, 48};
constexpr Vec2 BOARD_CARD{48, 67};
constexpr float BOARD_Y = 30, BOARD_PITCH = 55;
constexpr Vec2 POT_PLACE{0, -45};
constexpr float CHIP = 26;
constexpr float BUTTONS_Y = -382;

Label* text(Element* parent, const std::string& name, Vec2 at, Vec2 size, float fontSize,
            Color color = Color::white(), HAlign align = HAlign::Center) {
    auto* l = AddText(parent, name, "", at, size, fontSize)->findComponent<Label>();
    l->color = color;
    l->hAlign = align;
    return l;
}

// Turns off raycasting so that cards, chips and the dealer button take no taps.
Image* picture(Element* parent, const std::string& name, const char* sprite, Vec2 at, Vec2 size) {
    auto* i = AddPicture(parent, name, sprite, at, size, true)->findComponent<Image>();
    i->raycastTarget = false;
    return i;
}

// A chip with its amount to the right of it.
Element* chips(Element* parent, const std::string& name, Vec2 at, Ref<Image>& chip,
               Ref<Label>& amount) {
    // The returned group is what gets shown or hidden; the chip and the label go back through the
    // two references so that Refresh can update them.
    Element* e = AddPlaced(parent, name, at, {120, 30});
    chip = picture(e, "Chip", "chip1b", {-30, 0}, {CHIP, CHIP});
    // The label's centre is at -30 + 13 + 40 = 23 and it is 76 wide, so its text starts at -15,
    // two units right of the chip's edge at -17.
    amount =
        text(e, "Amount", {-30 + CHIP / 2 + 40, 0}, {76, 30}, 18, Color::white(), HAlign::Left);
    return e;
}

std::string dollars(int chips) {
    return "$" + StringUtils::NumericAbbreviation(chips);
}

void setText(const Ref<Label>& label, const std::string& s) {
    if (Label* l = label.get()) l->text = toUtf16(s);
}

// Uses AddPicture directly, because the picture helper would switch off the raycasting that a
// click needs. The name doubles as the visible label.
Element* button(Element* parent, const char* name, float x) {
    Element* b = AddPicture(parent, name, "dialog_button", {x, BUTTONS_Y}, {170, 62});
    AddCentredLabel(AddFill(b, "Label"), name, 26);
    return b;
}

} // namespace

// Picks the largest chip that does not exceed the amount: 730 gives chip500b, 25 gives chip25b.
// This relies on VALUES running from high to low. Zero or less matches nothing and falls back to
// chip1b.
std::string ReplayTable::ChipPicture(int amount) {
    static constexpr int VALUES[] = {5000, 1000, 500, 100, 50, 25, 10, 5, 1};
    for (int v : VALUES)
        if (amount >= v) return "chip" + std::to_string(v) + "b";
    return "chip1b";
}

ReplayTable* ReplayTable::Build(Element* body) {
    Element* root = AddFill(body, "Replay");
    // Dims the list behind and takes the taps meant for it.
    Element* cover = AddPlaced(root, "Backdrop", {0, 0}, {2000, 2000});
    cover->addComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.6f}; });
    Element* panel = AddPicture(root, "ReplayPanel", "table", PANEL_PLACE, PANEL_SIZE);

    auto* r = root->addComponent<ReplayTable>();
    r->caption = text(panel, "Caption", {0, 398}, {600, 40}, 21, GOLD);
    r->counter = text(panel, "Counter", {0, 367}, {300, 20}, 15, DIM);

    // Subtracting 2 centres the row: the cards stand at -110, -55, 0, 55 and 110, with 7 units
    // between neighbours.
    for (int i = 0; i < 5; ++i)
        r->board[static_cast<size_t>(i)] =
            picture(panel, "Board " + std::to_string(i), "back",
                    {BOARD_PITCH * static_cast<float>(i - 2), BOARD_Y}, BOARD_CARD);
    r->pot = chips(panel, "Pot", POT_PLACE, r->potChip, r->potText);

    for (size_t s = 0; s < SEAT_PLACES.size(); ++s) {
        Seat& seat = r->seats[s];
        const Vec2 at = SEAT_PLACES[s];
        Element* e = AddPlaced(panel, "Seat " + std::to_string(s), at, SEAT_SIZE);
        // Refresh looks this up to fade a folded seat. The bet and the dealer button hang on the
        // panel instead, so neither the fade nor hiding the seat reaches them.
        e->addComponent<GroupAlpha>();
        seat.root = e;
        seat.plate = e->addComponent<Image>([](Image& i) {
            i.color = PLATE;
            i.raycastTarget = false;
        });
        seat.name = text(e, "Name", {0, 50}, {SEAT_SIZE.x - 8, 24}, 17);
        for (size_t c = 0; c < 2; ++c)
            seat.cards[c] = picture(e, "Card " + std::to_string(c), "back_small",
                                    {c == 0 ? -19.0f : 19.0f, 14}, SEAT_CARD);
        seat.stack = text(e, "Stack", {0, -24}, {SEAT_SIZE.x - 8, 24}, 19, GOLD);
        // Two short lines hold the longest names ("Full House, Kings full of Nines").
        seat.handName = text(e, "HandName", {0, -50}, {SEAT_SIZE.x - 6, 30}, 12, WON);
        seat.bet =
            chips(panel, "Bet " + std::to_string(s), BET_PLACES[s], seat.betChip, seat.betText);
        // The button stands just outside the seat, on the board's side.
        const float dx = at.x > 0 ? -82.0f : 82.0f;
        // Seat 1 at (-180, -100) gets its button at (-98, -58). The two seats on the centre line
        // have it on their right, raised by 20 instead of 42.
        seat.dealer = picture(panel, "Dealer " + std::to_string(s), "dealer_button",
                              at + Vec2{dx, at.x == 0 ? 20.0f : 42.0f}, {28, 28})
                          ->element();
    }

    r->previousButton = button(panel, "Previous", -200);
    r->nextButton = button(panel, "Next", 0);
    r->closeButton = button(panel, "Close", 200);
    Ref<ReplayTable> held = r;
    auto on = [held](Element* b, void (ReplayTable::*action)()) {
        // The handler keeps its own copies of the handle and the action, since it runs long after
        // Build has returned, and does nothing once the component is gone.
        Util::AddEventTriggerListener(b, PointerEventKind::Click, [held, action] {
            if (ReplayTable* t = held.get()) (t->*action)();
        });
    };
    on(r->previousButton.get(), &ReplayTable::Previous);
    on(r->nextButton.get(), &ReplayTable::Next);
    on(r->closeButton.get(), &ReplayTable::Close);
    root->setActive(false);
    return r;
}

bool ReplayTable::showing() const {
    return replay_ && element()->activeSelf();
}

// Replaces any hand already open. The index must go back to 0 before Refresh, as the old one could
// lie past the end of a shorter replay. Refresh reads step 0 at once, so the replay needs at least
// one step.
void ReplayTable::Show(const HandRecord& hand) {
    replay_ = std::make_unique<HandReplay>(hand);
    index_ = 0;
    element()->setActive(true);
    Refresh();
}

void ReplayTable::Next() {
    // With 12 steps the last index is 11, and 11 + 1 >= 12 stops there.
    if (!replay_ || index_ + 1 >= replay_->size()) return;
    ++index_;
    Refresh();
}

void ReplayTable::Previous() {
    if (!replay_ || index_ == 0) return;
    --index_;
    Refresh();
}

// With the replay gone, Next, Previous and Refresh return at their first test until Show is called
// again.
void ReplayTable::Close() {
    element()->setActive(false);
    replay_.reset();
    index_ = 0;
}

void ReplayTable::Refresh() {
    if (!replay_) return;
    const HandRecord& hand = replay_->hand();
    const ReplayStep& step = replay_->step(index_);
    setText(caption, step.caption);
    setText(counter,
            "Step " + std::to_string(index_ + 1) + " of " + std::to_string(replay_->size()));

    for (size_t i = 0; i < board.size(); ++i) {
        Image* card = board[i].get();
        if (!card) continue;
        // The second bound keeps the index inside the recorded board: a hand that ended on the
        // flop has three cards, so places 3 and 4 stay hidden.
        const bool dealt = static_cast<int>(i) < step.boardCards && i < hand.board.size();
        card->element()->setActive(dealt);
        if (dealt) card->sprite = Pictures::Get(Deck::fullCardName(hand.board[i]));
    }
    if (Element* p = pot.get()) p->setActive(step.pot > 0);
    setText(potText, dollars(step.pot));
    if (Image* chip = potChip.get()) chip->sprite = Pictures::Get(ChipPicture(step.pot));

    for (size_t s = 0; s < seats.size(); ++s) {
        Seat& seat = seats[s];
        Element* root = seat.root.get();
        if (!root) continue;
        const bool present = step.present[s];
        root->setActive(present);
        // Set before the test for an absent seat below, so the button is also cleared there. A
        // negative dealer number turns huge in the cast and matches no seat.
        if (Element* d = seat.dealer.get())
            d->setActive(present && static_cast<size_t>(hand.dealer) == s);
        Element* bet = seat.bet.get();
        if (!present) {
            // Hiding the seat does not hide its bet, which would otherwise stay from an earlier
            // step.
            if (bet) bet->setActive(false);
            continue;
        }
        const int number = static_cast<int>(s);
        // Can be null, so each use below checks it first.
        const HandSeat* record = hand.findSeat(number);
        setText(seat.name, replay_->seatName(number));
        setText(seat.stack, dollars(step.stacks[s]));
        if (auto* alpha = root->findComponent<GroupAlpha>())
            alpha->setAlpha(step.folded[s] ? FOLDED_ALPHA : 1.0f);
        if (Image* plate = seat.plate.get()) plate->color = step.seat == number ? ACTING : PLATE;
        for (size_t c = 0; c < 2; ++c) {
            Image* card = seat.cards[c].get();
            if (!card) continue;
            int value = record ? record->cards[c] : 0;
            // Zero means the card is not known from the seat's record; for seat 0 the hand's own
            // heroCards fill the gap, card by card. A known card still shows its back until the
            // step turns the seat face up.
            if (number == 0 && value == 0) value = hand.heroCards[c];
            card->sprite = Pictures::Get(step.faceUp[s] && value > 0 ? Deck::fullCardName(value)
                                                                     : "back_small");
        }
        const bool named = step.showdown && record && record->shown && !record->handName.empty();
        if (Label* l = seat.handName.get()) {
            l->element()->setActive(named);
            if (named) l->text = toUtf16(record->handName);
        }
        // Winnings take the place of the bet: won 450 with a bet of 100 shows 450 with a plus sign
        // in green, while won 0 shows the 100 in white. With both at zero the group is hidden.
        const int amount = step.won[s] > 0 ? step.won[s] : step.bets[s];
        if (bet) bet->setActive(amount > 0);
        if (Image* chip = seat.betChip.get()) chip->sprite = Pictures::Get(ChipPicture(amount));
        if (Label* l = seat.betText.get()) {
            l->text = toUtf16((step.won[s] > 0 ? "+" : "") + dollars(amount));
            l->color = step.won[s] > 0 ? WON : Color::white();
        }
    }
    // The dimming is only a cue: at either end the button still takes clicks, and Previous or Next
    // ignores them.
    if (Element* b = previousButton.get()) Util::SetAlpha(b, index_ > 0 ? 1.0f : 0.4f);
    if (Element* b = nextButton.get())
        Util::SetAlpha(b, index_ + 1 < replay_->size() ? 1.0f : 0.4f);
}

} // namespace marrowby
