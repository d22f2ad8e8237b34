#include "shell/Tables.h"

#include "engine/Statistics.h"
#include "platform/core/Device.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Http.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Settings.h"
#include "platform/core/Statics.h"
#include "shell/Bankroll.h"
#include "shell/ServerConfiguration.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <memory>
#include <string>

namespace marrowby {

bool Tables::feedbackAlertPossible = true;
bool Tables::addReviewChips = false;
bool Tables::storeProblemShown = false;

namespace {
const bool staticsRegistered = Statics::add([] {
    Tables::feedbackAlertPossible = true;
    Tables::addReviewChips = false;
    Tables::storeProblemShown = false;
});

constexpr int FRAME_RATE = 60;

// Gives up on a request whose routine ends early (the lobby left mid-download), so the worker
// does not keep fetching for nobody.
struct CancelUnlessDone {
    std::shared_ptr<HttpRequest> request;
    ~CancelUnlessDone() {
        if (request && !request->done()) request->cancel();
    }
};
} // namespace

void Tables::start() {
    (void)staticsRegistered;
    Engine& engine = Engine::current();
    engine.setTargetFrameRate(FRAME_RATE);
    startRoutine(DownloadServerConfig());
    Statistics::Init();

    // Returned before anything else in the lobby can touch the key, so the chips count once.
    // The key is cleared before the bankroll saves, so both changes land in that one save: an
    // app killed in between can neither lose the chips nor return them twice.
    Prefs& prefs = engine.prefs();
    const int onTable = prefs.GetInt(TableVisit::CHIPS_ON_TABLE, 0);
    if (onTable > 0) {
        prefs.SetInt(TableVisit::CHIPS_ON_TABLE, 0);
        Bankroll::AddChips(onTable, false);
        prefs.Save();
    } else if (onTable < 0) {
        // No table ever leaves a negative stack; a damaged store must not drain the bankroll.
        Log::line("IGNORING CHIPS ON TABLE: " + std::to_string(onTable));
        prefs.SetInt(TableVisit::CHIPS_ON_TABLE, 0);
        prefs.Save();
    }

    feedbackAlertPossible = true;

    if (addReviewChips) {
        addReviewChips = false;
        Bankroll::AddChips(REVIEW_CHIPS, false);
        Iris::reloadSceneOnClose = true;
        Iris::ShowMessageWithoutTitle(std::to_string(REVIEW_CHIPS) +
                                      " chips have been added to your bankroll.");
    } else if (!storeProblemShown && !prefs.problem().empty()) {
        // Once a run: a store that saves nothing (or was repaired) is the user's to know
        // before they play, not only the log's.
        storeProblemShown = true;
        Iris::ShowMessageWithoutTitle(prefs.problem());
    }
}

void Tables::crossPromo() {
    if (Element* banner = crossPromotion.get()) banner->setActive(false);
}

Routine Tables::DownloadServerConfig() {
    Engine& engine = Engine::current();
    Prefs& prefs = engine.prefs();
    const std::string version =
        ServerConfiguration::VersionWithoutDots(engine.device().versionText());
    Log::line("VERSION #" + version + "#");

    if (ServerConfiguration::IsLoaded(prefs, version)) {
        Log::line("USING PREVIOUS CONFIG");
        co_await EndOfFrame();
        co_return;
    }

    // Without a client or a host nothing is asked for, so nothing counts as fetched: a build
    // that gains them fetches this version's document then.
    Http* http = Engine::current().http();
    const std::string& host = engine.settings().configHost;
    if (!http || host.empty()) {
        Log::line(!http ? "CONFIG NOT FETCHED: NO HTTP CLIENT"
                        : "CONFIG NOT FETCHED: NO CONFIGURATION HOST");
        co_return;
    }

    CancelUnlessDone guard{
        http->Get(ServerConfiguration::Address(host, version), ServerConfiguration::TIMEOUT)};
    while (!guard.request->done()) co_await NextFrame();

    const HttpResult result = guard.request->result();
    if (!result.ok) Log::line("CONFIG DOWNLOAD FAILED: " + result.error);
    // A failed download counts as an empty document: the version is not asked for again.
    ServerConfiguration::Apply(prefs, version, result.ok ? result.body : std::string());
}

} // namespace marrowby
