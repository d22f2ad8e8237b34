#include "engine/PointManager.h"

#include "foundation/FileUtil0.h"
#include "foundation/Message.h"
#include "foundation/Util.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace marrowby {

namespace {

constexpr int kEntryBytes = 8;

std::string dataFolderText() {
    const std::u8string folder = Engine::current().dataFolder().u8string();
    return std::string(folder.begin(), folder.end());
}

// The history in the file at path: none when there is no file, or when it is damaged or
// unreadable (logged).
std::optional<std::vector<PointManager::Entry>> readFrom(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = FileUtil0::ReadFileBytes(path);
    } catch (const std::exception& e) {
        Log::line("CANNOT READ POINTS FILE: " + path + " (" + e.what() + ")");
        return std::nullopt;
    }
    if (!bytes) return std::nullopt;
    std::optional<std::vector<PointManager::Entry>> entries = PointManager::Decode(*bytes);
    if (!entries)
        Log::line("DAMAGED POINTS FILE: " + path + " (" + std::to_string(bytes->size()) +
                  " bytes)");
    return entries;
}

// The stored history. A damaged file falls back to the backup FileUtil0 keeps of the previous
// version, which lacks only the latest update; a missing file is simply no history yet.
std::vector<PointManager::Entry> loadHistory(const std::string& path) {
    if (!FileUtil0::Exists(path)) return {};
    if (auto entries = readFrom(path)) return std::move(*entries);
    if (auto backup = readFrom(path + ".bak")) {
        Log::line("POINTS HISTORY RESTORED FROM BACKUP");
        return std::move(*backup);
    }
    Log::line("POINTS HISTORY STARTED AFRESH");
    return {};
}

int clampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

std::string PointManager::PointsPath() {
    return dataFolderText() + "/points";
}

std::vector<uint8_t> PointManager::Encode(const std::vector<Entry>& entries) {
    Message m;
    m.write4Bytes(static_cast<int>(entries.size()));
    for (const Entry& e : entries) {
        m.write4Bytes(e.x);
        m.write4Bytes(e.y);
    }
    return m.returnBytes();
}

std::optional<std::vector<PointManager::Entry>>
PointManager::Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return std::nullopt;
    Message m(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const int count = m.read4Bytes();
    // Checked before anything is read so a damaged count cannot ask for a huge list.
    if (count < 0 || (bytes.size() - 4) != static_cast<size_t>(count) * kEntryBytes)
        return std::nullopt;
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int time = m.read4Bytes();
        const int points = m.read4Bytes();
        entries.emplace_back(time, points);
    }
    return entries;
}

std::vector<PointManager::Entry> PointManager::ReadHistory() {
    if (!Engine::find()) return {};
    return loadHistory(PointsPath());
}

int PointManager::PointsUpdated(int previousPoints, int currentPoints) {
    if (!Engine::find()) return clampToInt(int64_t{currentPoints} - previousPoints);
    const int32_t now = Util::NowInSeconds();
    Log::line("FILE PATH: " + dataFolderText());
    const std::string path = PointsPath();

    std::vector<Entry> kept;
    for (const Entry& e : loadHistory(path)) {
        const int32_t age = Util::SecondsBetween(e.x, now);
        // Ages are wrapping differences, so an entry is never lost to the clock's wrap. A small
        // negative age is a local clock set back (daylight saving) and still counts; an entry
        // dated more than a day ahead comes from a clock set far back since, and would
        // otherwise fix the day's baseline until the clock caught up with it.
        if (age <= MAX_AGE_SECONDS && age > -MAX_AGE_SECONDS - 1) kept.push_back(e);
    }
    kept.emplace_back(now, previousPoints);

    try {
        FileUtil0::WriteFileBytes(path, Encode(kept));
    } catch (const std::exception& e) {
        // The total is already saved in the preferences; only the day's history suffers.
        Log::line("CANNOT WRITE POINTS FILE: " + path + " (" + e.what() + ")");
    }
    return clampToInt(int64_t{currentPoints} - kept.front().y);
}

} // namespace marrowby
