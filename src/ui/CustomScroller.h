// A recycling list inside a scroll view: only the cells in view exist. Cells that leave the
// view are deactivated and kept on a free list; cells coming into view are taken from it and
// refilled by the content provider (CustomScrollerContent, on the same element), or made new
// when it is empty. Vertical lists stack cells downward from the content's top edge, horizontal
// ones side by side rightward from its left edge.
//
// Lives on the scroll view's viewport element; scrollContent is the moving content element that
// holds the cells. Each cell is a child of scrollContent named with its cell number in decimal.
// ScrollerMoved must run whenever the content moves: BindToScrollView() hooks it to the
// ScrollView on the same element.
//
// Locks: the live list's lock is held across a whole scrolling step and the free list's is taken
// inside it, never the other way round; no provider call is made under the free list's lock.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <map>
#include <mutex>
#include <vector>

namespace marrowby {

class CustomScrollerContent;
class Element;

class CustomScroller : public Component {
public:
    // ---- scene -------------------------------------------------------------------------------

    Ref<Element> scrollContent;
    bool scrollsHorizontally = false;
    // Write the scroller's diagnostic lines to the debug log.
    bool debug = false;

    // ---- state -------------------------------------------------------------------------------

    Ref<CustomScrollerContent> contentGenerator;
    std::vector<Ref<Element>> freeCells;
    std::mutex freeCellsLock;
    // First is the top (or leftmost) cell.
    std::vector<Ref<Element>> currentCells;
    std::recursive_mutex currentCellsLock; // CreateCell takes it again inside ScrollerMoved
    std::map<int, Ref<Element>> explicitCells;
    float totalSize = 0;
    int numCells = 0;
    bool cellsCreated = false;
    Ref<Element> scrollerRect;
    int frameCount = 0;

    // ---- operations --------------------------------------------------------------------------

    // Recycles every live cell, sizes the content for the provider's cells, and builds the
    // visible cells again on the next frame.
    void RefreshScrollerContent();
    // Fills newly uncovered space at both ends and recycles the cells that left the view.
    void ScrollerMoved();
    // Cells from the start until the viewport is filled.
    void CreateInitialCells();
    // Brings cell cellNum into the live list, offsetFromEdge from the content's leading edge
    // (top or left) and size long; at the front when onTopOrLeft, else at the end.
    void CreateCell(int cellNum, float offsetFromEdge, float size, bool onTopOrLeft);
    // Shows rt for cell cellNum from now on; it is never put on the free list.
    void AddExplicitCell(int cellNum, Element* rt);
    // Destroys every cell, free, live and explicit, and forgets the explicit cells.
    void ResetCells();

    // Hooks ScrollerMoved to the position listeners of the ScrollView on this element, and gives
    // that view scrollContent as its content when it has none. False (logged) without a view.
    bool BindToScrollView();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    CustomScrollerContent* generator();
    // The cell's offset from the content's leading edge and its size along the scroll axis.
    float offsetOf(const Element& cell) const;
    float sizeOf(const Element& cell) const;

    int listenerId_ = 0;
    bool missingLogged_ = false;
};

} // namespace marrowby
