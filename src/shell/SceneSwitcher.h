// The navigation buttons' targets: each opens its page on top of the scene history. The
// component carries nothing itself; scenes bind their buttons to these operations. The lobby
// has no opener: it is the scene the app starts in, the bottom of the history.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class SceneSwitcher : public Component {
public:
    static constexpr const char* MENU = "Menu";
    static constexpr const char* OPTIONS = "Options";
    static constexpr const char* CASHIER = "Cashier";
    static constexpr const char* RANKINGS = "Rankings";
    static constexpr const char* ONLINE_PROFILE = "OnlineProfile";
    // Opened by taking a seat at a table, not by a navigation button.
    static constexpr const char* GAME_BOARD = "GameBoard";

    static void OpenMenu();
    static void OpenOptions();
    static void OpenCashier();
    static void OpenRankings();
    static void OpenOnlineProfile();
};

} // namespace marrowby
