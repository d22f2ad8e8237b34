// Keeps the live dialog's persistent root in front and sized like the pages. Interface roots
// draw (and take taps) in root order, and every scene load appends the new scene's roots after
// the survivors, so this component moves its element back to the end of the roots whenever
// something stands behind it. And the root's canvas holds the whole 640 × 960 reference on any
// screen, as the pages' canvases do — it matches the screen's width on shapes narrower than the
// reference and its height on wider ones — re-chosen whenever the screen changes shape, since
// the root outlives the scene that was built for the first shape. It sits on the root it moves
// (IrisPanel puts it there, beside the root's CanvasScaler); on the root of a second,
// switched-off copy of the dialog it does nothing.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class Screen;

class IrisMetaUI : public Component {
public:
    // The CanvasScaler blend that keeps the whole reference on screen: 0 (match the width) on
    // a screen narrower than 640 × 960, else 1 (match the height).
    static float ReferenceMatch(const Screen& screen);

    // Moves the element to the end of the roots when it holds the live dialog and is not
    // there already.
    void BringToFront();
    // Gives the root's canvas the blend for the current screen, laid out again when it changes.
    void FitCanvas();

protected:
    // Both: the new scene's first updates may create roots, and lateUpdate runs before drawing.
    void update() override {
        FitCanvas();
        BringToFront();
    }
    void lateUpdate() override {
        FitCanvas();
        BringToFront();
    }
};

} // namespace marrowby
