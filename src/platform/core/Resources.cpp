/*
 * Finds the assets folder and serves bytes by name, either from that folder or from a map in
 * memory. Locate() picks the root a FolderResources is built with; its Load() checks the name
 * before it touches the disk, then tries the candidate files in turn. MemoryResources answers from
 * its own entries first and passes other names on to its fallback.
 */
#include "platform/core/Resources.h"

#include "platform/core/Log.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace marrowby {

namespace {

// An empty file gives an empty vector, which is not the same as none. Only an error while reading
// is logged, since a missing file is normal while suffixes are being tried.
std::optional<Bytes> readFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::line("RESOURCES: CANNOT READ " + path.string());
        return std::nullopt;
    }
    return bytes;
}

std::filesystem::path executableFolder(const LaunchOptions& options) {
    std::error_code ec;
    if (!options.program.empty()) {
        std::filesystem::path p = std::filesystem::weakly_canonical(options.program, ec);
        if (!ec) return p.parent_path();
    }
    // On Linux this link names the running program, which helps when the launch options carry no
    // usable path. If it fails too, the result is an empty path and the caller skips the folders
    // beside the executable.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

bool isFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

} // namespace

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" start becomes 2, the size of the name, and
    // one more round finds an empty part and refuses it.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

FolderResources::FolderResources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<Bytes> FolderResources::Load(std::string_view name) const {
    // This must come before the join below: joining an absolute path would replace root_
    // altogether.
    if (!IsSafeName(name)) {
        Log::line("RESOURCES: REFUSED NAME OUTSIDE THE ASSETS FOLDER: " + std::string(name));
        return std::nullopt;
    }
    std::filesystem::path base = root_ / std::filesystem::path(name);
    if (auto bytes = readFile(base)) return bytes;
    for (const char* suffix : SUFFIXES) {
        std::filesystem::path candidate = base;
        // += adds the suffix without a separator and keeps any extension, so "a.b" becomes
        // "a.b.png".
        candidate += suffix;
        if (auto bytes = readFile(candidate)) return bytes;
    }
    return std::nullopt;
}

std::filesystem::path FolderResources::Locate(const LaunchOptions& options,
                                              std::string_view builtIn) {
    // A path given by the flag or the variable is returned even when it is no folder; that is only
    // logged, and the search does not go on. An empty flag value counts as not given.
    if (auto f = options.flag(FLAG); f && !f->empty()) {
        if (!isFolder(*f)) Log::line("RESOURCES: NO ASSETS FOLDER AT " + *f);
        return *f;
    }
    if (auto v = options.variable(ENV)) {
        if (!isFolder(*v)) Log::line("RESOURCES: NO ASSETS FOLDER AT " + *v);
        return *v;
    }
    std::filesystem::path exe = executableFolder(options);
    if (!exe.empty()) {
        if (isFolder(exe / "assets")) return exe / "assets";
        if (isFolder(exe.parent_path() / "assets")) return exe.parent_path() / "assets";
    }
    if (!isFolder(std::filesystem::path(builtIn))) {
        Log::line("RESOURCES: NO ASSETS FOLDER FOUND; RESOURCES WILL BE MISSING");
    }
    return std::filesystem::path(builtIn);
}

void MemoryResources::Add(std::string name, Bytes bytes) {
    entries_.insert_or_assign(std::move(name), std::move(bytes));
}

void MemoryResources::Add(std::string name, std::string_view text) {
    Add(std::move(name), Bytes(text.begin(), text.end()));
}

void MemoryResources::Remove(std::string_view name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) entries_.erase(it);
}

std::optional<Bytes> MemoryResources::Load(std::string_view name) const {
    auto it = entries_.find(name);
    // Entries match the exact name, with no suffix tried, and the caller gets a copy.
    if (it != entries_.end()) return it->second;
    return fallback_ ? fallback_->Load(name) : std::nullopt;
}

} // namespace marrowby
