/*
 * Places its element once in start, after noting where the scene had put it, and again from update
 * whenever the screen's size differs from the one last recorded.
 */
#include "table/PlayerStack.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

#include <sstream>

namespace marrowby {

// On 1080 × 1920 the 2 : 3 height is 1620, so 300 pixels are extra; a quarter of that, 75, is
// about 44 reference units, which gives y = -524.
float PlayerStack::TallScreenY(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return (640 / w) * (-0.25f * (h - w * 960 / 640)) - 480;
}

void PlayerStack::start() {
    scenePosition_ = element()->localPosition();
    place(true);
}

void PlayerStack::update() {
    const Screen& screen = Engine::current().screen();
    if (screen.width() != width_ || screen.height() != height_) place(false);
}

void PlayerStack::place(bool log) {
    const Screen& screen = Engine::current().screen();
    const int width = screen.width(), height = screen.height();
    // Recorded before the check below, so a screen of zero size is not tried again every frame.
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (log) {
        std::ostringstream size, shape;
        size << "SCREEN: " << width << " " << height << " "
             << static_cast<float>(width) * 960 / 640;
        shape << "ASPECT: " << aspect << " " << REFERENCE_ASPECT;
        Log::line(size.str());
        Log::line(shape.str());
    }
    const float z = element()->localPosition().z;
    // The small margin keeps rounding from making a 2 : 3 screen count as tall.
    if (aspect + 0.001f < REFERENCE_ASPECT)
        element()->setLocalPosition(Vec3{TALL_SCREEN_X, TallScreenY(width, height), z});
    else
        element()->setLocalPosition(Vec3{scenePosition_.x, scenePosition_.y, z});
}

} // namespace marrowby
