/*
 * Assembles the emoji panel under the keyboard's parent: backdrop, category bar, grid, close
 * button, hidden tone-menu pieces, then the components that drive them. Components get their
 * fields in a lambda as they are added; the grid's provider is made before the scroller and the
 * panel component it points to, so those two links are filled in afterwards. Sizes and places are
 * read from the keyboard's element once, during Build. The keyboard's link and the close handler
 * come last, when the panel component is known to exist.
 */
#include "text/EmojiKeyboardBuilder.h"

#include "components/SlidableDown.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "text/EmojiKeyboard.h"
#include "text/EmojiScrollerContent.h"
#include "text/Keyboard.h"
#include "ui/CustomScroller.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {

// The keyboard's own backdrop colour, opaque: the keys stay in place under the panel.
constexpr Color BACKDROP{0.14f, 0.16f, 0.19f};
constexpr Color BAR{0.10f, 0.11f, 0.13f};
// Recently used, then the nine catalogue categories.
constexpr int CATEGORY_ICONS = 10;
constexpr int TONE_ICONS = 6;

// Both anchors sit at the parent's lower left corner and the pivot is central, so an anchored
// position says where the element's middle lies, measured from that corner.
Element* node(const char* name, Element* parent) {
    Element* e = Element::create(name, parent);
    e->setAnchors({0, 0}, {0, 0});
    e->setPivot({0.5f, 0.5f});
    return e;
}

Image* picture(Element* e, const std::string& name, bool catchesTaps) {
    return e->addComponent<Image>([&](Image& i) {
        i.sprite = Pictures::Get(name);
        i.preserveAspect = true;
        i.raycastTarget = catchesTaps;
    });
}

} // namespace

EmojiKeyboard* EmojiKeyboardBuilder::Build(Keyboard* keyboard) {
    if (!keyboard) return nullptr;
    Element* board = keyboard->element();
    Element* panel = Element::create("EmojiKeyboard", board->parent());
    panel->setAnchors(board->anchorMin(), board->anchorMax());
    panel->setPivot(board->pivot());
    panel->setSizeDelta(board->sizeDelta());
    panel->setAnchoredPosition(board->anchoredPosition());
    panel->addComponent<Image>([](Image& i) { i.color = BACKDROP; });
    const float size = EmojiKeyboard::emojiSize;

    // The category bar: a darker strip the buttons sit on.
    Element* bar = Element::create("CategoryBar", panel);
    bar->setAnchors({0, 0}, {1, 0});
    bar->setPivot({0.5f, 0});
    bar->setSizeDelta({0, BAR_HEIGHT});
    bar->setAnchoredPosition({0, 0});
    bar->addComponent<Image>([](Image& i) {
        i.color = BAR;
        i.raycastTarget = false;
    });

    // The grid fills the panel above the bar.
    Element* grid = Element::create("EmojiGrid", panel);
    grid->setAnchors({0, 0}, {1, 1});
    grid->setPivot({0.5f, 0.5f});
    // The offsets inset the stretched grid: in a panel 300 high it runs from 64, the top of the
    // bar, to 296, so it is 232 high.
    grid->setOffsetMin({0, BAR_HEIGHT});
    grid->setOffsetMax({0, -4});
    Element* content = Element::create("Content", grid);
    content->setAnchors({0, 0}, {0, 1});
    content->setPivot({0, 0.5f});
    content->setSizeDelta({0, 0});
    Element* emojiTemplate = node("EmojiTemplate", grid);
    Label* emojiLabel = emojiTemplate->addComponent<Label>([&](Label& l) {
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.wrap = false;
        l.fontSize = size;
    });
    // Only copies of this label are shown; a copy becomes visible when EmojiScrollerContent::fill
    // has an entry for it and switches it on.
    emojiTemplate->setActive(false);

    grid->addComponent<ScrollView>([&](ScrollView& v) {
        v.content = content;
        v.horizontal = true;
        v.vertical = false;
        v.overscroll = ScrollView::Overscroll::Elastic;
    });
    // The provider first, so that the scroller finds it when it wakes.
    auto* gridContent = grid->addComponent<EmojiScrollerContent>(
        [&](EmojiScrollerContent& c) { c.keyTemplate = emojiLabel; });
    auto* scroller = grid->addComponent<CustomScroller>([&](CustomScroller& s) {
        s.scrollContent = content;
        s.scrollsHorizontally = true;
    });
    if (scroller) {
        if (gridContent) gridContent->scroller = scroller;
        scroller->BindToScrollView();
    }

    // The way back to the letters, in the free space left of the category buttons.
    Element* close = node("Close", panel);
    const float w = board->rect().width;
    // The width is shared out as 13.5 parts, ten for the category buttons and 3.5 for the close
    // button and gaps. With w = 1350, b is 100, and the close button is 150 wide, centred at 87.5,
    // so it covers 12.5 to 162.5. Its height of 32 is the middle of the 64-unit bar.
    const float b = w / (CATEGORY_ICONS + 3.5f);
    close->setSizeDelta({1.5f * b, 1.1f * size});
    close->setAnchoredPosition({0.875f * b, 32});
    picture(close, "key_letters", true);

    Element* backdrop = node("ToneBackdrop", panel);
    // The backdrop has to stretch to whatever column the tone menu needs, so it gives up its
    // picture's proportions.
    picture(backdrop, "tone_menu_backdrop", false)->preserveAspect = false;
    backdrop->setActive(false);
    Element* selection = node("ToneSelection", panel);
    picture(selection, "skin_tone_selection", false);
    selection->setActive(false);

    auto* slide = panel->addComponent<SlidableDown>([](SlidableDown& s) { s.disabled = true; });
    auto* emoji = panel->addComponent<EmojiKeyboard>([&](EmojiKeyboard& k) {
        // The order matters: an icon's index is its button's number, with 0 for the recent list
        // and c for catalogue category c - 1.
        for (int c = 0; c < CATEGORY_ICONS; ++c)
            k.emojiCatImages.push_back(Pictures::Get("emoji_cat_" + std::to_string(c)));
        for (int t = 0; t < TONE_ICONS; ++t)
            k.skinToneImages.push_back(Pictures::Get("skin_tone_" + std::to_string(t)));
        k.skinToneBackground = backdrop;
        k.skinToneSelection = selection;
        k.keyboard = keyboard;
        k.slidableDown = slide;
    });
    if (!emoji) return nullptr;
    if (gridContent) gridContent->emojiKeyboard = emoji;
    keyboard->emojiKeyboard = emoji;

    Ref<EmojiKeyboard> self = emoji;
    // The handler holds a Ref and checks it on each click, so a click after the panel component is
    // gone does nothing.
    Util::AddEventTriggerListener(close, PointerEventKind::Click, [self] {
        if (EmojiKeyboard* k = self.get()) k->CloseEmojiKeyboard();
    });
    // Active, so that the panel's first frame reads the catalogue and hides it.
    return emoji;
}

} // namespace marrowby
