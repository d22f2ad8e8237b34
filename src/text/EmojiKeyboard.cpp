/*
 * Builds the emoji panel and runs its category buttons, its tone menu and the list of recently
 * used emojis. start reads the catalog, creates the buttons and then the menu, which takes its
 * place from one of those buttons, and leaves the panel inactive. A click goes through CatClicked
 * to the scroller grid. The tone menu is open between press and release of one button, and
 * selectedTone carries the choice from entering a tone to the moment HideToneMenu saves it. The
 * recent list is loaded on first use and saved whenever an emoji is remembered.
 */
#include "text/EmojiKeyboard.h"

#include "components/SlidableDown.h"
#include "foundation/Message.h"
#include "foundation/PersistentList.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "text/EmojiScrollerContent.h"
#include "text/Keyboard.h"

#include <algorithm>

namespace marrowby {

float EmojiKeyboard::emojiSize = 52;
int EmojiKeyboard::selectedTone = -1;
std::vector<std::string> EmojiKeyboard::recentEmojiCache;
bool EmojiKeyboard::recentEmojiLoaded = false;

namespace {

const bool registered = Statics::add([] {
    EmojiKeyboard::emojiSize = 52;
    EmojiKeyboard::selectedTone = -1;
    EmojiKeyboard::recentEmojiCache.clear();
    EmojiKeyboard::recentEmojiLoaded = false;
});

// The button whose press opens the tone menu: the people category.
constexpr int TONE_BUTTON = 2;

void loadRecent() {
    // The flag, not the list's size, tells whether loading was done, so an empty stored list is
    // not read again.
    if (EmojiKeyboard::recentEmojiLoaded) return;
    EmojiKeyboard::recentEmojiCache = PersistentList::ReturnList(EmojiKeyboard::RECENT_LIST);
    EmojiKeyboard::recentEmojiLoaded = true;
}

} // namespace

void EmojiKeyboard::start() {
    (void)registered;
    emojiScrollerContent = element()->findComponentInChildren<EmojiScrollerContent>(true);
    if (auto bytes = Util::LoadResourceBytes("emoji_catalog"))
        ReadCatalog(std::move(*bytes));
    else
        Log::line("EMOJI CATALOG MISSING");
    buildCategoryButtons();
    buildToneMenu();
    // The panel takes the presses on it, so the keys hidden under it never see them.
    auto* trigger = element()->findComponent<EventTrigger>();
    if (!trigger) trigger = element()->addComponent<EventTrigger>();
    if (trigger) {
        trigger->add(PointerEventKind::Down, [](const PointerEvent&) {});
        trigger->add(PointerEventKind::Up, [](const PointerEvent&) {});
    }
    // Button 1 shows catalog category 0, see CatClicked. This has to come after the buttons and
    // the catalog, so that there is something to highlight and to show.
    CatClicked(1);
    element()->setActive(false);
}

// Each record starts with a count byte: 0 announces a category name, and n means n strings that
// form one entry, joined by spaces. The records 0 "A", 1 "x", 2 "y" "z" give category 0 named A
// with the entries "x" and "y z". A MessageError makes the result false, but the entries completed
// before it are kept.
bool EmojiKeyboard::ReadCatalog(std::vector<uint8_t> bytes) {
    Message m(std::move(bytes));
    int category = -1;
    int entries = 0;
    try {
        while (m.index < m.maxIndex) {
            const int n = m.readByte();
            if (n == 0) {
                const std::string name = m.readString();
                catNames[++category] = name;
                // Indexing creates the empty list, so a category without entries is present too.
                emojis[category];
                continue;
            }
            std::string entry;
            for (int k = 0; k < n; ++k) {
                if (k > 0) entry += ' ';
                entry += m.readString();
            }
            // Entries before the first category belong nowhere.
            if (category >= 0) {
                emojis[category].push_back(std::move(entry));
                ++entries;
            }
        }
    } catch (const MessageError& e) {
        Log::line("EMOJI CATALOG CUT SHORT AFTER " + std::to_string(entries) +
                  " ENTRIES: " + e.what());
        return false;
    }
    return true;
}

const std::vector<std::string>& EmojiKeyboard::EmojisForCat(int categoryNum) const {
    static const std::vector<std::string> none;
    auto it = emojis.find(categoryNum);
    return it == emojis.end() ? none : it->second;
}

// Both anchors sit in the panel's lower left corner and the pivot in the middle, so x and y give
// the distance of the element's centre from that corner.
void EmojiKeyboard::placeOnPanel(Element* e, float x, float y, float w, float h) const {
    e->setAnchors({0, 0}, {0, 0});
    e->setPivot({0.5f, 0.5f});
    e->setSizeDelta({w, h});
    e->setAnchoredPosition({x, y});
}

void EmojiKeyboard::buildCategoryButtons() {
    const float w = element()->rect().width;
    const int n = static_cast<int>(emojiCatImages.size());
    // The spare 3.5 button widths are split between both sides. With w = 500 and 9 buttons b is
    // 40, the row starts at (500 - 360) / 2 = 70 and the centres run from 90 to 410.
    const float b = w / (static_cast<float>(n) + 3.5f);
    emojiCatImageButtons.clear();
    // Just over the bar they stand on, when there is one, and under the grid and the tone menu.
    const Element* bar = element()->findChild("CategoryBar");
    const int first = bar ? bar->siblingIndex() + 1 : element()->childCount();
    for (int i = 0; i < n; ++i) {
        Element* button = Element::create(std::to_string(i), element());
        button->setSiblingIndex(first + i);
        placeOnPanel(button,
                     b * (static_cast<float>(i) + 0.5f) + (w - b * static_cast<float>(n)) / 2, 32,
                     0.85f * emojiSize, 1.1f * emojiSize);
        Image* image = button->addComponent<Image>([&](Image& im) {
            im.sprite = emojiCatImages[static_cast<size_t>(i)];
            im.preserveAspect = true;
        });
        emojiCatImageButtons.push_back(image);
        Ref<EmojiKeyboard> self = this;
        Util::AddEventTriggerListener(
            button, PointerEventKind::Click,
            [self](int c) {
                if (EmojiKeyboard* panel = self.get()) panel->CatClicked(c);
            },
            i);
        if (i == TONE_BUTTON) {
            Util::AddEventTriggerListener(button, PointerEventKind::Down, [self] {
                if (EmojiKeyboard* panel = self.get()) panel->ShowToneMenu();
            });
            Util::AddEventTriggerListener(button, PointerEventKind::Up, [self] {
                if (EmojiKeyboard* panel = self.get()) panel->HideToneMenu();
            });
        }
    }
}

void EmojiKeyboard::buildToneMenu() {
    if (static_cast<int>(emojiCatImageButtons.size()) <= TONE_BUTTON) return;
    const Element* anchor = emojiCatImageButtons[TONE_BUTTON]->element();
    const float x = anchor->anchoredPosition().x;
    // The backdrop first, so the tones are drawn over it.
    if (Element* backdrop = skinToneBackground.get()) {
        backdrop->setParent(element(), false);
        backdrop->setAsLastSibling();
        placeOnPanel(backdrop, x, 0.55f * emojiSize + 30, 1.1f * emojiSize, 6.75f * emojiSize);
        // placeOnPanel centres the pivot; moving it to the lower edge and setting the position
        // again makes the backdrop rise from that point instead of spreading around it.
        backdrop->setPivot({0.5f, 0});
        backdrop->setAnchoredPosition({x, 0.55f * emojiSize + 30});
        backdrop->setActive(false);
    }
    toneImageButtons.clear();
    for (int t = 0; t < static_cast<int>(skinToneImages.size()); ++t) {
        Element* tone = Element::create("tone " + std::to_string(t), element());
        // At emojiSize 52 the tones stand 57.2 apart, the first centred at 1.1 * 57.2 + 30 =
        // 92.92.
        placeOnPanel(tone, x, (static_cast<float>(t) + 1.1f) * 1.1f * emojiSize + 30, emojiSize,
                     emojiSize);
        Image* image = tone->addComponent<Image>([&](Image& im) {
            im.sprite = skinToneImages[static_cast<size_t>(t)];
            im.preserveAspect = true;
        });
        toneImageButtons.push_back(image);
        Ref<EmojiKeyboard> self = this;
        Util::AddEventTriggerListener(
            tone, PointerEventKind::Enter,
            [self](int n) {
                if (EmojiKeyboard* panel = self.get()) panel->ToneEntered(n);
            },
            t);
        Util::AddEventTriggerListener(
            tone, PointerEventKind::Exit,
            [self](int n) {
                if (EmojiKeyboard* panel = self.get()) panel->ToneExited(n);
            },
            t);
        tone->setActive(false);
    }
    if (Element* marker = skinToneSelection.get()) {
        marker->setParent(element(), false);
        marker->setAsLastSibling();
        marker->setActive(false);
    }
}

// categoryNum is the button's index, one higher than the number the grid takes, so button 0 hands
// -1 to the grid.
void EmojiKeyboard::CatClicked(int categoryNum) {
    for (size_t i = 0; i < emojiCatImageButtons.size(); ++i)
        if (Image* button = emojiCatImageButtons[i].get())
            Util::SetAlpha(button->element(), static_cast<int>(i) == categoryNum ? 1.0f : 0.5f);
    if (EmojiScrollerContent* grid = emojiScrollerContent.get()) {
        grid->SetActiveCategoryNum(categoryNum - 1);
        grid->UpdateScrollerContent();
    }
}

void EmojiKeyboard::ShowToneMenu() {
    if (SlidableDown* slide = slidableDown.get()) {
        // The old setting has to be read before it is overwritten, since HideToneMenu puts it
        // back.
        slideWasDisabled_ = slide->disabled;
        slide->disabled = true;
    }
    // Starting from the saved tone means that a press released without touching the menu stores
    // the same value again. Entering a tone and leaving it stores -1, no tone.
    selectedTone = Engine::current().prefs().GetInt(TONE_PREF, -1);
    for (auto& tone : toneImageButtons)
        if (Image* image = tone.get()) image->element()->setActive(true);
    if (Element* backdrop = skinToneBackground.get()) backdrop->setActive(true);
}

void EmojiKeyboard::ToneEntered(int n) {
    if (n < 0 || n >= static_cast<int>(toneImageButtons.size())) return;
    Image* tone = toneImageButtons[static_cast<size_t>(n)].get();
    if (Element* marker = skinToneSelection.get(); marker && tone) {
        const Element* t = tone->element();
        marker->setAnchors(t->anchorMin(), t->anchorMax());
        marker->setPivot(t->pivot());
        marker->setSizeDelta(t->sizeDelta());
        marker->setAnchoredPosition(t->anchoredPosition());
        marker->setLocalScale(t->localScale() * 1.1f);
        marker->setActive(true);
    }
    // The choice is made before CatClicked has the grid updated, so the update already runs with
    // the new tone in place.
    selectedTone = n;
    CatClicked(TONE_BUTTON);
}

void EmojiKeyboard::ToneExited(int) {
    if (Element* marker = skinToneSelection.get()) marker->setActive(false);
    selectedTone = -1;
}

void EmojiKeyboard::HideToneMenu() {
    // Back to what the text box asked for when the menu opened (a box whose keyboard does not
    // collapse keeps it still).
    if (SlidableDown* slide = slidableDown.get()) slide->disabled = slideWasDisabled_;
    for (auto& tone : toneImageButtons)
        if (Image* image = tone.get()) image->element()->setActive(false);
    if (Element* backdrop = skinToneBackground.get()) backdrop->setActive(false);
    if (Element* marker = skinToneSelection.get()) marker->setActive(false);
    Prefs& prefs = Engine::current().prefs();
    prefs.SetInt(TONE_PREF, selectedTone);
    prefs.Save();
}

void EmojiKeyboard::CloseEmojiKeyboard() {
    element()->setActive(false);
    if (Keyboard* k = keyboard.get()) Util::SetAlpha(k->element(), 1);
}

void EmojiKeyboard::RememberClickedEmoji(std::string_view emoji) {
    // Without loading first, the save below would replace the stored list with this one emoji.
    loadRecent();
    std::string value(emoji.starts_with("\\u") ? emoji.substr(2) : emoji);
    Log::line("REMEMBER CLICKED EMOJI: " + value);
    // Erasing before inserting keeps the clicked emoji from appearing twice and puts the newest
    // first: a, b, c with c clicked becomes c, a, b. Beyond MAX_RECENT the oldest drop off.
    std::erase(recentEmojiCache, value);
    recentEmojiCache.insert(recentEmojiCache.begin(), value);
    if (recentEmojiCache.size() > MAX_RECENT) recentEmojiCache.resize(MAX_RECENT);
    PersistentList::SaveList(RECENT_LIST, recentEmojiCache);
}

// The reference is to the shared cache itself, so its contents change with the next
// RememberClickedEmoji.
const std::vector<std::string>& EmojiKeyboard::RecentEmojis() {
    loadRecent();
    return recentEmojiCache;
}

} // namespace marrowby
