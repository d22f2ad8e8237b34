// Push notifications are not used: the component only announces itself and leaves the token
// (which the league announcement sends) empty.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace marrowby {

class PushManager : public Component {
public:
    static std::string pushToken;

    // Nothing to clear without notifications.
    static void ClearBadgeCount() {}

protected:
    void start() override;
};

} // namespace marrowby
