#include "app/ScreenshotLoop.h"

#include "app/App.h"
#include "app/AutoplayLobby.h"
#include "app/GameServices.h"
#include "app/RunReport.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace marrowby {

int ScreenshotLoop::Run(Engine& engine, GameServices& services, const AppOptions& o,
                        AutoplayPlan& plan, RunReport& report, CliIo& io) {
    SdlBackend& backend = services.backend();
    enum class Tap { Waiting, Pressed, Done } tap = o.tap.empty() ? Tap::Done : Tap::Waiting;
    Vec2 tapPoint;
    for (int f = 0; f < o.frames; ++f) {
        if (tap == Tap::Pressed) {
            engine.input().feedPointerUp(tapPoint);
            engine.input().feedPointerGone();
            tap = Tap::Done;
        } else if (tap == Tap::Waiting) {
            const Element* e = engine.findElement(o.tap);
            if (e && e->hasRect() && e->activeInHierarchy()) {
                tapPoint = e->transformPoint(Vec3(e->rect().center())).xy();
                engine.input().feedPointerDown(tapPoint);
                tap = Tap::Pressed;
            }
        }
        services.frameClock().set(services.clockBase() + (engine.frameCount() + 1) * 1000 / 60);
        report.beginFrame();
        if (!backend.runFrames(1)) break;
        report.endFrame();
        const int hands = o.autoplay ? plan.handsStarted() : 0;
        // A long run says how it goes, so a slow leak shows before the end.
        if (o.hands > 0)
            if (auto line = report.progress(hands)) io.out(*line);
        if (o.hands > 0 && hands > o.hands) break;
    }
    if (tap != Tap::Done) {
        io.err("marrowby: no element named '" + o.tap + "' to tap in " + o.scene + "\n");
        return App::BAD_ARGUMENTS;
    }
    std::string error;
    if (!backend.screenshot(o.screenshot, error)) {
        io.err("marrowby: cannot write " + o.screenshot + ": " + error + "\n");
        return 1;
    }
    const PictureStats st = Screenshot::analyse(std::filesystem::path(o.screenshot));
    char buf[256];
    std::snprintf(buf, sizeof buf, "wrote %s: %d x %d, coverage %.3f, %d colours\n",
                  o.screenshot.c_str(), st.width, st.height, st.coverage, st.colours);
    io.out(buf);
    if (st.coverage < BLANK_COVERAGE || st.colours < BLANK_COLOURS) {
        io.err("marrowby: the picture of " + o.scene + " is (nearly) blank\n");
        return App::BLANK_PICTURE;
    }
    return 0;
}

} // namespace marrowby
