// Small scene pieces for the component tests: a full-screen canvas in screen pixels, boxes
// placed by their lower-left corner, and frames that move the millisecond clock along.
#pragma once

#include "platform/core/Element.h"
#include "platform/headless/Harness.h"

#include <string>

namespace marrowby::test {

// A root interface element covering the whole screen (1 unit = 1 pixel).
inline Element* fullScreen(const std::string& name = "canvas") {
    Element* e = Element::create(name);
    e->setAnchors({0, 0}, {1, 1});
    e->setSizeDelta({0, 0});
    return e;
}

// A w × h box whose lower-left corner is (x, y) from its parent's lower-left corner.
inline Element* box(Element* parent, const std::string& name, float x, float y, float w, float h) {
    Element* e = Element::create(name, parent);
    e->setAnchors({0, 0}, {0, 0});
    e->setPivot({0, 0});
    e->setSizeDelta({w, h});
    e->setAnchoredPosition({x, y});
    return e;
}

// A harness at 100 frames a second, so that each frame is a whole 10 ms.
inline Harness::Options at100fps(int width = 640, int height = 960) {
    Harness::Options o;
    o.width = width;
    o.height = height;
    o.fps = 100;
    return o;
}

// Runs n frames of a 100-fps harness, advancing its clock 10 ms before each one.
inline void runTimed(Harness& h, int n) {
    for (int i = 0; i < n; ++i) {
        h.clock().advance(10);
        h.runFrames(1);
    }
}

} // namespace marrowby::test
