// Reads small files (settings, the device id) whole, with a cap on their size and only from
// regular files: a settings path that names /dev/zero would otherwise be read until memory
// runs out, and a FIFO would hold the start until something writes to it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace marrowby {

class SmallFile {
public:
    enum class Status {
        Ok,
        Missing,    // nothing at the path
        NotRegular, // a folder, a device, a FIFO, a socket
        TooLarge,   // more than the cap allows
        Unreadable, // could not be opened or read (the reason is in error)
    };
    struct Result {
        Status status = Status::Missing;
        std::string bytes;
        // For the log: what went wrong, in a few words.
        std::string error;
        bool ok() const { return status == Status::Ok; }
    };

    // The whole file when it is a regular file of at most maxBytes. Never blocks on a FIFO and
    // never reads more than maxBytes + 1 bytes.
    static Result Read(const std::filesystem::path& path, size_t maxBytes);
};

} // namespace marrowby
