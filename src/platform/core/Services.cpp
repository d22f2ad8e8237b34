/*
 * Checks an address against a short list of schemes before passing it to the platform's open().
 */
#include "platform/core/Services.h"

#include "platform/core/Log.h"

#include <cctype>
#include <string>

namespace marrowby {

bool Services::isAllowedAddress(std::string_view a) {
    // The cast keeps bytes above 0x7f, negative where char is signed, from counting as control
    // characters.
    for (char c : a)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    auto colon = a.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : a.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = a.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "mailto" || scheme == "market") return !rest.empty();
    return false;
}

bool Services::openUrl(std::string_view address) {
    if (!isAllowedAddress(address)) {
        Log::line("REFUSED TO OPEN ADDRESS: " + std::string(address));
        return false;
    }
    return open(address);
}

} // namespace marrowby
