/*
 * Starts the desktop's opener on an address as a child process and returns without waiting for it.
 * The ids of started children gather in children_. Each open() first drops the ended ones without
 * blocking, and waitForOpeners() blocks on the rest and empties the list.
 */
#include "platform/sdl/DesktopServices.h"

#include "platform/core/Log.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace marrowby {

std::string DesktopServices::desktopAddress(std::string_view address) {
    constexpr std::string_view market = "market://";
    if (address.size() >= market.size()) {
        std::string scheme(address.substr(0, market.size()));
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme == market) return STORE_WEB_PAGE + std::string(address.substr(market.size()));
    }
    return std::string(address);
}

void DesktopServices::reapFinished() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        // Zero means still running. Otherwise the entry goes and the next one slides into place i,
        // so i must not advance.
        if (waitpid(children_[i], &status, WNOHANG) != 0) {
            children_.erase(children_.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool DesktopServices::open(std::string_view address) {
    reapFinished();
    std::string target = desktopAddress(address);
    std::string program = opener_;
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    int err = opener_.find('/') == std::string::npos
                  ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)
                  : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // The spawn calls return the error number itself; errno is not used.
    if (err != 0) {
        Log::line("OPEN ADDRESS FAILED: " + opener_ + ": " + std::strerror(err));
        return false;
    }
    Log::line("OPENING ADDRESS: " + target);
    children_.push_back(pid);
    return true;
}

int DesktopServices::waitForOpeners() {
    int ok = 0;
    for (int pid : children_) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++ok;
    }
    children_.clear();
    return ok;
}

} // namespace marrowby
