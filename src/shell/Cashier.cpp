/*
 * Runs the cashier page's prompts and buttons. start() reports the last video's outcome, then
 * tries the review prompt, and comes to the search question only if that leaves the visit free.
 * Dialog answers call back into this component, and what was asked or answered is kept as counters
 * and flags in the preferences. RateAction starts a delayed chip reward, which
 * Tables::addReviewChips lets either this page or the lobby pay.
 */
#include "shell/Cashier.h"

#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "online/Networking.h"
#include "platform/core/Device.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Services.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"
#include "shell/Ads.h"
#include "shell/Bankroll.h"
#include "shell/Tables.h"
#include "ui/Iris.h"

#include <string>

namespace marrowby {

std::function<void(Element&)> Cashier::surveyRequest;

namespace {
Prefs& prefs() {
    return Engine::current().prefs();
}

// Saves at once, so an answer or a counter is not lost if the app is killed.
void store(const char* key, int value) {
    prefs().SetInt(key, value);
    prefs().Save();
}
} // namespace

std::string Cashier::StorePage() {
    return "market://details?id=" + Engine::current().device().packageId();
}

void Cashier::start() {
    reportAdOutcome();

    // Must come before reviewPrompt(): on the first visit it makes the elapsed time about 0
    // instead of a count from the default of 0.
    if (Util::VariableSeenFirstTime(FIRST_TIME_MARKER))
        store(INITIAL_TIMESTAMP, Util::NowInSeconds());

    if (reviewPrompt()) return;

    // The marker is consulted after the early return, so a visit taken by the review prompt does
    // not use up the question.
    if (Util::VariableSeenFirstTime(SEARCH_MARKER)) askSearchQuestion(SEARCH_LABEL);
}

void Cashier::reportAdOutcome() {
    Log::line("Cashier.Start: " + std::to_string(Ads::rewardedChips));
    // Each branch resets the code, so one outcome gives one message and the next start does not
    // repeat it.
    if (Ads::rewardedChips == Ads::NO_ADS_AVAILABLE) {
        Iris::ShowMessageWithoutTitle(NO_ADS_TEXT);
        Ads::rewardedChips = 0;
    }
    if (Ads::rewardedChips == Ads::AD_NOT_FINISHED) {
        Iris::ShowMessageWithoutTitle(AD_NOT_FINISHED_TEXT);
        Ads::rewardedChips = 0;
    }
    if (Ads::rewardedChips > 0) {
        // The chips were added when the video reported its reward; this only says so again.
        Iris::ShowMessageWithoutTitle(std::to_string(Ads::rewardedChips) +
                                      " chips have been added to your bankroll.");
        Ads::rewardedChips = 0;
    }
}

bool Cashier::reviewPrompt() {
    const int32_t since =
        Util::SecondsBetween(prefs().GetInt(INITIAL_TIMESTAMP, 0), Util::NowInSeconds());
    // Exactly 86400 seconds is still too early; 86401 passes.
    if (since <= SECONDS_BEFORE_REVIEW_PROMPT || !Tables::feedbackAlertPossible ||
        prefs().GetInt(REVIEWED, 0) != 0)
        return false;

    if (prefs().GetInt(LOVES_IT, 0) == 1) {
        YesAction();
        return true;
    }
    const int shown = prefs().GetInt(REVIEW_PROMPT, 0);
    // The count goes from 0 to 1 and from 1 to 2, so the question shows at most twice; DECLINED
    // also ends here.
    if (shown > 1) return false;
    store(REVIEW_PROMPT, shown + 1);

    // The buttons hold a Ref, not a bare pointer, so pressing one after the page has gone does
    // nothing.
    Ref<Cashier> self = this;
    Iris::SetMessageWithoutTitle(LOVE_QUESTION);
    Iris::AddButton("Not Sure Yet", [self] {
        if (Cashier* c = self.get()) c->NotSureAction();
    });
    Iris::AddButton("Not Really", [self] {
        if (Cashier* c = self.get()) c->NoAction();
    });
    Iris::AddButton("Yes!", [self] {
        if (Cashier* c = self.get()) c->YesAction();
    });
    Iris::Show();
    Tables::feedbackAlertPossible = false;
    return true;
}

void Cashier::askSearchQuestion(const char* label) {
    Ref<Cashier> self = this;
    Iris::SetMaxLengthForSingleInput(SEARCH_MAX_LENGTH);
    Iris::ShowSingleInputWithMessagePrompt(SEARCH_TITLE, SEARCH_MESSAGE, label, "", "OK",
                                           [self](const std::string& s) {
                                               if (Cashier* c = self.get()) c->SearchString(s);
                                           });
}

void Cashier::ViewAd() {
    Ads::ViewAd();
}

void Cashier::SurveyAction() {
    // Calling an empty std::function would throw, so a missing survey client is logged instead.
    if (surveyRequest) {
        surveyRequest(*element());
    } else {
        Log::line("SURVEYS NOT AVAILABLE");
    }
}

void Cashier::RateAction() {
    startRoutine(ReviewReward());
    store(REVIEWED, 1);
    Tables::addReviewChips = true;
    if (Element* button = rateButton.get()) button->setActive(false);
    Engine::current().services().openUrl(StorePage());
}

Routine Cashier::ReviewReward() {
    // The wait comes before the flag test, so RateAction has set addReviewChips by then although
    // it starts the routine first.
    co_await Wait(REVIEW_REWARD_DELAY);
    // Owed once per rate: a lobby visit in between has paid it already and cleared the flag.
    if (!Tables::addReviewChips) co_return;
    // Cleared before paying so that the lobby does not pay the same reward.
    Tables::addReviewChips = false;
    Bankroll::AddChips(Tables::REVIEW_CHIPS, false);
}

void Cashier::YesAction() {
    Log::line("YES ACTION");
    // Not saved here: both paths below save the store, and this value with it.
    prefs().SetInt(LOVES_IT, 1);
    const int asked = prefs().GetInt(REVIEW_PROMPT2, 0);
    if (asked > 0) {
        prefs().Save();
        return;
    }
    store(REVIEW_PROMPT2, asked + 1);

    Ref<Cashier> self = this;
    Iris::SetMessageWithoutTitle(REVIEW_REQUEST);
    Iris::AddButton("Nah", nullptr);
    Iris::AddButton("Leave a Review", [self] {
        if (Cashier* c = self.get()) c->JustLeaveReview();
    });
    Iris::Show();
}

void Cashier::NoAction() {
    Log::line("NO ACTION");
    store(REVIEW_PROMPT, DECLINED);

    Ref<Cashier> self = this;
    Iris::SetMessageWithoutTitle(SORRY_TEXT);
    Iris::AddButton("No Thanks", nullptr);
    Iris::AddButton("Send Email", [self] {
        if (Cashier* c = self.get()) c->EmailAction();
    });
    Iris::Show();
}

void Cashier::NotSureAction() {
    Log::line("NOT SURE ACTION");
}

void Cashier::EmailAction() {
    Log::line("EMAIL ACTION");
    Engine::current().services().openUrl("mailto:" + Engine::current().settings().supportEmail +
                                         "?subject=Feedback&body=");
}

void Cashier::JustLeaveReview() {
    // Unlike RateAction this gives no chips; REVIEWED stops later prompts.
    store(REVIEWED, 1);
    if (Element* button = rateButton.get()) button->setActive(false);
    Engine::current().services().openUrl(StorePage());
}

void Cashier::SearchString(const std::string& s) {
    Log::line("SEARCH STRING: " + s);
    // Length is counted in UTF-16 units, not bytes: "abc" passes and "ab" asks again. The repeat
    // opens the dialog directly, so the used-up marker does not block it.
    if (toUtf16(s).size() > 2) {
        Networking::SubmitAnswer(s);
        Bankroll::AddChips(SEARCH_CHIPS, true);
    } else {
        askSearchQuestion(SEARCH_LABEL_AGAIN);
    }
}

} // namespace marrowby
