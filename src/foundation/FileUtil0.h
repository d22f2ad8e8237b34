// The few file operations the game needs, on UTF-8 path strings. Every write goes
// through a temporary file beside the target that is then swapped in, keeping the
// previous content as a ".bak", so an interrupted write never leaves a half-written
// file under the target's name.
//
// Reading a missing file or folder gives none. Every other file-system failure is
// thrown to the caller (std::filesystem::filesystem_error, or FileError for the
// failures these operations detect themselves). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace marrowby {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileUtil0 {
public:
    // Whether a file (not a folder) exists at path.
    static bool Exists(const std::string& path);
    // The whole file, or none when no file is there.
    static std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
    // Writes path + ".tmp", flushes it to disk, then puts it in place of path in one
    // rename; the old content (if any) becomes path + ".bak", replacing an older one.
    static void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);
    // Deletes the file; a missing one is not an error.
    static void Delete(const std::string& path);
    // Deletes the folder with everything in it; a missing one is not an error.
    static void DeleteDirectory(const std::string& path);
    // Creates the folder with its missing parents unless it exists.
    static void EnsureDirectory(const std::string& path);
    // Copies the files of source into destination (created if missing), and with
    // copySubDirs the folders below, recursively. A file already present at the
    // destination is an error and is not overwritten.
    static void CopyDirectory(const std::string& source, const std::string& destination,
                              bool copySubDirs);
    // Names (without the folder) of the files directly in path, sorted; none when
    // path is not a folder.
    static std::optional<std::vector<std::string>> FilesInPath(const std::string& path);
    // Names of the folders directly in path, sorted; none when path is not a folder.
    static std::optional<std::vector<std::string>> DirectoriesInPath(const std::string& path);
};

} // namespace marrowby
