/*
 * Sorts each frame of a run into up to two groups, at the table and with something moving there,
 * and turns the figures into text. beginFrame picks the groups from the state of the table,
 * endFrame closes the same ones, and the counts it raises feed the memory line that progress and
 * summary print. The two must be called in pairs around a frame, because the flags set by the
 * first steer the second. Memory figures are read from the process's status text under /proc.
 */
#include "app/RunReport.h"

#include "anim/CustomAnimator.h"
#include "platform/core/Ref.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/Opponent.h"
#include "table/Player.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <utility>

namespace marrowby {

namespace {

// A queue with a step that moves an element: pauses and sounds have none.
bool moving(const CustomAnimator* a) {
    if (!a) return false;
    for (const CustomAnimationPtr& step : a->animations)
        if (step && step->target) return true;
    return false;
}

// Cards being dealt or turned, or chips in flight, anywhere on the table.
bool tableAnimating() {
    const GameComponent* table = GameComponent::singleton.get();
    // Without a table nothing counts as moving, whatever steps the shared animators still hold.
    if (!table) return false;
    if (moving(GameBoard::cardAnimator.get()) || moving(GameBoard::chipAnimator.get()) ||
        moving(Player::animator.get()) || moving(Player::cardAnimator2.get()))
        return true;
    for (const Ref<Opponent>& o : table->opponents)
        if (o && moving(o->animator.get())) return true;
    return false;
}

// Reads the number on the line named exactly key: the colon must follow at once, so a longer name
// that begins with key is passed over. "VmRSS:  5120 kB" gives 5120. The result is 0 when the
// file, the line or its digits are missing, or the number does not fit.
int64_t statusKilobytes(std::string_view key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() ||
            line[key.size()] != ':')
            continue;
        const size_t at = line.find_first_of("0123456789");
        if (at == std::string::npos) return 0;
        const size_t end = line.find_first_not_of("0123456789", at);
        const std::string_view digits(line.data() + at,
                                      (end == std::string::npos ? line.size() : end) - at);
        int64_t kb = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), kb);
        return r.ec == std::errc() && r.ptr == digits.data() + digits.size() ? kb : 0;
    }
    return 0;
}

} // namespace

RunReport::RunReport(bool measuring) : measuring_(measuring) {
    tableFrames_.skipFirst(5);
}

// Both flags are settled before the frame runs and kept for endFrame, so a table that opens or a
// motion that stops during the frame cannot leave a begin without its end.
void RunReport::beginFrame() {
    atTable_ = measuring_ && GameComponent::singleton.get() != nullptr;
    animating_ = measuring_ && tableAnimating();
    if (atTable_) tableFrames_.begin();
    if (animating_) animatingFrames_.begin();
}

void RunReport::endFrame() {
    // Counted with or without measuring. A measured frame with motion raises the total of both
    // counters by 3: one here and one for each group.
    ++framesRun_;
    if (atTable_) {
        tableFrames_.end();
        ++statSamples_;
    }
    if (animating_) {
        animatingFrames_.end();
        ++statSamples_;
    }
}

std::optional<std::string> RunReport::progress(int hands) {
    // hands counts hands started, so the line for 100 is due when the 101st starts: 101 % 100 is
    // 1. reportedHands_ keeps it from repeating on later frames of that hand, and the last test
    // keeps the very first hand quiet.
    if (hands <= reportedHands_ || hands % HANDS_PER_REPORT != 1 || hands <= 1) return {};
    reportedHands_ = hands;
    // Without --stats no samples are kept, and none are counted.
    return "hands " + std::to_string(hands - 1) + ": " +
           memoryText(measuring_ ? framesRun_ + statSamples_ : 0);
}

std::string RunReport::memoryLine() const {
    return memoryText(framesRun_ + statSamples_);
}

// Resident memory, with what the frame statistics themselves hold: every sample is a CPU and a
// wall time, which over a long run is megabytes the game does not use.
std::string RunReport::memoryText(int64_t samples) {
    char buf[200];
    // Each sample is taken as two 64-bit times, 16 bytes: 65536 samples show as 1.0 MB.
    std::snprintf(buf, sizeof buf,
                  "resident memory: %.1f MB now, %.1f MB at most (frame statistics: %.1f MB)\n",
                  static_cast<double>(ResidentKilobytes()) / 1024.0,
                  static_cast<double>(PeakResidentKilobytes()) / 1024.0,
                  static_cast<double>(samples) * 2 * sizeof(int64_t) / (1024.0 * 1024.0));
    return buf;
}

std::string RunReport::summary(const FrameStats& allFrames, std::optional<int> handsStarted) const {
    std::string report = allFrames.report();
    if (handsStarted) report += "hands started: " + std::to_string(*handsStarted) + "\n";
    for (auto [what, st] : {std::pair{"at the table", &tableFrames_},
                            std::pair{"while cards or chips move", &animatingFrames_}}) {
        // A group with no frames gets no line, rather than one of empty figures.
        if (st->cpu().frames == 0) continue;
        const FrameStats::Summary c = st->cpu();
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "frame cpu ms %s, over %d frames: mean %.3f  median %.3f  p95 %.3f"
                      "  max %.3f\n",
                      what, c.frames, c.meanMs, c.medianMs, c.p95Ms, c.maxMs);
        report += buf;
    }
    return report + memoryLine();
}

int64_t RunReport::ResidentKilobytes() {
    return statusKilobytes("VmRSS");
}

int64_t RunReport::PeakResidentKilobytes() {
    return statusKilobytes("VmHWM");
}

} // namespace marrowby
