/*
 * Fills the rows of a recycling list of hands. CreateContent builds a cell's labels, card pictures
 * and tap listener once, then hands over to UpdateContent, which finds those children by name and
 * refills them from the hands vector. The two therefore have to agree on the child names, and the
 * cell's own name has to be its current row number, since a tap looks the hand up by it.
 */
#include "app/HistoryList.h"

#include "app/Scenes.h"
#include "app/SessionFigures.h"
#include "engine/Deck.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace marrowby {

namespace {

constexpr Color WON{0.55f, 0.95f, 0.55f};
constexpr Color LOST{1.0f, 0.55f, 0.50f};
constexpr Color DIM{1, 1, 1, 0.7f};
constexpr Vec2 CARD{40, 56};

Label* rowLabel(Element* cell, const char* name, Vec2 at, Vec2 size, float fontSize, HAlign align) {
    Element* e = AddText(cell, name, "", at, size, fontSize);
    auto* l = e->findComponent<Label>();
    l->hAlign = align;
    return l;
}

// A card number of zero or less has no face to show and gets the card back.
std::string cardPicture(int card) {
    return card > 0 ? Deck::fullCardName(card) : "back_small";
}

} // namespace

std::string HistoryList::When(int64_t millis) {
    static constexpr std::array<const char*, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const LocalDate d = Clock::ToDate(millis);
    char text[32];
    // The clamp keeps the index inside MONTHS whatever the date holds: month 1 reads entry 0, and
    // a month of 0 would read it too.
    std::snprintf(text, sizeof text, "%d %s %02d:%02d", d.day,
                  MONTHS[static_cast<size_t>(std::clamp(d.month, 1, 12) - 1)], d.hour, d.minute);
    return text;
}

std::string HistoryList::Where(const HandSummary& hand) {
    return hand.table + "  " + std::to_string(hand.smallBlind) + "/" +
           std::to_string(hand.bigBlind);
}

void HistoryList::CreateContent(Element* cell, int cellNum) {
    cell->addComponent<Image>();
    rowLabel(cell, "When", {-155, 14}, {270, 30}, 22, HAlign::Left);
    rowLabel(cell, "Where", {-155, -16}, {270, 28}, 19, HAlign::Left)->color = DIM;
    for (int c = 0; c < 2; ++c) {
        // Cards 40 wide stand 44 apart, which leaves a gap of 4 between them.
        Element* card = AddPicture(cell, "Card " + std::to_string(c), "back_small",
                                   {40 + 44 * static_cast<float>(c), 0}, CARD, true);
        // The pictures take no pointer hits, so a tap on a card still counts for the row beneath
        // it.
        card->findComponent<Image>()->raycastTarget = false;
    }
    rowLabel(cell, "Result", {200, 0}, {170, 40}, 28, HAlign::Right);

    // The cell is recycled for other hands: the tap reads which hand it shows now.
    Ref<Element> held = cell;
    // The listener keeps Ref handles and checks both before use, because it is stored on the cell
    // and may outlast the list.
    Ref<HistoryList> self = this;
    Util::AddEventTriggerListener(cell, PointerEventKind::Click, [held, self] {
        Element* c = held.get();
        HistoryList* list = self.get();
        if (!c || !list || !list->onOpen) return;
        // The fallback of -1 fails the range check below, so a cell whose name is no number opens
        // nothing; neither does a row past the end of hands.
        const int n = StringUtils::toInt(c->name(), -1);
        if (n >= 0 && n < static_cast<int>(list->hands.size()))
            list->onOpen(list->hands[static_cast<size_t>(n)].id);
    });
    // A new cell is filled by the same code as a recycled one, so both look alike.
    UpdateContent(cell, cellNum);
}

void HistoryList::UpdateContent(Element* cell, int cellNum) {
    // A number outside the list leaves the cell as it was.
    if (cellNum < 0 || cellNum >= static_cast<int>(hands.size())) return;
    const HandSummary& hand = hands[static_cast<size_t>(cellNum)];
    if (auto* band = cell->findComponent<Image>())
        band->color = cellNum % 2 ? Color{1, 1, 1, 0.06f} : Color{1, 1, 1, 0.12f};
    auto text = [cell](const char* name) -> Label* {
        Element* e = cell->findChild(name);
        return e ? e->findComponent<Label>() : nullptr;
    };
    if (Label* l = text("When")) l->text = toUtf16(When(hand.startedMillis));
    if (Label* l = text("Where")) l->text = toUtf16(Where(hand));
    if (Label* l = text("Result")) {
        l->text = toUtf16(SessionFigures::Result(hand.heroNet));
        // A hand that came out even is white, neither won nor lost.
        l->color = hand.heroNet > 0 ? WON : hand.heroNet < 0 ? LOST : Color::white();
    }
    // Only the sprite changes, so a refilled row keeps its picture elements.
    for (size_t c = 0; c < 2; ++c)
        if (Element* e = cell->findChild("Card " + std::to_string(c)))
            if (auto* image = e->findComponent<Image>())
                image->sprite = Pictures::Get(cardPicture(hand.heroCards[c]));
}

} // namespace marrowby
