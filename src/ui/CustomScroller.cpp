/*
 * Drives a scrolling list that reuses a small set of cell elements. RefreshScrollerContent parks
 * the live cells, asks the provider for count and sizes, and lowers cellsCreated; the next update
 * then lets CreateInitialCells fill the viewport. From there each movement of the scroll view runs
 * ScrollerMoved, which adds cells at both ends and parks those out of view. Both paths place cells
 * through CreateCell, which picks the element and has the provider fill it unless it is an
 * explicit cell. A cell's number is stored only in its element's name, so renaming a live cell
 * breaks scrolling and recycling.
 */
#include "ui/CustomScroller.h"

#include "platform/core/Element.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/Log.h"
#include "platform/core/ScrollView.h"
#include "ui/CustomScrollerContent.h"
#include "ui/RectUtil.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace marrowby {

namespace {

// The shortest decimal that reads back as the same float ("960", "102.5").
std::string num(float v) {
    // to_chars writes no terminator, so the string's end comes from r.ptr. The shortest form of a
    // float fits well within 32 characters.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string vec(Vec3 v) {
    return "(" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + ")";
}

// The cell number a live cell carries in its name; -1 for a name that is not one.
int cellNumber(const Element& cell) {
    const std::string& s = cell.name();
    int n = -1;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole name has to be digits: "12" gives 12, while "12a" stops early and gives -1, as
    // does an empty name.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? n : -1;
}

bool contains(const std::vector<Ref<Element>>& list, const Element* e) {
    return std::any_of(list.begin(), list.end(), [e](const Ref<Element>& r) { return r == e; });
}

} // namespace

// ---- lifecycle --------------------------------------------------------------------------------

void CustomScroller::awake() {
    scrollerRect = element();
    generator();
}

CustomScrollerContent* CustomScroller::generator() {
    // The provider is looked up until one is found, so it may be added after awake. Callers have
    // to expect null; the missing provider is logged once, not on every call.
    if (!contentGenerator) {
        contentGenerator = element()->findComponent<CustomScrollerContent>();
        if (contentGenerator) {
            contentGenerator->scroller = this;
        } else if (!missingLogged_) {
            missingLogged_ = true;
            Log::line("CustomScroller: no CustomScrollerContent on '" + element()->name() +
                      "'; the list stays empty");
        }
    }
    return contentGenerator.get();
}

void CustomScroller::update() {
    ++frameCount;
    // numCells is 0 until RefreshScrollerContent has counted the cells, so an update before that
    // builds nothing yet still raises the flag. The refresh lowers it again.
    if (!cellsCreated) {
        CreateInitialCells();
        cellsCreated = true;
    }
}

void CustomScroller::onDestroy() {
    if (listenerId_ == 0) return;
    if (auto* view = element()->findComponent<ScrollView>())
        view->removePositionListener(listenerId_);
    listenerId_ = 0;
}

bool CustomScroller::BindToScrollView() {
    auto* view = element()->findComponent<ScrollView>();
    if (!view) {
        Log::line("CustomScroller: no ScrollView on '" + element()->name() +
                  "' to follow; the list will not scroll");
        return false;
    }
    if (!view->content) view->content = scrollContent;
    // Binding a second time replaces the earlier listener; otherwise each movement would run
    // ScrollerMoved twice.
    if (listenerId_ != 0) view->removePositionListener(listenerId_);
    Ref<CustomScroller> self(this);
    listenerId_ = view->addPositionListener([self](Vec2) {
        // The listener holds a Ref, not a bare pointer, and checks it on each call. Movements
        // while the scroller is inactive are ignored, not queued.
        if (CustomScroller* s = self.get(); s && s->isActiveAndEnabled()) s->ScrollerMoved();
    });
    return true;
}

// ---- geometry ---------------------------------------------------------------------------------

