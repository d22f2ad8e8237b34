// Screenshots: the judgement of a picture (coverage and colour count), PNGs written and read
// back, and the whole offscreen backend drawing a scene and saving it.
#include "platform/sdl/Screenshot.h"
#include "platform/core/Element.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/support/OffscreenBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace marrowby {
namespace {

namespace fs = std::filesystem;

// Gives a test its own folder and removes it with its contents at the end of the scope. The name
// carries the object's address, so two alive at once in one process get different folders.
struct TempDir {
    TempDir() {
        path = fs::temp_directory_path() /
               ("marrowby-sdl-shot-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec instead of throwing, since
        // an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The caller frees the result with SDL_FreeSurface. SDL_FillRect takes a pixel value already in
// the surface's format, so 0xAARRGGBB literals work unconverted here; with another format they
// would have to go through SDL_MapRGBA.
SDL_Surface* flat(int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
}

TEST(Screenshot, AFlatPictureHasNoCoverageAndOneColour) {
    SDL_Surface* s = flat(40, 30, 0xFF204060);
    PictureStats st = Screenshot::analyse(s);
    EXPECT_EQ(st.width, 40);
    EXPECT_EQ(st.height, 30);
    EXPECT_DOUBLE_EQ(st.coverage, 0);
    EXPECT_EQ(st.colours, 1);

    SDL_Rect r{0, 0, 10, 30}; // a quarter in another colour, a pixel in a third
    SDL_FillRect(s, &r, 0xFFFFFFFF);
    SDL_Rect dot{20, 10, 1, 1};
    SDL_FillRect(s, &dot, 0xFF000000);
    st = Screenshot::analyse(s);
    // The strip is 10 × 30 = 300 pixels and the dot adds 1, out of 40 × 30 = 1200. The strip holds
    // the top-left corner, so measuring against that corner's colour would give 900 / 1200; the
    // expected value counts what differs from the colour filling most of the picture.
    EXPECT_NEAR(st.coverage, (300 + 1) / 1200.0, 1e-9);
    EXPECT_EQ(st.colours, 3);
    SDL_FreeSurface(s);
}

TEST(Screenshot, SavedPngReadsBackTheSame) {
    TempDir dir;
    SDL_Surface* s = flat(16, 8, 0xFF102030);
    SDL_Rect r{4, 2, 6, 3};
    SDL_FillRect(s, &r, 0xFFFF8000);
    std::string error;
    // Nothing here creates sub, so save has to make the parent folder itself for the assertion
    // below to pass.
    const fs::path file = dir.path / "sub" / "shot.png";
    ASSERT_TRUE(Screenshot::save(s, file, error)) << error;
    PictureStats back = Screenshot::analyse(file);
    PictureStats orig = Screenshot::analyse(s);
    EXPECT_EQ(back.width, 16);
    EXPECT_DOUBLE_EQ(back.coverage, orig.coverage);
    EXPECT_EQ(back.colours, orig.colours);
    SDL_FreeSurface(s);

    // A path with no file is reported as width 0, not by an exception.
    EXPECT_EQ(Screenshot::analyse(dir.path / "missing.png").width, 0);
}

TEST(SdlBackend, OffscreenRunDrawsTheSceneAndWritesANonBlankPng) {
    test::OffscreenBackend run(120, 160);
    ASSERT_TRUE(run.opened()) << run.error();
    SdlBackend* backend = &run.backend();
    Engine& engine = run.engine();
    EXPECT_EQ(backend->screen().width(), 120);
    EXPECT_EQ(backend->screen().height(), 160);
    {
        Element* panel = Element::create("panel");
        panel->setSizeDelta({80, 40});
        panel->addComponent<Image>([](Image& i) { i.color = Color(0.8f, 0.1f, 0.1f); });
        Element* text = Element::create("text", panel);
        text->setAnchors({0, 0}, {1, 1});
        text->setSizeDelta({0, 0});
        // Built from a named string: GCC 12 at -O2 misreads the inlined assignment of the
        // literal as an overread.
        static const std::u16string kText = u"Hi \uE000";
        // kText has static storage, so the lambda can use it without a capture.
        text->addComponent<Label>([](Label& l) {
            l.text = kText;
            l.fontSize = 18;
            l.hAlign = HAlign::Center;
            l.vAlign = VAlign::Middle;
        });
        ASSERT_TRUE(backend->runFrames(3));
        EXPECT_EQ(engine.frameCount(), 3);
        // Rounding each frame to whole microseconds would miss this value: 3 × 16,666 is 49,998
        // and 3 × 16,667 is 50,001.
        EXPECT_EQ(engine.timeMicros(), 50'000) << "three frames of 1/60 s";
        EXPECT_EQ(backend->renderer().counts().labels, 1);

        const fs::path file = run.folder() / "shot.png";
        std::string error;
        ASSERT_TRUE(backend->screenshot(file, error)) << error;
        PictureStats st = Screenshot::analyse(file);
        EXPECT_EQ(st.width, 120);
        EXPECT_EQ(st.height, 160);
        // The panel is 3200 of 19,200 pixels, about 0.167; the slack of 0.02 allows for 384
        // pixels.
        EXPECT_NEAR(st.coverage, 80.0 * 40 / (120 * 160), 0.02);
        EXPECT_GE(st.colours, 10) << "antialiased text brings in-between shades";

        backend->device().quit();
        EXPECT_FALSE(backend->runFrames(1)) << "quitting ends the run";
    }
}

// Counts what the backend's events did to it.
class Watcher : public Component, public PointerClickHandler {
public:
    int clicks = 0, focusLost = 0;
    void onPointerClick(const PointerEvent&) override { ++clicks; }

protected:
    // !focused is 1 when focus goes and 0 when it comes back, so gains leave the count alone.
    void onFocus(bool focused) override { focusLost += !focused; }
};

TEST(SdlBackend, QueuedSdlEventsReachTheSceneThroughTheFrameLoop) {
    test::OffscreenBackend run(100, 100);
    ASSERT_TRUE(run.opened()) << run.error();
    SdlBackend* backend = &run.backend();
    Engine& engine = run.engine();
    Element* button = Element::create("button"); // the lower-left quarter of the screen
    button->setAnchors({0, 0}, {0, 0});
    button->setPivot({0, 0});
    button->setSizeDelta({50, 50});
    button->addComponent<Image>();
    auto* w = button->addComponent<Watcher>();
    ASSERT_TRUE(backend->runFrames(1));

    // SDL_PushEvent copies the event into SDL's queue, so a local is enough. The event waits there
    // until the loop next runs, which is why a frame follows each push.
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    // SDL counts y downwards while the anchors count it upwards: 80 from the top of 100 is 20 from
    // the bottom, inside the 50 × 50 button.
    push(SDL_MOUSEBUTTONDOWN, 20, 80); // 20 from the left, 80 from the top
    ASSERT_TRUE(backend->runFrames(1));
    // The release is one pixel away from the press in both directions and must still make a click.
    push(SDL_MOUSEBUTTONUP, 21, 81);
    ASSERT_TRUE(backend->runFrames(1));
    EXPECT_EQ(w->clicks, 1);
    push(SDL_MOUSEBUTTONDOWN, 80, 20); // outside the button
    ASSERT_TRUE(backend->runFrames(1));
    push(SDL_MOUSEBUTTONUP, 80, 20);
    ASSERT_TRUE(backend->runFrames(1));
    EXPECT_EQ(w->clicks, 1);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    ASSERT_TRUE(backend->runFrames(1));
    EXPECT_EQ(w->focusLost, 1);
    EXPECT_FALSE(engine.focused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend->runFrames(1)) << "closing the window ends the run";
}

TEST(SdlBackend, NoDisplayMessageSaysHowToRunUnderAVirtualDisplay) {
    std::string m = SdlBackend::noDisplayMessage("marrowby", "No available video device");
    EXPECT_NE(m.find("No available video device"), std::string::npos);
    EXPECT_NE(m.find("xvfb-run -a marrowby"), std::string::npos);
}

} // namespace
} // namespace marrowby
