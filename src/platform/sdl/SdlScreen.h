// The window as the engine's screen: its drawable size in pixels (high-density displays give
// more pixels than window points), the display's dpi and, on a desktop, the whole window as
// the safe area. The backend updates it when the window changes size.
#pragma once

#include "platform/core/Screen.h"

namespace marrowby {

class SdlScreen : public Screen {
public:
    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return dpi_; }
    Rect safeArea() const override {
        return Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    }
    int version() const override { return version_; }

    void setSize(int width, int height) {
        if (width == width_ && height == height_) return;
        width_ = width;
        height_ = height;
        ++version_;
    }
    void setDpi(float dpi) { dpi_ = dpi; }

private:
    int width_ = 0, height_ = 0;
    float dpi_ = 96;
    int version_ = 0;
};

} // namespace marrowby
