// The files an SQLite store keeps beside it (its write-ahead log, the log's index, the rollback
// journal), and the names a damaged store is set aside under. Shared by every store the game
// keeps, so each one moves its damaged file and side files the same way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace marrowby::StoreFiles {

inline constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix);
// Something is at p: a file, a folder, even a link to nowhere.
bool present(const std::filesystem::path& p);
// The local time as 20261225-134500, for the names of set-aside files.
std::string timestamp();
// A free "<file>.broken-<time>" name (with "-2", "-3"… when that is taken).
std::filesystem::path asideName(const std::filesystem::path& file);
// Moves the side files of file to those of target. They go first and with the store: a log
// left beside a new file of the same name would be replayed into it.
void moveSideFiles(const std::filesystem::path& file, const std::filesystem::path& target);

} // namespace marrowby::StoreFiles
