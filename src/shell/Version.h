// The rewarded-video service's ids of the running build, looked up by the app's package
// identifier in the settings' table (a build not listed gets two empty strings).
#pragma once

#include <string>

namespace marrowby {

class Version {
public:
    static std::string AdMobAppID();
    static std::string AdMobAdID();
};

} // namespace marrowby
