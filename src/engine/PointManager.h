// The rolling 24-hour history of the league point total, so the server can be told the gain
// over the last day as well as the total. One small file, "/points" in the data folder,
// rewritten whole (through FileUtil0's temporary file and backup) on every update:
//
//   int count, then count × (int time, int points), big-endian, oldest first
//
// where time is a reading of Util::NowInSeconds() and points the total just before that
// update. Main thread only.
#pragma once

#include "foundation/Pair.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace marrowby {

class PointManager {
public:
    using Entry = Pair<int, int>; // x the time, y the points before the update

    // The oldest age an entry may have and still count: one day less a second.
    static constexpr int32_t MAX_AGE_SECONDS = 86399;

    // Records an update of the total from previousPoints to currentPoints and returns the gain
    // over the last 24 hours: currentPoints minus the points of the oldest entry kept (just
    // currentPoints - previousPoints when there is none). A damaged history is logged and
    // replaced by its backup, or else started afresh; a file that cannot be written is
    // logged. Neither stops the update.
    static int PointsUpdated(int previousPoints, int currentPoints);

    // The history as stored now (empty when there is none or it cannot be read).
    static std::vector<Entry> ReadHistory();
    // The history file: the data folder + "/points".
    static std::string PointsPath();

    // The file's bytes for a history, and back; none when the bytes are not a whole history.
    static std::vector<uint8_t> Encode(const std::vector<Entry>& entries);
    static std::optional<std::vector<Entry>> Decode(std::span<const uint8_t> bytes);
};

} // namespace marrowby
