// The cashier page's component: on its first frame it reports the outcome of a rewarded video,
// asks (on its schedule) whether the user loves the app and then for a review or an e-mail,
// and once per device asks the 500-chip search question; its operations are bound to the
// page's buttons and to the dialogs' buttons. The review reward routine lives as long as the
// page: leaving for the lobby first hands the reward to the lobby (Tables::addReviewChips).
//
// Owned by the cashier page's root element. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>

namespace marrowby {

class Element;

class Cashier : public Component {
public:
    // Preference keys.
    static constexpr const char* FIRST_TIME_MARKER = "FIRST TIME OPENING APP";
    static constexpr const char* INITIAL_TIMESTAMP = "INITIAL_TIMESTAMP";
    static constexpr const char* REVIEWED = "REVIEWED";
    static constexpr const char* LOVES_IT = "LOVES_IT";
    static constexpr const char* REVIEW_PROMPT = "REVIEW_PROMPT";
    static constexpr const char* REVIEW_PROMPT2 = "REVIEW_PROMPT2";
    static constexpr const char* SEARCH_MARKER = "SEARCH_QUESTION2";

    // The love question waits this long after the first visit.
    static constexpr int SECONDS_BEFORE_REVIEW_PROMPT = 86400;
    // "Not Really" puts this in REVIEW_PROMPT, so the question never comes back.
    static constexpr int DECLINED = 9999;
    static constexpr int SEARCH_CHIPS = 500;
    static constexpr int SEARCH_MAX_LENGTH = 30;
    // The review reward comes this long after the store page was opened.
    static constexpr float REVIEW_REWARD_DELAY = 10;

    static constexpr const char* NO_ADS_TEXT =
        "No ads are currently available. Please try again later.";
    static constexpr const char* AD_NOT_FINISHED_TEXT =
        "Please watch the full ad to receive the free chips";
    static constexpr const char* LOVE_QUESTION = "Do You Love This App?";
    static constexpr const char* REVIEW_REQUEST =
        "Glad you love the app!\n\nWould you please rate the app, or leave a review? It would "
        "really help out.\n\nAnd we read every review so any suggestions you have will "
        "definitely be seen.";
    static constexpr const char* SORRY_TEXT =
        "Sorry to Hear It!\n\nWould you like to send us an email letting us know why you don't "
        "love this app?";
    static constexpr const char* SEARCH_TITLE = "Want 500 Free Chips?";
    static constexpr const char* SEARCH_MESSAGE =
        "On the App Store, what would you search for to find your next poker game?";
    static constexpr const char* SEARCH_LABEL = "Search Word/Phrase:";
    static constexpr const char* SEARCH_LABEL_AGAIN = "Enter a search Word/Phrase:";

    // What the survey button runs, given the cashier's element (the survey client sits on it);
    // none until surveys are available, and the page then hides the button. Installed once per
    // process by the survey client, so no fresh engine resets it.
    static std::function<void(Element& cashier)> surveyRequest;

    // The rate-for-chips button, hidden once the store page has been opened from the cashier.
    Ref<Element> rateButton;

    // ---- bound to the page's buttons ----
    void ViewAd();
    void SurveyAction();
    void RateAction();
    // ---- bound to the dialogs' buttons ----
    void YesAction();
    void NoAction();
    void NotSureAction();
    void EmailAction();
    void JustLeaveReview();
    void SearchString(const std::string& s);

    // "market://details?id=" and this build's package identifier.
    static std::string StorePage();

protected:
    void start() override;

private:
    void reportAdOutcome();
    // True when the love question (or, for a user who loves the app, its follow-up) took this
    // visit.
    bool reviewPrompt();
    void askSearchQuestion(const char* label);
    Routine ReviewReward();
};

} // namespace marrowby
