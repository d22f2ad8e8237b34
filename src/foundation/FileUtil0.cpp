/*
 * Works on UTF-8 path strings by turning each into a filesystem path and handing it to the
 * standard library. Queries use the error_code overloads, so a missing item becomes false or none,
 * while operations that change the disk throw. Writing takes a fixed order: temporary file, backup
 * name, rename, then folder sync. Listing and copying share the helpers at the top, which look at
 * one folder level at a time.
 */
#include "foundation/FileUtil0.h"

#include "platform/core/DurableFile.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace marrowby {

namespace fs = std::filesystem;

namespace {

// Going through u8string makes the bytes count as UTF-8 on every platform; a plain std::string
// would be read in the native narrow encoding, which on Windows need not be UTF-8.
fs::path pathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string nameOf(const fs::path& p) {
    std::u8string s = p.filename().u8string();
    return std::string(s.begin(), s.end());
}

// keep picks the entries by kind. Only the folder test is silent: a failure while opening or
// walking the folder still throws.
template <typename Keep>
std::optional<std::vector<std::string>> entries(const std::string& path, Keep keep) {
    std::error_code ec;
    fs::path folder = pathOf(path);
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (keep(e)) names.push_back(nameOf(e.path()));
    }
    // The folder's own order differs between file systems; sorted, it is the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// With copy_options::none, copy_file throws if the destination file exists, which ends the whole
// copy; files copied before that stay. Entries that are neither regular files nor folders are
// skipped.
void copyTree(const fs::path& source, const fs::path& destination, bool copySubDirs) {
    fs::create_directories(destination);
    for (const fs::directory_entry& e : fs::directory_iterator(source)) {
        if (e.is_regular_file()) {
            fs::copy_file(e.path(), destination / e.path().filename(), fs::copy_options::none);
        } else if (copySubDirs && e.is_directory()) {
            copyTree(e.path(), destination / e.path().filename(), true);
        }
    }
}

} // namespace

bool FileUtil0::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(pathOf(path), ec);
}

std::optional<std::vector<uint8_t>> FileUtil0::ReadFileBytes(const std::string& path) {
    fs::path p = pathOf(path);
    std::error_code ec;
    fs::file_status status = fs::status(p, ec);
    // This test stands before the one on ec because a missing file can set ec as well, and it must
    // give none, not an exception.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) throw fs::filesystem_error("cannot read", p, ec);
    if (!fs::is_regular_file(status)) {
        throw fs::filesystem_error("cannot read", p,
                                   std::make_error_code(std::errc::is_a_directory));
    }
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw fs::filesystem_error("cannot open", p,
                                   std::make_error_code(std::errc::permission_denied));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        throw fs::filesystem_error("cannot read", p, std::make_error_code(std::errc::io_error));
    return bytes;
}

void FileUtil0::WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    Log::line("WRITING FILE: " + path);
    const fs::path target = pathOf(path);
    // The temporary file sits in the target's own folder, so the rename below stays within one
    // file system. Writing "a.dat" goes through "a.dat.tmp" and leaves the old content as
    // "a.dat.bak".
    const fs::path tmp = pathOf(path + ".tmp");
    const fs::path bak = pathOf(path + ".bak");
    DurableFile::WriteAndSync(tmp, bytes);
    std::error_code ec;
    if (fs::exists(target, ec)) {
        // A second name for the old content first, then one rename over the target:
        // at every moment the target holds either the old or the new bytes.
        fs::remove(bak);
        // A hard link cannot be made over an existing name, hence the removal above. Where linking
        // fails, for instance on a file system without hard links, the old content is copied
        // instead.
        fs::create_hard_link(target, bak, ec);
        if (ec) fs::copy_file(target, bak, fs::copy_options::overwrite_existing);
    }
    fs::rename(tmp, target);
    // The rename changes the folder's entries, not the file's bytes, so the folder is synced
    // separately and last.
    DurableFile::SyncFolder(target.parent_path());
}

void FileUtil0::Delete(const std::string& path) {
    Log::line("DELETING FILE: " + path);
    fs::remove(pathOf(path));
}

void FileUtil0::DeleteDirectory(const std::string& path) {
    Log::line("DELETING DIRECTORY: " + path);
    fs::remove_all(pathOf(path));
}

void FileUtil0::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(pathOf(path), ec)) return;
    Log::line("CREATING DIRECTORY: " + path);
    fs::create_directories(pathOf(path));
}

void FileUtil0::CopyDirectory(const std::string& source, const std::string& destination,
                              bool copySubDirs) {
    std::error_code ec;
    // Checked before copyTree, which creates the destination first; a wrong source thus leaves no
    // empty folder behind.
    if (!fs::is_directory(pathOf(source), ec)) {
        throw FileError("Source directory does not exist or could not be found: " + source);
    }
    copyTree(pathOf(source), pathOf(destination), copySubDirs);
}

std::optional<std::vector<std::string>> FileUtil0::FilesInPath(const std::string& path) {
    return entries(path, [](const fs::directory_entry& e) { return e.is_regular_file(); });
}

std::optional<std::vector<std::string>> FileUtil0::DirectoriesInPath(const std::string& path) {
    return entries(path, [](const fs::directory_entry& e) { return e.is_directory(); });
}

} // namespace marrowby
