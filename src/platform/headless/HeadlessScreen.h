// A screen of settable size, dpi and safe area for tests and the headless runner.
#pragma once

#include "platform/core/Screen.h"

namespace marrowby {

class HeadlessScreen : public Screen {
public:
    HeadlessScreen(int width = 640, int height = 960, float dpi = 100)
        : width_(width), height_(height), dpi_(dpi) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return dpi_; }
    Rect safeArea() const override {
        return hasSafeArea_ ? safeArea_
                            : Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    }
    int version() const override { return version_; }

    // Resizes the screen; the safe area follows unless one was set.
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
        ++version_;
    }
    void setDpi(float dpi) { dpi_ = dpi; }
    void setSafeArea(Rect area) {
        safeArea_ = area;
        hasSafeArea_ = true;
    }

private:
    int width_, height_;
    float dpi_;
    Rect safeArea_;
    bool hasSafeArea_ = false;
    int version_ = 0;
};

} // namespace marrowby
