/*
 * Provides the default cells of a scroller: a centred text child showing the cell's number.
 * CreateContent builds that child once, and UpdateContent rewrites the label it finds when the
 * cell is reused, so a cell that never went through CreateContent has no label to rewrite and
 * stays as it is.
 */
#include "ui/CustomScrollerContent.h"

#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "ui/CustomScroller.h"

#include <string>

namespace marrowby {

namespace {
std::u16string numbered(int cellNum) {
    // The leading space is part of the shown text: cell 3 reads " 3".
    return u" " + toUtf16(std::to_string(cellNum));
}
} // namespace

int CustomScrollerContent::ReturnNumberOfCells() {
    return 10;
}

float CustomScrollerContent::ReturnSizeForCell(int cellNum) {
    return cellNum == 1 ? 50.0f : 100.0f;
}

void CustomScrollerContent::CreateContent(Element* cell, int cellNum) {
    if (!cell) return;
    Element* text = Element::create("text", cell);
    text->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    text->setPivot({0.5f, 0});
    text->setSizeDelta({200, text->sizeDelta().y});
    text->setAnchoredPosition({0, 0});
    text->addComponent<Label>([&](Label& l) {
        l.text = numbered(cellNum);
        l.fontSize = 10;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
    });
}

void CustomScrollerContent::UpdateContent(Element* cell, int cellNum) {
    if (!cell) return;
    if (auto* label = cell->findComponentInChildren<Label>(true)) label->text = numbered(cellNum);
}

bool CustomScrollerContent::HasDivider() {
    return true;
}

void CustomScrollerContent::UpdateScrollerContent() {
    // Does nothing as long as no scroller has been set.
    if (CustomScroller* s = scroller.get()) s->RefreshScrollerContent();
}

} // namespace marrowby
