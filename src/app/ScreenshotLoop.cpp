/*
 * Drives a screenshot run from its first frame to its exit status. Before each frame it feeds at
 * most one step of pointer input and sets the clock, then runs the frame between the report's two
 * calls. After the loop, a tap or hold left undone ends the run before a picture is written;
 * otherwise the picture is saved, measured and judged.
 */
#include "app/ScreenshotLoop.h"

#include "app/App.h"
#include "app/AutoplayLobby.h"
#include "app/GameServices.h"
#include "app/LeagueScreenshot.h"
#include "app/RunReport.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace marrowby {

int ScreenshotLoop::Run(Engine& engine, GameServices& services, const AppOptions& o,
                        AutoplayPlan& plan, RunReport& report, CliIo& io) {
    SdlBackend& backend = services.backend();
    // The taps, one after another, each pressed on one frame and let go on the next once its
    // element is up; then the held element, pressed and kept down.
    std::vector<std::string> taps;
    // Splits at commas: "Menu,Options" gives "Menu" from 0 to 4, then "Options" from 5 to 12, and
    // 13 ends the loop. An empty option gives no taps.
    for (size_t from = 0; !o.tap.empty() && from <= o.tap.size();) {
        const size_t comma = std::min(o.tap.find(',', from), o.tap.size());
        taps.push_back(o.tap.substr(from, comma - from));
        from = comma + 1;
    }
    size_t nextTap = 0;
    bool pressed = false, holding = false;
    Vec2 tapPoint;
    // Fails while the element is absent, has no rectangle or is inactive; the loop then asks again
    // on the next frame.
    auto pointOf = [&engine](const std::string& name, Vec2& point) {
        const Element* e = engine.findElement(name);
        if (!e || !e->hasRect() || !e->activeInHierarchy()) return false;
        point = e->transformPoint(Vec3(e->rect().center())).xy();
        return true;
    };
    LeagueScreenshot::Prepare(o.league);
    for (int f = 0; f < o.frames; ++f) {
        LeagueScreenshot::Frame(o.league, f);
        if (pressed) {
            // Released where it was pressed, even if the element has since moved or gone.
            engine.input().feedPointerUp(tapPoint);
            engine.input().feedPointerGone();
            pressed = false;
            // A tap counts only once released, so three taps take at least six frames.
            ++nextTap;
        } else if (nextTap < taps.size()) {
            if (pointOf(taps[nextTap], tapPoint)) {
                engine.input().feedPointerDown(tapPoint);
                pressed = true;
            }
        } else if (!o.hold.empty() && !holding && pointOf(o.hold, tapPoint)) {
            engine.input().feedPointerDown(tapPoint);
            holding = true;
        }
        // Worked out from the frame count and not added up, so rounding never builds up: the first
        // frames get 16, 33 and 50 ms, and the 60th exactly 1000.
        services.frameClock().set(services.clockBase() + (engine.frameCount() + 1) * 1000 / 60);
        report.beginFrame();
        if (!backend.runFrames(1)) break;
        report.endFrame();
        const int hands = o.autoplay ? plan.handsStarted() : 0;
        // A long run says how it goes, so a slow leak shows before the end.
        if (o.hands > 0)
            if (auto line = report.progress(hands)) io.out(*line);
        // The count is of hands started, so a run of 100 ends when the 101st begins, after its
        // last progress line is out.
        if (o.hands > 0 && hands > o.hands) break;
    }
    if (nextTap < taps.size()) {
        io.err("marrowby: no element named '" + taps[nextTap] + "' to tap in " + o.scene + "\n");
        return App::BAD_ARGUMENTS;
    }
    if (!o.hold.empty() && !holding) {
        io.err("marrowby: no element named '" + o.hold + "' to hold in " + o.scene + "\n");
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
    // Either measure alone is enough: half the picture covered in 10 colours still fails. The file
    // is already written, so it can be looked at.
    if (st.coverage < BLANK_COVERAGE || st.colours < BLANK_COLOURS) {
        io.err("marrowby: the picture of " + o.scene + " is (nearly) blank\n");
        return App::BLANK_PICTURE;
    }
    return 0;
}

} // namespace marrowby