float CustomScroller::offsetOf(const Element& cell) const {
    // Anchored y falls as cells go down, so a vertical cell at y -52 has offset 52. This relies on
    // the leading-edge anchors and pivot that CreateCell sets.
    return scrollsHorizontally ? cell.anchoredPosition().x : -cell.anchoredPosition().y;
}

float CustomScroller::sizeOf(const Element& cell) const {
    // The size delta is the real size here because CreateCell puts both anchors at the same place
    // along the scroll axis.
    return scrollsHorizontally ? cell.sizeDelta().x : cell.sizeDelta().y;
}

// ---- refresh ----------------------------------------------------------------------------------

void CustomScroller::RefreshScrollerContent() {
    if (debug) Log::line("SCROLLER REFRESHING SCROLLER CONTENT");
    {
        std::lock_guard<std::mutex> lock(freeCellsLock);
        for (Ref<Element>& cell : currentCells) {
            if (!cell) continue;
            cell->setActive(false);
            // An explicit cell stays with its number and is never handed to another.
            if (explicitCells.count(cellNumber(*cell)) == 0) freeCells.push_back(cell);
        }
    }
    {
        std::lock_guard<std::recursive_mutex> lock(currentCellsLock);
        currentCells.clear();
    }

    CustomScrollerContent* gen = generator();
    // A negative count becomes 0. Without a provider the count is 0 too, which keeps the loop
    // below from touching the null pointer.
    numCells = gen ? std::max(0, gen->ReturnNumberOfCells()) : 0;
    totalSize = 0;
    for (int i = 0; i < numCells; ++i) totalSize += gen->ReturnSizeForCell(i);
    // There is one unit of divider before each cell, the first included. Three cells of 50 start
    // at 1, 52 and 103, and the total of 153 is where the last one ends.
    if (gen && gen->HasDivider()) totalSize += static_cast<float>(numCells);
    if (debug) {
        Log::line("NUMBER OF CELLS: " + std::to_string(numCells));
        Log::line("INTIAL SCROLLER CONTENT SIZE: " + num(totalSize));
    }

    if (Element* content = scrollContent.get()) {
        if (scrollsHorizontally) {
            content->setAnchors({0, 0}, {0, 1});
            content->setSizeDelta({totalSize, 0});
            RectUtil::SetOffsetMin(content, {0, 0});
        } else {
            RectUtil::SetHeight(content, totalSize);
            RectUtil::SetOffsetMaxY(content, 0);
        }
    }
    cellsCreated = false;
}

void CustomScroller::CreateInitialCells() {
    CustomScrollerContent* gen = generator();
    Element* view = scrollerRect ? scrollerRect.get() : element();
    const float extent = scrollsHorizontally ? view->rect().width : view->rect().height;
    if (debug)
        Log::line("CREATE INITIAL CELLS SIZE: " + num(extent) + " " + std::to_string(numCells));
    if (!gen || !scrollContent) return;
    const float d = gen->HasDivider() ? 1.0f : 0.0f;
    float sum = 0;
    for (int i = 0; i < numCells; ++i) {
        if (debug) Log::line("CREATING CELL: " + std::to_string(i));
        const float s = gen->ReturnSizeForCell(i);
        // The cell starts after its divider, and sum then moves to the cell's end. With cells of
        // 50, dividers and a viewport of 100, sum goes 51, 102 and the loop stops after two cells.
        // CreateCell appends, so the live list has to be empty beforehand, as
        // RefreshScrollerContent leaves it.
        CreateCell(i, sum + d, s, false);
        sum += s + d;
        if (sum >= extent) break;
    }
}

// ---- cells ------------------------------------------------------------------------------------

