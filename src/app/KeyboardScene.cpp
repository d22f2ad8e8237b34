// The keyboard page: one multi-line text box that has the keyboard from the start, for trying
// the keyboard out — its three layouts, the accents under a held letter, the emoji panel and the
// editing buttons. The box rests on the keyboard's top edge and scrolls its text.
#include "app/Scenes.h"

#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "text/ResizeToText.h"
#include "text/TextEntryBox.h"
#include "ui/Pictures.h"

namespace marrowby {

namespace {
constexpr Color INK{0.16f, 0.18f, 0.22f};
constexpr const char* HINT = "Hold a letter for its accents.  123 and #+= switch layouts.";
// Below the title, and clear of the screen's sides.
constexpr float TOP = 170, SIDE = 20, HINT_Y = 132;
constexpr float FONT_SIZE = 30;
// The text's margin inside the box's picture.
constexpr float INSET = 14;
} // namespace

void BuildKeyboardScene() {
    Element* body = BuildPage("Keyboard");
    Element* safe = body->parent();
    // Under the title, from the top of the safe area as the box is.
    Element* hint = AddText(safe, "Hint", HINT, {0, -HINT_Y}, {600, 56}, 24);
    hint->setAnchors({0.5f, 1}, {0.5f, 1});

    // The box spans the safe area under the hint; with the keyboard up its bottom edge rests on
    // the keyboard's top edge.
    Element* box = Element::create("TextBox", safe);
    box->setAnchors({0, 0}, {1, 1});
    box->setOffsetMin({SIDE, SIDE});
    box->setOffsetMax({-SIDE, -TOP});
    box->addComponent<Image>([](Image& i) {
        i.sprite = Pictures::Get("text_field");
        i.type = ImageType::Sliced;
    });

    // The text scrolls inside the box's border.
    Element* viewport = Element::create("Viewport", box);
    viewport->setAnchors({0, 0}, {1, 1});
    viewport->setOffsetMin({INSET, INSET});
    viewport->setOffsetMax({-INSET, -INSET});
    Element* content = Element::create("Content", viewport);
    content->setAnchors({0, 1}, {0, 1});
    content->setPivot({0, 1});
    content->setAnchoredPosition({0, 0});
    content->setSizeDelta({100, 40});
    Element* text = Element::create("Text", content);
    text->setAnchors({0, 1}, {0, 1});
    text->setPivot({0, 1});
    text->setSizeDelta({100, 40});
    text->addComponent<Label>([](Label& l) {
        l.fontSize = FONT_SIZE;
        l.color = INK;
        l.hAlign = HAlign::Left;
        l.vAlign = VAlign::Top;
        // Lines are as long as typed; the content grows and the view scrolls sideways.
        l.wrap = false;
        l.raycastTarget = false;
    });
    content->addComponent<ResizeToText>();
    viewport->addComponent<ScrollView>([&](ScrollView& v) { v.content = content; });

    box->addComponent<TextEntryBox>([](TextEntryBox& b) {
        b.hasInitialFocus = true;
        b.bottomEdgeLinkedToKeyboard = true;
    });
}

} // namespace marrowby
