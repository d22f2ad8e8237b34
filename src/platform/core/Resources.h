// Shipped resources: bytes by name. The game reads them from its assets folder;
// tests register bytes in memory. A missing resource is none, never an error, and
// a name that would reach outside the folder is refused as missing.
#pragma once

#include "platform/core/DataFolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

using Bytes = std::vector<uint8_t>;

class Resources {
public:
    virtual ~Resources() = default;
    // The bytes of resource name, or none.
    virtual std::optional<Bytes> Load(std::string_view name) const = 0;
    // Drops whatever is cached for resources no longer in use.
    virtual void UnloadUnused() {}

    // A name is safe when it is relative and has no "." or ".." part and no
    // backslash, empty part or NUL; only safe names are ever looked up.
    static bool IsSafeName(std::string_view name);
};

// Resources from a folder. Load(name) tries name, then name with ".bytes", ".bin",
// ".png" and ".wav" appended, and gives the first regular file found.
class FolderResources : public Resources {
public:
    static constexpr const char* FLAG = "--assets";
    static constexpr const char* ENV = "MARROWBY_ASSETS_DIR";
    // The suffixes tried after the bare name, in order.
    static constexpr std::array<const char*, 4> SUFFIXES = {".bytes", ".bin", ".png", ".wav"};

    explicit FolderResources(std::filesystem::path root);
    std::optional<Bytes> Load(std::string_view name) const override;
    const std::filesystem::path& root() const { return root_; }

    // The assets folder: the flag, then the variable, then "assets" beside the
    // executable, then "../assets" beside it, then builtIn (the build's
    // MARROWBY_ASSETS_DIR, passed by the caller). The first that is a folder wins;
    // with none, builtIn is returned as it is (loads then find nothing) and logged.
    static std::filesystem::path Locate(const LaunchOptions& options, std::string_view builtIn);

private:
    std::filesystem::path root_;
};

// Resources held in memory, for tests. Names added here win; others are asked of
// the fallback (when one is given), so a test can replace one file of the assets.
class MemoryResources : public Resources {
public:
    explicit MemoryResources(const Resources* fallback = nullptr) : fallback_(fallback) {}

    void Add(std::string name, Bytes bytes);
    void Add(std::string name, std::string_view text);
    void Remove(std::string_view name);
    std::optional<Bytes> Load(std::string_view name) const override;

private:
    std::map<std::string, Bytes, std::less<>> entries_;
    const Resources* fallback_;
};

} // namespace marrowby
