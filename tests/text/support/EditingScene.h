// A small text-entry scene for the editing tests: a full-screen canvas in pixels with a
// keyboard along the bottom (no keys: the tests type through the pending input and the
// hardware text), its delete-word and undo buttons on its top edge, the caret and its handle,
// and one text box whose scroll view holds the growing content and the edited label. The box
// reaches down to the keyboard, so the editing buttons lie over the text, as they do in the
// game. Texts are written with '|' for the caret.
#pragma once

#include "components/support/Scene.h"
#include "foundation/EndHack.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "text/Cursor.h"
#include "text/Droplet.h"
#include "text/Keyboard.h"
#include "text/LabelLayout.h"
#include "text/ResizeToText.h"
#include "text/TextEntryBox.h"

#include <string>

namespace marrowby::test {

struct EditingScene {
    static constexpr float KEYBOARD_HEIGHT = 240;
    static constexpr Rect BOX{20, 240, 600, 300}; // lower-left corner and size, screen pixels
    static constexpr float FONT_SIZE = 28;

    Harness h{at100fps()};
    Element* canvas = fullScreen();
    Keyboard* keyboard = nullptr;
    Element* deleteWordButton = box(canvas, "DeleteWord", 30, KEYBOARD_HEIGHT, 120, 50);
    Element* undoButton = box(canvas, "Undo", 490, KEYBOARD_HEIGHT, 120, 50);
    Cursor* caret = nullptr;
    Droplet* droplet = nullptr;
    TextEntryBox* textBox = nullptr;
    ScrollView* view = nullptr;
    Element* content = nullptr;
    Label* label = nullptr;

    // boxHeight: the text box's height (its bottom edge stays on the keyboard).
    explicit EditingScene(float boxHeight = BOX.height) {
        Element* kb = box(canvas, "Keyboard", 0, 0, 640, KEYBOARD_HEIGHT);
        Element* caretElement = box(canvas, "Caret", 0, 0, 3, 20);
        caretElement->addComponent<Image>();
        Element* dropletElement = box(canvas, "Droplet", 0, 0, 30, 30);
        dropletElement->addComponent<Image>();

        Element* boxElement = box(canvas, "Box", BOX.x, BOX.y, BOX.width, boxHeight);
        boxElement->addComponent<Image>(); // takes the taps that give the box focus
        textBox = boxElement->addComponent<TextEntryBox>();
        Element* viewElement = box(boxElement, "View", 0, 0, BOX.width, boxHeight);
        content = box(viewElement, "Content", 0, boxHeight, 0, 0);
        content->setPivot({0, 1});
        Element* text = box(content, "Text", 0, 0, BOX.width, 40);
        text->setAnchors({0, 1}, {0, 1});
        text->setPivot({0, 1});
        label = text->addComponent<Label>([](Label& l) {
            l.fontSize = FONT_SIZE;
            l.wrap = false;
            l.raycastTarget = false;
        });
        content->addComponent<ResizeToText>([this](ResizeToText& r) { r.text = label; });
        view =
            viewElement->addComponent<ScrollView>([this](ScrollView& v) { v.content = content; });

        keyboard = kb->addComponent<Keyboard>([&](Keyboard& k) {
            k.keyHeight = static_cast<int>(KEYBOARD_HEIGHT / 4);
            k.deleteWordButton = deleteWordButton;
            k.undoDeleteButton = undoButton;
        });
        droplet = dropletElement->addComponent<Droplet>([&](Droplet& d) { d.keyboard = keyboard; });
        caret = caretElement->addComponent<Cursor>([&](Cursor& c) {
            c.keyboard = keyboard;
            c.droplet = droplet;
        });
        keyboard->cursor = caret;
        Util::AddEventTriggerListener(undoButton, PointerEventKind::Click,
                                      [this] { keyboard->UndeleteAction(); });
        for (Element* button : {deleteWordButton, undoButton}) {
            button->addComponent<Image>();
            button->setAsLastSibling(); // over the box, as in the game
        }
        deleteWordButton->setActive(false);
        undoButton->setActive(false);
        h.runFrames(1);
    }

    // Focus on the box with text ('|' marks the caret; without one it goes to the end).
    void edit(const std::u16string& marked) {
        textBox->GainFocus();
        const size_t bar = marked.find(u'|');
        std::u16string plain = marked;
        if (bar != std::u16string::npos) plain.erase(bar, 1);
        label->text = plain + END_HACK_TEXT;
        caret->lastCharIndex =
            bar == std::u16string::npos ? static_cast<int>(plain.size()) : static_cast<int>(bar);
        caret->MoveToLastCharIndex(false);
        h.runFrames(1);
    }

    // The user's text, with '|' at the caret.
    std::u16string marked() const {
        std::u16string s = userText();
        s.insert(
            static_cast<size_t>(std::clamp(caret->lastCharIndex, 0, static_cast<int>(s.size()))),
            u"|");
        return s;
    }
    std::u16string userText() const {
        std::u16string s = label->text;
        if (EndsWithEndHack(s)) s.resize(s.size() - END_HACK_LENGTH);
        return s;
    }
    bool suffixIntact() const { return EndsWithEndHack(label->text); }

    // Keys as the on-screen keyboard sends them, applied on the next frame.
    void press(const std::u16string& keys) {
        keyboard->AddStringFromMobileKeyboard(keys);
        h.runFrames(1);
    }

    // The screen point where character index stands (its left edge, a third of a line above
    // its line's baseline), moved by offset.
    Vec2 screenPointOf(int index, Vec2 offset = {}) const {
        const auto layout = LabelLayout::Of(*label);
        const TextLine& line = layout->lines[static_cast<size_t>(layout->charLine[index])];
        const Vec3 local = LabelLayout::ToLocal(
            *label, {layout->charX[index], line.baseline + 0.33f * line.height});
        const Vec3 world = label->element()->transformPoint(local);
        return Vec2{world.x, world.y} + offset;
    }
    float lineHeight() const { return LabelLayout::Of(*label)->lines.front().height; }
};

} // namespace marrowby::test
