// What a CustomScroller shows: how many cells there are, how long each is along the scroll
// axis, and how a cell is filled. A component on the scroller's own element; the scroller
// finds it when it wakes and sets `scroller`. The defaults make a plain numbered list (ten
// cells of 100, the second 50, with dividers); subclasses such as the emoji grid override them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class CustomScroller;
class Element;

class CustomScrollerContent : public Component {
public:
    Ref<CustomScroller> scroller;

    virtual int ReturnNumberOfCells();
    virtual float ReturnSizeForCell(int cellNum);
    // A cell made new: give it its children. Called once per cell element.
    virtual void CreateContent(Element* cell, int cellNum);
    // A cell taken back from the free list for cellNum: refill the children it already has,
    // making none.
    virtual void UpdateContent(Element* cell, int cellNum);
    // Every cell is preceded by a 1-unit gap.
    virtual bool HasDivider();

    // Rebuilds the scroller's cells for a change of content (a new count or new sizes).
    void UpdateScrollerContent();
};

} // namespace marrowby
