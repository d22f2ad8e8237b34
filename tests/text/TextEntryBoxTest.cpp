// Text boxes in a small editing scene: focus by itself after a moment and by a tap, the return
// key dimmed for one-line boxes, the box docked on the keyboard, and the text content growing
// with the text and never shrinking.
#include "support/EditingScene.h"

#include "ui/RectUtil.h"

#include <gtest/gtest.h>

using namespace marrowby;
using namespace marrowby::test;

TEST(TextEntryBox, ABoxWithInitialFocusTakesTheKeyboardAfterATenthOfASecond) {
    EditingScene s;
    s.caret->lastCharIndex = 0;
    Element* other = box(s.canvas, "Other", 20, 600, 600, 60);
    other->addComponent<Label>();
    auto* early =
        other->addComponent<TextEntryBox>([](TextEntryBox& b) { b.hasInitialFocus = true; });
    s.h.runFrames(1); // its first frame
    s.caret->lastCharIndex = 2;
    s.h.runFrames(8);
    EXPECT_EQ(TextEntryBox::activeBox.get(), nullptr) << "not before 0.1 s";
    s.h.runFrames(2);
    EXPECT_EQ(TextEntryBox::activeBox.get(), early);
    EXPECT_EQ(s.keyboard->textEntryBox.get(), early);
    EXPECT_EQ(s.caret->lastCharIndex, 2) << "that focus leaves the caret where it was";
}

TEST(TextEntryBox, TappingABoxGivesItTheKeyboardAndPutsTheCaretAtTheTap) {
    EditingScene s;
    s.label->text = u"abcd";
    s.h.runFrames(1);
    // The caret's layout of the label, with the suffix the focus adds, is the one a tap reads.
    s.textBox->GainFocus();
    s.h.runFrames(1);
    const Vec2 atC = s.screenPointOf(2);
    TextEntryBox::activeBox.reset();
    s.keyboard->textEntryBox.reset();
    s.caret->lastCharIndex = 4;

    s.h.tapAt(atC);
    s.h.runFrames(2);
    EXPECT_EQ(TextEntryBox::activeBox.get(), s.textBox);
    EXPECT_EQ(s.marked(), u"ab|cd");
}

TEST(TextEntryBox, AOneLineBoxDimsTheReturnKeyAndAMultiLineBoxLightsItAgain) {
    EditingScene s;
    Element* key = box(s.canvas, "ReturnKey", 500, 10, 60, 50);
    key->addComponent<Image>();
    Element* icon = box(key, "Icon", 0, 0, 40, 40);
    Keyboard::returnKey = key;
    Keyboard::returnKeyImage = icon->addComponent<Image>();

    s.textBox->isSingleLine = true;
    s.textBox->GainFocus();
    EXPECT_NEAR(Util::GetAlpha(key), 0.15f * 35 / 255, 1e-6f);
    EXPECT_NEAR(Util::GetAlpha(icon), 0.15f, 1e-6f);
    EXPECT_FALSE(s.view->vertical) << "a single line does not scroll up and down";

    s.textBox->isSingleLine = false;
    s.textBox->GainFocus();
    EXPECT_NEAR(Util::GetAlpha(key), 35.0f / 255, 1e-6f);
    EXPECT_NEAR(Util::GetAlpha(icon), 1.0f, 1e-6f);
    EXPECT_TRUE(s.view->vertical);
}

TEST(TextEntryBox, ABoxLinkedToTheKeyboardEndsWhereTheKeyboardBegins) {
    EditingScene s;
    Element* boxElement = s.textBox->element();
    const float top = boxElement->worldRect().yMax();
    RectUtil::SetOffsetMinY(s.keyboard->element(), -100); // slid part of the way down
    boxElement->setOffsetMin({boxElement->offsetMin().x, 500});
    s.textBox->bottomEdgeLinkedToKeyboard = true;
    s.textBox->GainFocus();
    EXPECT_FLOAT_EQ(boxElement->worldRect().yMin(), EditingScene::KEYBOARD_HEIGHT);
    EXPECT_FLOAT_EQ(boxElement->worldRect().yMax(), top) << "its top edge stays";
    EXPECT_FLOAT_EQ(s.keyboard->element()->worldRect().yMin(), 0) << "the keyboard slides up";
}

TEST(ResizeToText, TheContentGrowsWithTheTextAndNeverShrinks) {
    EditingScene s(120);
    s.edit(u"|");
    const Vec2 start = s.content->rect().size();
    s.press(std::u16string(60, u'w')); // far wider than the box
    s.h.runFrames(1);
    const Vec2 wide = s.content->rect().size();
    EXPECT_GT(wide.x, EditingScene::BOX.width);
    const auto layout = LabelLayout::Of(*s.label);
    EXPECT_NEAR(wide.x,
                layout->lines.front().width + 10 + /* the suffix's space */
                    layout->lines.back().width / 301,
                0.5f)
        << "the text's width, room for the caret after it, and the margin";
    s.press(u"\n\n\n");
    s.h.runFrames(1);
    const Vec2 tall = s.content->rect().size();
    EXPECT_GT(tall.y, start.y);

    for (int i = 0; i < 63; ++i) s.press(u"\b");
    s.h.runFrames(1);
    EXPECT_EQ(s.userText(), u"");
    EXPECT_EQ(s.content->rect().size().x, tall.x) << "deleting leaves the content at its largest";
    EXPECT_EQ(s.content->rect().size().y, tall.y);
}
