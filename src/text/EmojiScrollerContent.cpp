/*
 * Fills the scroller's columns with emoji and handles taps on them. The scroller asks for the
 * number and width of cells, then has each cell created or refilled; both paths end in fill, which
 * places one label, picks the entry's key for the chosen skin tone, turns it into a glyph and
 * replaces the click action. A tap goes through EmojiClicked to the keyboard and then to the
 * recent list. What is shown depends on the active category, the static tone and the recent list,
 * all read afresh at every fill.
 */
#include "text/EmojiScrollerContent.h"

#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "text/EmojiKeyboard.h"
#include "text/Emojify.h"
#include "text/Keyboard.h"

#include <cmath>
#include <sstream>

namespace marrowby {

namespace {

const std::vector<std::string> NONE;

std::vector<std::string> splitKeys(const std::string& entry) {
    std::vector<std::string> keys;
    std::istringstream in(entry);
    for (std::string k; in >> k;) keys.push_back(k);
    return keys;
}

// Replaces the label's click action: a reused label must not also type what it showed before.
void setClick(Element* e, std::function<void()> action) {
    EventTrigger* trigger = e->findComponent<EventTrigger>();
    if (!trigger) trigger = e->addComponent<EventTrigger>();
    if (!trigger) return;
    // Only the click entries go; handlers for other pointer events on the same trigger stay.
    std::erase_if(trigger->entries,
                  [](const EventTrigger::Entry& en) { return en.kind == PointerEventKind::Click; });
    trigger->add(PointerEventKind::Click,
                 [action = std::move(action)](const PointerEvent&) { action(); });
}

} // namespace

const std::vector<std::string>& EmojiScrollerContent::EmojisToShow() const {
    if (activeCategoryNum == -1) return EmojiKeyboard::RecentEmojis();
    if (const EmojiKeyboard* panel = emojiKeyboard.get())
        return panel->EmojisForCat(activeCategoryNum);
    return NONE;
}

void EmojiScrollerContent::SetActiveCategoryNum(int categoryNum) {
    // This only stores the number; labels already filled keep their old emoji until the scroller
    // has their cells filled again.
    activeCategoryNum = categoryNum;
}

int EmojiScrollerContent::ReturnNumberOfCells() {
    const int n = static_cast<int>(EmojisToShow().size());
    // Rounds up so that a partly filled last column counts: 7 entries give (7 + 2) / 3 = 3 cells,
    // and none give 0.
    return (n + numInColumn - 1) / numInColumn;
}

float EmojiScrollerContent::ReturnSizeForCell(int) {
    // The viewport's width: the content's own width is the sum of the cells'.
    return element()->rect().width / numInRow;
}

bool EmojiScrollerContent::HasDivider() {
    return false;
}

void EmojiScrollerContent::CreateContent(Element* cell, int cellNum) {
    if (EmojisToShow().empty()) return;
    Label* source = keyTemplate.get();
    if (!source) {
        Log::line("EMOJI GRID HAS NO LABEL TEMPLATE");
        return;
    }
    // The map entry is made only after the template check, so a cell that failed there is still
    // unknown and UpdateContent tries to create it again.
    auto& labels = emojisInCell[cell];
    for (int n = 0; n < numInColumn; ++n) {
        // Labels are made even for slots past the end of the list, because the cell may later be
        // refilled from a longer one.
        Element* copy = Element::instantiate(*source->element(), cell);
        Label* label = copy ? copy->findComponent<Label>() : nullptr;
        if (!label) continue;
        labels[static_cast<size_t>(n)] = label;
        fill(label, n, cellNum * numInColumn + n, true);
    }
}

void EmojiScrollerContent::UpdateContent(Element* cell, int cellNum) {
    if (EmojisToShow().empty()) return;
    auto it = emojisInCell.find(cell);
    if (it == emojisInCell.end()) {
        // A cell made while the list was empty has no labels yet.
        CreateContent(cell, cellNum);
        return;
    }
    for (int n = 0; n < numInColumn; ++n)
        if (Label* label = it->second[static_cast<size_t>(n)].get())
            fill(label, n, cellNum * numInColumn + n, false);
}

void EmojiScrollerContent::fill(Label* label, int n, int index, bool created) {
    Element* e = label->element();
    const float size = EmojiKeyboard::emojiSize;
    const float h = e->parent() ? e->parent()->rect().height : 0;
    e->setAnchors({0.5f, 0}, {0.5f, 0});
    e->setPivot({0.5f, 0.5f});
    e->setSizeDelta({1.2f * size, 1.6f * size});
    // Rows count down from the top, each centre slightly below the middle of its third: in a cell
    // 240 high the centres are at 196, 116 and 36.
    e->setAnchoredPosition({0, h - (static_cast<float>(n) + 0.55f) * h / numInColumn});
    label->fontSize = static_cast<float>(static_cast<int>(size));

    const std::vector<std::string>& entries = EmojisToShow();
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        e->setActive(false);
        return;
    }
    const std::vector<std::string> keys = splitKeys(entries[static_cast<size_t>(index)]);
    if (keys.empty()) {
        e->setActive(false);
        return;
    }
    const int tone = EmojiKeyboard::selectedTone;
    std::string key = keys.front();
    // An entry's keys are ordered by tone, so tone 3 of a six-key entry takes keys[3]. An entry
    // with too few keys, or a tone of -1, falls back to the first key. Recent entries hold a
    // single glyph value and so ignore the current tone.
    if (tone >= 0 && static_cast<int>(keys.size()) > tone) key = keys[static_cast<size_t>(tone)];
    if (created)
        Log::line("SELECTED TONE: " + std::to_string(tone) + " " + std::to_string(keys.size()));

    const std::string emojiString = "\\u" + Emojify::ReturnFalseUnicodeHex(key);
    std::u16string unicodeString;
    try {
        unicodeString = StringUtils::DecodeUTF8(emojiString);
    } catch (const std::invalid_argument&) {
        // A damaged entry (a recent list from elsewhere) shows nothing rather than stopping.
        Log::line("EMOJI KEY NAMES NO CHARACTER: " + key);
    }
    label->text = unicodeString;
    e->setActive(true);
    Ref<EmojiScrollerContent> self = this;
    Ref<Element> target = e;
    // The strings are captured by value, so a tap types what the label showed when it was filled,
    // even if the tone or the recent list has changed since.
    setClick(e, [self, emojiString, unicodeString, target] {
        if (EmojiScrollerContent* grid = self.get())
            grid->EmojiClicked(emojiString, unicodeString, target.get());
    });
}

void EmojiScrollerContent::EmojiClicked(const std::string& emojiString,
                                        const std::u16string& unicodeString, Element* o) {
    Log::line("EMOJI: " + emojiString + "\t" + toUtf8(unicodeString));
    // A label whose key could not be decoded is blank but still takes taps; stopping here keeps it
    // from being typed or remembered.
    if (unicodeString.empty()) return;
    EmojiKeyboard* panel = emojiKeyboard.get();
    if (Keyboard* keyboard = panel ? panel->keyboard.get() : nullptr)
        keyboard->AddStringFromMobileKeyboard(unicodeString);
    EmojiKeyboard::RememberClickedEmoji(emojiString);
    if (o) Keyboard::CreateKeyHighlight(o, o->position());
}

} // namespace marrowby
