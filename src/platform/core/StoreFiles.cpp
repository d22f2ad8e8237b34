/*
 * Builds the names a store's files are set aside under and renames its side files to match.
 */
#include "platform/core/StoreFiles.h"

#include <ctime>
#include <system_error>

namespace marrowby::StoreFiles {

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// symlink_status does not follow links, so a dangling link counts as present; a status that cannot
// be read counts as absent.
bool present(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found &&
           !ec;
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::filesystem::path asideName(const std::filesystem::path& file) {
    std::filesystem::path target = withSuffix(file, ".broken-" + timestamp());
    // The plain name is tried first; with it and "-2" taken, the loop ends on "-3".
    for (int n = 2; present(target); ++n)
        target = withSuffix(file, ".broken-" + timestamp() + "-" + std::to_string(n));
    return target;
}

void moveSideFiles(const std::filesystem::path& file, const std::filesystem::path& target) {
    for (const char* side : SIDE_FILES) {
        const std::filesystem::path from = withSuffix(file, side);
        std::error_code ec;
        // An error lands in ec instead of throwing, so the remaining side files are still tried.
        if (present(from)) std::filesystem::rename(from, withSuffix(target, side), ec);
    }
}

} // namespace marrowby::StoreFiles
