/*
 * Carries a survey from request to payment across scene reloads, with two pieces of state that
 * outlive the component: the waiting address in surveyURLToOpen and the time stored under
 * SURVEY_OPENED_TIME. RequestSurveyURL0 sets both, and the start that follows the reload opens the
 * address and asks for owed chips. Each send adds a waiter to the indicator, and the reply
 * handlers and NetworkError each begin by removing one, so the two sides must stay paired.
 */
#include "shell/SurveyNetworking.h"

#include "components/WaitIndicator.h"
#include "foundation/ServiceProtocol.h"
#include "foundation/Util.h"
#include "online/NetworkRequest.h"
#include "online/Networking.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Services.h"
#include "platform/core/Statics.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "ui/Iris.h"

namespace marrowby {

// The header repeats the protocol's numbers; the build fails here if the two ever differ.
static_assert(SurveyNetworking::MARROWBY_SURVEY_PORT == protocol::SURVEY_PORT);
static_assert(SurveyNetworking::REQUEST_SURVEY_URL == protocol::REQUEST_SURVEY_URL);
static_assert(SurveyNetworking::CHECK_FOR_OWED_CHIPS == protocol::CHECK_FOR_OWED_CHIPS);

std::optional<std::string> SurveyNetworking::surveyURLToOpen;

namespace {

// The bool exists to run the registration during static initialization; the registered function
// drops an address still waiting.
[[maybe_unused]] const bool kReset =
    Statics::add([] { SurveyNetworking::surveyURLToOpen.reset(); });

// The shared answer to a refused status or an unreadable reply. The reload on closing runs start
// again, so a survey still pending is asked after once more.
void serverError() {
    Iris::reloadSceneOnClose = true;
    Iris::ShowMessageWithoutTitle(Networking::SERVER_ERROR_MESSAGE);
}

} // namespace

void SurveyNetworking::start() {
    if (surveyURLToOpen) {
        const std::string address = *surveyURLToOpen;
        // Cleared before the browser opens, so a later start cannot open the same address twice.
        surveyURLToOpen.reset();
        Engine::current().services().openUrl(address);
    }
    // Also true right after a survey was opened above, because its time was stored when the
    // address arrived.
    if (HadRecentSurvey()) CheckForOwedChips();
}

void SurveyNetworking::onFocus(bool focused) {
    Log::line(std::string("SURVEY FOCUS: ") + (focused ? "True" : "False"));
    // Back from the browser: the reload runs the first frame again, which asks for the chips.
    if (focused && HadRecentSurvey()) SceneStack::ReloadScene();
}

// Points a cloned component at the indicator of its own copy rather than the original's.
void SurveyNetworking::remapRefs(const CloneMap& map) {
    map.remap(waitingIndicator);
}

bool SurveyNetworking::HadRecentSurvey() {
    const int32_t opened = Engine::current().prefs().GetInt(SURVEY_OPENED_TIME, 0);
    if (opened == 0) return false;
    // A clock put back reads as a negative age: still within the two days.
    return Util::SecondsBetween(opened, Util::NowInSeconds()) < PENDING_SECONDS;
}

std::string SurveyNetworking::ChipsMessage(int n) {
    // Exactly 5000 chips still get the short text; 5001 get the long one.
    if (n > LONG_THANKS_ABOVE) {
        return "You have received\n" + std::to_string(n) +
               " free chips for completing the survey.\n\nFeel free to take another survey "
               "whenever you like.";
    }
    return "You have received " + std::to_string(n) +
           " free chips.\n\nFill out more surveys to receive even more free chips.";
}

// Both requests share one layout: a two-byte opcode, the package id, then the device id. The order
// is part of the protocol and must not change on this side alone.
void SurveyNetworking::send(int opcode, void (SurveyNetworking::*onResult)(Message&)) {
    if (WaitIndicator* w = waitingIndicator.get()) w->AddWaiter();
    Message m;
    m.write2Bytes(opcode);
    m.writeString(Engine::current().device().packageId());
    m.writeString(Util::ReturnDeviceID());
    // The callbacks hold a Ref instead of a bare this, because a reload may remove the component
    // before the reply comes; get() is then null and the reply is dropped.
    Ref<SurveyNetworking> self = this;
    NetworkRequest::SendMessage(
        [self, onResult](Message& response) {
            if (SurveyNetworking* s = self.get()) (s->*onResult)(response);
        },
        [self] {
            if (SurveyNetworking* s = self.get()) s->NetworkError();
        },
        std::move(m), MARROWBY_SURVEY_PORT);
}

void SurveyNetworking::RequestSurveyURL() {
    send(REQUEST_SURVEY_URL, &SurveyNetworking::RequestSurveyURL0);
}

void SurveyNetworking::RequestSurveyURL0(Message& response) {
    if (WaitIndicator* w = waitingIndicator.get()) w->RemoveWaiter();
    Log::line("ReturnSurveyURL0");
    std::string address;
    try {
        // The status precedes the payload and must be read first. Both reads sit in the try, so a
        // malformed reply ends in the same notice as a refusal.
        if (Networking::ReadStatus(response) != Networking::SUCCESS) {
            serverError();
            return;
        }
        address = response.readString();
    } catch (const MessageError&) {
        serverError();
        return;
    }
    Log::line("#" + address + "#");
    Iris::reloadSceneOnClose = true;
    // Up to two characters count as no survey, so an empty address lands in the other branch.
    if (address.size() > 2) {
        surveyURLToOpen = address;
        Iris::ShowMessageWithoutTitle(SURVEY_OPENS_MESSAGE);
        Prefs& prefs = Engine::current().prefs();
        // Stored now although the browser opens only at the next start, which needs this time to
        // begin asking for chips. A new survey restarts the two days.
        prefs.SetInt(SURVEY_OPENED_TIME, Util::NowInSeconds());
        prefs.Save();
    } else {
        // Drops an address from an earlier request, but leaves the stored time, so an earlier
        // survey is still asked after.
        surveyURLToOpen.reset();
        Iris::ShowMessageWithoutTitle(NO_SURVEY_MESSAGE);
    }
}

void SurveyNetworking::CheckForOwedChips() {
    send(CHECK_FOR_OWED_CHIPS, &SurveyNetworking::CheckForOwedChips0);
}

void SurveyNetworking::CheckForOwedChips0(Message& response) {
    if (WaitIndicator* w = waitingIndicator.get()) w->RemoveWaiter();
    Log::line("CheckForOwedChips0");
    int owed = 0;
    try {
        if (Networking::ReadStatus(response) != Networking::SUCCESS) {
            serverError();
            return;
        }
        owed = response.read4Bytes();
    } catch (const MessageError&) {
        serverError();
        return;
    }
    // Nothing owed yet (or a count no survey could earn): the survey stays pending.
    if (owed <= 0) return;
    Bankroll::AddChips(owed, false);
    Iris::ShowMessageWithoutTitle(ChipsMessage(owed));
    Prefs& prefs = Engine::current().prefs();
    // Zero means none pending, so loads and returns to the app stop asking until another survey is
    // handed out.
    prefs.SetInt(SURVEY_OPENED_TIME, 0);
    prefs.Save();
}

void SurveyNetworking::NetworkError() {
    if (WaitIndicator* w = waitingIndicator.get()) w->RemoveWaiter();
    Iris::reloadSceneOnClose = true;
}

} // namespace marrowby
