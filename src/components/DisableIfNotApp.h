// Hides its element on the first frame unless the app running is the one named: for things
// that only one build of the app shows.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace marrowby {

class DisableIfNotApp : public Component {
public:
    // The application (package) identifier the element is shown in.
    std::string requiredAppID;

protected:
    void start() override;
};

} // namespace marrowby