void CustomScroller::CreateCell(int cellNum, float offsetFromEdge, float size, bool onTopOrLeft) {
    Element* content = scrollContent.get();
    if (!content) return;
    Element* cell = nullptr;
    enum class From { Explicit, FreeList, New } from = From::New;
    // An explicit entry whose element is gone falls through to the free list or a new element.
    if (auto it = explicitCells.find(cellNum); it != explicitCells.end() && it->second) {
        cell = it->second.get();
        from = From::Explicit;
    } else {
        std::lock_guard<std::mutex> lock(freeCellsLock);
        // Cells destroyed by someone else are dropped on the way.
        while (!freeCells.empty() && !freeCells.front()) freeCells.erase(freeCells.begin());
        if (!freeCells.empty()) {
            cell = freeCells.front().get();
            freeCells.erase(freeCells.begin());
            cell->setActive(true);
            from = From::FreeList;
        }
    }
    if (!cell) cell = Element::create(std::to_string(cellNum), content);

    if (cell->parent() != content) cell->setParent(content, false);
    // A reused element still bears its former number. Renaming it comes before it joins the live
    // list, where cellNumber reads the name to find its neighbours.
    cell->setName(std::to_string(cellNum));
    cell->setLocalScale({1, 1, 1});
    if (scrollsHorizontally) {
        // The anchors stretch the cell across the list, so a size delta of 0 on that axis means
        // the full breadth of the content.
        cell->setAnchors({0, 0}, {0, 1});
        cell->setPivot({0, 0});
        cell->setSizeDelta({size, 0});
        cell->setAnchoredPosition({offsetFromEdge, 0});
    } else {
        cell->setAnchors({0, 1}, {1, 1});
        cell->setPivot({0, 1});
        cell->setSizeDelta({0, size});
        cell->setAnchoredPosition({0, -offsetFromEdge});
    }

    {
        std::lock_guard<std::recursive_mutex> lock(currentCellsLock);
        if (onTopOrLeft)
            currentCells.insert(currentCells.begin(), Ref<Element>(cell));
        else
            currentCells.emplace_back(cell);
    }

    CustomScrollerContent* gen = generator();
    // A reused element keeps what the provider built in it and only has its content updated; a new
    // one is empty and has to be built. An explicit cell is merely shown, and the provider is not
    // told. The free list's lock has been released by now.
    switch (from) {
    case From::Explicit: cell->setActive(true); break;
    case From::FreeList:
        if (gen) gen->UpdateContent(cell, cellNum);
        break;
    case From::New:
        if (gen) gen->CreateContent(cell, cellNum);
        break;
    }
}

void CustomScroller::AddExplicitCell(int cellNum, Element* rt) {
    explicitCells[cellNum] = rt;
}

