// What a screenshot or demo run says about itself with --stats: the frame times at the table
// and while cards or chips move there, the resident memory, and a progress line every hundred
// hands of a long autoplay run, so a slow leak shows before the end. The report only measures;
// the loop that runs the frames calls beginFrame and endFrame around each one.
#pragma once

#include "platform/sdl/FrameStats.h"

#include <cstdint>
#include <optional>
#include <string>

namespace marrowby {

class RunReport {
public:
    // Hands between the progress lines of a long run.
    static constexpr int HANDS_PER_REPORT = 100;

    // measuring: take frame times (--stats); without it the report still gives progress lines.
    explicit RunReport(bool measuring);

    // Around one frame: counts it as a table frame, and as an animating one when something on
    // the table moves as it begins.
    void beginFrame();
    void endFrame();

    // The progress line to print once hands have started in the run, or none: one line on
    // resident memory every HANDS_PER_REPORT hands.
    std::optional<std::string> progress(int hands);

    // The closing report: the backend's frame statistics, the hands started (autoplay runs),
    // the table's frame times and the memory line.
    std::string summary(const FrameStats& allFrames, std::optional<int> handsStarted) const;

    // Resident memory now, with what the frame statistics hold besides the backend's one
    // sample a frame.
    std::string memoryLine() const;

    // Resident memory of this process now and at its peak, in kilobytes (0 when unknown).
    static int64_t ResidentKilobytes();
    static int64_t PeakResidentKilobytes();

private:
    // The memory line for a run whose statistics hold samples samples.
    static std::string memoryText(int64_t samples);

    bool measuring_;
    // Frames of the table alone, and those in which something on it moves (the table's first
    // frames load its pictures, so they are left out).
    FrameStats tableFrames_, animatingFrames_;
    bool atTable_ = false, animating_ = false;
    // Frames run, and the samples the statistics above keep.
    int64_t framesRun_ = 0, statSamples_ = 0;
    int reportedHands_ = 0;
};

} // namespace marrowby
