// The bankroll: the user's chips off the table, kept in the preference store under "bankroll"
// and saved at every change, so it survives restarts and the app being killed. Everything that
// gives or takes chips goes through the static operations. The component, on a label element,
// shows "Bankroll: <amount> chips" and rewrites it on the frame after each change.
//
// The first read on a device adopts a larger balance left by an earlier version of the app
// under "BANKROLL" (once per device, through a marker). Amounts saturate at the limits of a
// 32-bit count instead of wrapping. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace marrowby {

class Bankroll : public Component {
public:
    // The bankroll of a new user.
    static constexpr int DEFAULT_CHIPS = 1000;
    // Preference keys.
    static constexpr const char* KEY = "bankroll";
    static constexpr const char* EARLIER_KEY = "BANKROLL";
    static constexpr const char* MERGED_MARKER = "CHECK_PREV_VERSION3";

    // The label component of the most recently started scene (none once its scene is gone).
    static Ref<Bankroll> singleton;
    // The label must be rewritten on the next frame.
    static bool bankrollUpdated;
    // The league screen's animation queue (a CustomAnimator), which the bankroll pulse runs
    // on; none until that screen registers it.
    static Ref<Component> leagueAnimator;

    // The current bankroll; the first call on a device merges the earlier version's balance.
    static int ReturnBankroll();
    // Stores chips and saves the store; the label follows on the next frame.
    static void SetBankroll(int chips);
    // Adds n; with showAlert the user is told and the scene reloads when the notice closes.
    static void AddChips(int n, bool showAlert);
    // Takes n; callers check that the bankroll covers it.
    static void SubtractChips(int n);
    // A short pulse of the bankroll label on the league screen; nothing without either.
    static void AnimateBankroll();

    // Bound to the store's completed purchase of a chip pack.
    void AddIAPChips(int n);
    // Bound to a button.
    void ReloadScene();

protected:
    void start() override;
    void update() override;

private:
    static int32_t saturated(int64_t chips);
};

} // namespace marrowby
