// An exclusive hold on the data folder for as long as the object lives, so that two copies of
// the game never play on one store: the second would return the first copy's table chips to
// its own bankroll while the first still plays with them. The hold is an flock() on a small
// file in the folder; the system drops it when the process ends in any way, a crash or a kill
// included, so a stale lock file never keeps the game from starting.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace marrowby {

class FolderLock {
public:
    static constexpr const char* FILE_NAME = "marrowby.lock";

    enum class Outcome {
        Held,          // this object holds the folder
        HeldElsewhere, // another process (or another FolderLock in this one) holds it
        Failed,        // no lock can be taken there (the reason is in error)
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        // The lock while it is held; none otherwise.
        std::unique_ptr<FolderLock> lock;
        // HeldElsewhere: the holder's process id as it wrote it (0 when unknown).
        long holder = 0;
        std::string error;
    };

    // Tries once, without waiting.
    static Result Acquire(const std::filesystem::path& folder);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace marrowby
