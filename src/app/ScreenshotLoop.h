// The frame loop of a screenshot run: it runs the frames the options ask for on an offscreen
// backend, with the clock moving exactly with them, taps the element named by --tap once it is
// up (pressed on one frame, released on the next, as a finger would), stops early once an
// autoplay run has played its hands, then writes the picture and says what is in it. A picture
// that shows next to nothing is an error of its own, so a scene that failed to build does not
// pass for a screenshot.
#pragma once

#include "app/AppArgs.h"
#include "foundation/CliIo.h"

namespace marrowby {

class Engine;
class GameServices;
class RunReport;
struct AutoplayPlan;

class ScreenshotLoop {
public:
    // A picture with less than this share of pixels off its background, or fewer colours,
    // shows next to nothing: a page with only its title, or a scene that failed to build.
    static constexpr double BLANK_COVERAGE = 0.02;
    static constexpr int BLANK_COLOURS = 16;

    // Runs the frames on engine, which runs on services; returns the exit status.
    static int Run(Engine& engine, GameServices& services, const AppOptions& options,
                   AutoplayPlan& plan, RunReport& report, CliIo& io);
};

} // namespace marrowby
