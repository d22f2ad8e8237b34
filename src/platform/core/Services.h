// Handing things to the platform outside the game: opening an address (a store page, a mail,
// a web page). Only http, https, mailto and market addresses are ever passed on, and never
// through a shell; anything else is refused and logged.
#pragma once

#include <string_view>

namespace marrowby {

class Services {
public:
    virtual ~Services() = default;

    // Opens the address with the platform; false (and a log line) when it was refused or the
    // platform has nothing to open it with, so the caller can tell the user.
    bool openUrl(std::string_view address);
    // Whether an address has one of the accepted schemes and no control characters.
    static bool isAllowedAddress(std::string_view address);

protected:
    // Called with accepted addresses only; false when nothing could be started to open it.
    virtual bool open(std::string_view address) = 0;
};

} // namespace marrowby