void CustomScroller::ScrollerMoved() {
    CustomScrollerContent* gen = generator();
    Element* view = scrollerRect ? scrollerRect.get() : element();
    if (!gen) return;
    std::lock_guard<std::recursive_mutex> lock(currentCellsLock);
    // Dead references go first, because the loop below uses the front and back cells without a
    // null check.
    std::erase_if(currentCells, [](const Ref<Element>& r) { return !r; });
    if (currentCells.empty()) return;
    // The count is asked for afresh, but the content's length changes only in
    // RefreshScrollerContent, so that has to run when the provider's count or sizes change.
    const int n = gen->ReturnNumberOfCells();
    const float d = gen->HasDivider() ? 1.0f : 0.0f;

    // Each pass adds at most one cell at either end, and passes repeat until neither end has room
    // or numbers left. Filling comes before recycling because new cells are placed from the
    // outermost live ones: after a long jump all the old cells may be out of view, and parking
    // them first would leave nothing to build from.
    for (bool added = true; added && !currentCells.empty();) {
        added = false;
        Element* first = currentCells.front().get();
        const int f = cellNumber(*first);
        const bool roomBefore = scrollsHorizontally ? RectUtil::RightOfLeftEdge(view, first)
                                                    : RectUtil::BelowTop(view, first);
        if (roomBefore && f > 0) {
            const float s = gen->ReturnSizeForCell(f - 1);
            if (debug && !scrollsHorizontally)
                Log::line(std::to_string(frameCount) + " ADD CELL ABOVE: " + std::to_string(f) +
                          "\t" + vec(first->localPosition()) + "\t" + num(s));
            // The new cell's offset is worked back from its neighbour: with cells of 50 and
            // dividers, cell 1 at 52 puts cell 0 at 52 - 50 - 1 = 1.
            CreateCell(f - 1, offsetOf(*first) - s - d, s, true);
            added = true;
        }

        Element* last = currentCells.back().get();
        // A name that is no number gives -1, which the test below rejects, so no cell is added
        // after it.
        const int m = cellNumber(*last);
        const bool roomAfter = scrollsHorizontally ? RectUtil::LeftOfRightEdge(view, last)
                                                   : RectUtil::AboveBottom(view, last);
        if (roomAfter && m >= 0 && m < n - 1) {
            if (debug && !scrollsHorizontally)
                Log::line(std::to_string(frameCount) + " ADD CELL BELOW: " + std::to_string(m) +
                          " (" + last->name() + ") \t" + num(last->worldRect().yMin()));
            // Continuing the same example, cell 1 at 52 puts cell 2 at 52 + 50 + 1 = 103, the
            // offset CreateInitialCells would give it.
            CreateCell(m + 1, offsetOf(*last) + sizeOf(*last) + d, gen->ReturnSizeForCell(m + 1),
                       false);
            added = true;
        }
    }

    // Recycle what lies wholly outside the view.
    std::vector<Ref<Element>> leaving;
    for (const Ref<Element>& r : currentCells) {
        Element* cell = r.get();
        if (RectUtil::RectsIntersect(view, cell)) continue;
        cell->setActive(false);
        leaving.push_back(r);
    }
    // The departing cells were gathered in a separate list so that currentCells is not altered
    // while it is being walked. An explicit cell leaves the live list here but stays in
    // explicitCells, where CreateCell finds it when its number comes back into view.
    for (const Ref<Element>& r : leaving) {
        if (explicitCells.count(cellNumber(*r)) != 0) {
            std::erase_if(currentCells, [&](const Ref<Element>& c) { return c == r; });
        } else {
            std::lock_guard<std::mutex> freeLock(freeCellsLock);
            freeCells.push_back(r);
        }
    }
    {
        std::lock_guard<std::mutex> freeLock(freeCellsLock);
        // The other departing cells are now on the free list, and that membership is what removes
        // them from the live list. A cell left in both could be handed out while still counted as
        // live.
        std::erase_if(currentCells,
                      [&](const Ref<Element>& c) { return contains(freeCells, c.get()); });
    }
}

// Leaves cellsCreated and numCells alone, so once the initial cells have been built the list stays
// empty until RefreshScrollerContent runs. Explicit cells have to be added again after this call.
void CustomScroller::ResetCells() {
    auto destroyCell = [](Element* cell) {
        if (!cell) return;
        // Its click actions go first, so a tap queued for this frame finds none.
        for (EventTrigger* t : cell->findComponents<EventTrigger>())
            std::erase_if(t->entries, [](const EventTrigger::Entry& e) {
                return e.kind == PointerEventKind::Click;
            });
        cell->destroy();
    };
    {
        std::lock_guard<std::recursive_mutex> lock(currentCellsLock);
        std::lock_guard<std::mutex> freeLock(freeCellsLock);
        for (Ref<Element>& r : freeCells) destroyCell(r.get());
        // Live explicit cells are skipped because the loop over explicitCells below destroys them,
        // along with those out of view. That map has to stay filled until then, since this test
        // reads it.
        for (Ref<Element>& r : currentCells)
            if (r && explicitCells.count(cellNumber(*r)) == 0) destroyCell(r.get());
        freeCells.clear();
        currentCells.clear();
    }
    for (auto& entry : explicitCells) destroyCell(entry.second.get());
    explicitCells.clear();
}

} // namespace marrowby
