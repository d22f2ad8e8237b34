// The emoji panel's grid: the content provider of a sideways CustomScroller. Each scroller cell
// is one column of three emoji; eight columns fill the panel's width. The column's three labels
// are made once, when the scroller creates the cell, and reused each time it refills the cell,
// so scrolling creates no elements.
//
// Ownership: the component sits on the scroller's viewport element inside the panel; the labels
// are children of the cells, which the scroller owns.
#pragma once

#include "platform/core/Ref.h"
#include "ui/CustomScrollerContent.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace marrowby {

class Element;
class EmojiKeyboard;
class Label;

class EmojiScrollerContent : public CustomScrollerContent {
public:
    // ==== scene fields ================================================================
    Ref<EmojiKeyboard> emojiKeyboard;
    // Template of one emoji label (inactive).
    Ref<Label> keyTemplate;

    // ==== working state ===============================================================
    // The catalogue category shown; -1 for the recently used emoji.
    int activeCategoryNum = -1;
    static constexpr int numInRow = 8;
    static constexpr int numInColumn = 3;
    // The labels made in each cell, top row first.
    std::map<const Element*, std::array<Ref<Label>, numInColumn>> emojisInCell;

    // ==== the scroller's questions ====================================================
    int ReturnNumberOfCells() override;
    float ReturnSizeForCell(int cellNum) override;
    void CreateContent(Element* cell, int cellNum) override;
    void UpdateContent(Element* cell, int cellNum) override;
    bool HasDivider() override;

    void SetActiveCategoryNum(int categoryNum);
    // The entries shown: the recently used emoji, or the active category's.
    const std::vector<std::string>& EmojisToShow() const;
    // A tap on an emoji: types its glyph, remembers it, and flashes the key highlight on it.
    void EmojiClicked(const std::string& emojiString, const std::u16string& unicodeString,
                      Element* o);

private:
    // Places label n of a cell and shows entry `index` on it (hidden past the end).
    void fill(Label* label, int n, int index, bool created);
};

} // namespace marrowby
