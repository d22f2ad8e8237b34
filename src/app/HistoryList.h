// The History page's list of kept hands, newest first, as the content of a recycling scroller
// (CustomScroller on the same element): one row per hand with its time, table and blinds, the
// hero's two cards and the hero's result. A tap on a row hands that hand's id to onOpen; a drag
// scrolls the list instead. Rows are refilled in place when recycled, making no elements.
#pragma once

#include "history/HandHistoryStore.h"
#include "ui/CustomScrollerContent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace marrowby {

class HistoryList : public CustomScrollerContent {
public:
    static constexpr float ROW_HEIGHT = 84;

    // The rows, newest first; set before the scroller's first refresh (or refresh after).
    std::vector<HandSummary> hands;
    std::function<void(int64_t id)> onOpen;

    // "15 Jan 12:41": a hand's time on the local clock.
    static std::string When(int64_t millis);
    // "Table 2  5/10".
    static std::string Where(const HandSummary& hand);

    int ReturnNumberOfCells() override { return static_cast<int>(hands.size()); }
    float ReturnSizeForCell(int) override { return ROW_HEIGHT; }
    bool HasDivider() override { return true; }
    void CreateContent(Element* cell, int cellNum) override;
    void UpdateContent(Element* cell, int cellNum) override;
};

} // namespace marrowby
