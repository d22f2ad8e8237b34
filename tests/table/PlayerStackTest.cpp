// The hero's stack on tall screens: lower by a quarter of the height beyond 2 : 3, measured in
// 640-wide reference units; on 2 : 3 and wider screens it stays where it was put.
#include "table/PlayerStack.h"
#include "platform/core/Element.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

using namespace marrowby;

TEST(PlayerStack, TallScreensPutTheStackLower) {
    struct Case {
        int width, height;
        bool moves;
        float y;
    };
    const Case cases[] = {
        {640, 960, false, 0},          {1536, 2048, false, 0},       {1080, 1920, true, -524.444f},
        {1080, 2340, true, -586.667f}, {720, 1280, true, -524.444f},
    };
    for (const Case& c : cases) {
        Harness::Options o;
        o.width = c.width;
        o.height = c.height;
        Harness h(o);
        Element* e = Element::create("Stack");
        e->setLocalPosition(Vec3{10, 20, 3});
        e->addComponent<PlayerStack>();
        h.runFrames(1);
        const Vec3 expected = c.moves ? Vec3{189, c.y, 3} : Vec3{10, 20, 3};
        EXPECT_TRUE(approxEqual(e->localPosition(), expected, 1e-3f)) << c.width << "x" << c.height;
        EXPECT_TRUE(h.logged("ASPECT: "));
    }
    // The formula meets the reference screen at its own bottom edge.
    EXPECT_FLOAT_EQ(PlayerStack::TallScreenY(640, 960), -480);
}
