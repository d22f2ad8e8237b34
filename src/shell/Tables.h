// The table lobby's component, Tables: the scene the app starts in runs it once per visit
// (every load of the lobby, reloads included). On its first frame it asks for 60 frames a
// second, starts the once-per-version configuration download, prepares the hole-card odds,
// returns the chips left on a table to the bankroll, and pays a review reward still owed; once
// a run, it tells the user when the preference store saves nothing or had to be repaired.
// The lobby's table buttons open tables through TableVisit::OpenTable; the banner's close
// control hides the cross-promotion banner for the visit.
//
// Owned by the lobby's root element; crossPromotion and admob are elements of the same scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace marrowby {

class Element;

class Tables : public Component {
public:
    // Chips paid when the user has been to the store to rate the app.
    static constexpr int REVIEW_CHIPS = 2000;
    // Said when the platform has nothing to open the sibling app's store page with.
    static constexpr const char* NO_STORE_PAGE =
        "The store page could not be opened on this device.";

    // The cashier may show its review prompt; set again at every lobby start.
    static bool feedbackAlertPossible;
    // The review reward is owed (set by the cashier when it sends the user to the store).
    static bool addReviewChips;
    // The preference store's problem (Prefs::problem) has been shown in this run.
    static bool storeProblemShown;

    // The cross-promotion banner, hidden by crossPromo.
    Ref<Element> crossPromotion;
    // The scene's rewarded-ad component (none until ads exist).
    Ref<Component> admob;

    // Bound to the banner's close control.
    void crossPromo();
    // Fetches the configuration document once per app version.
    Routine DownloadServerConfig();

protected:
    void start() override;
};

} // namespace marrowby
