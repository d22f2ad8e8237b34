// Writes that reach the disk before the call returns. Safe file replacement (write a
// temporary file, then rename it over the target) is only crash-proof when the new
// bytes are on the disk before the rename, and the rename itself once it is done.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace marrowby {

class DurableFile {
public:
    // Writes bytes to path (creating or truncating it) and flushes them to the disk.
    // Throws std::filesystem::filesystem_error when the file cannot be written.
    static void WriteAndSync(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    // Flushes a folder's entries, so a rename inside it survives a power cut. Best
    // effort: a folder that cannot be flushed is left as it is.
    static void SyncFolder(const std::filesystem::path& folder);
};

} // namespace marrowby
