// Opening addresses on a desktop: the address is handed, as one argument and never through a
// shell, to the desktop's opener (xdg-open). Store addresses ("market://details?id=...") have
// no desktop handler, so they are opened as the store's web page instead.
#pragma once

#include "platform/core/Services.h"

#include <string>
#include <vector>

namespace marrowby {

class DesktopServices : public Services {
public:
    static constexpr const char* STORE_WEB_PAGE = "https://play.google.com/store/apps/";

    // opener: the program to run, looked up on PATH when it has no '/'.
    explicit DesktopServices(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    // What the opener is given for an accepted address.
    static std::string desktopAddress(std::string_view address);
    // Waits for every opener started so far to finish; how many exited with status 0.
    int waitForOpeners();

protected:
    bool open(std::string_view address) override;

private:
    void reapFinished();
    std::string opener_;
    std::vector<int> children_;
};

} // namespace marrowby
