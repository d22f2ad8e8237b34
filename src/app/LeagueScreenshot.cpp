/*
 * Stages a league screen in two steps that share the stage name. Prepare writes preferences for
 * the screen to start from; Frame later hands the live ranking a hand-built response, then opens
 * the summary or ends the league. An empty stage changes nothing, and "intro" gets only its
 * points.
 */
#include "app/LeagueScreenshot.h"

#include "engine/PlayerStats.h"
#include "foundation/Message.h"
#include "foundation/Util.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "shell/LeagueRanking.h"

#include <array>
#include <string>
#include <utility>

namespace marrowby {

namespace {

// Frames for the screen to start (and its first request to fail, offline as a screenshot is).
constexpr int STAGE_FRAME = 3;
// Falls between the two highest members, 1875 and 1190, which is what makes the user 2nd.
constexpr int USER_POINTS = 1240;

// A full league of 24 others around the user, who ranks 2nd.
Message standings() {
    static constexpr std::array<std::pair<const char*, int>, 24> MEMBERS = {{
        {"RiverQueen", 1875}, {"Maverick77", 1190}, {"lucky_sam", 1020}, {"AceHigh", 955},
        {"Nightowl", 870},    {"BluffMaster", 760}, {"Dealer Dan", 700}, {"Ziggy", 655},
        {"fold_em", 610},     {"Calamity", 540},    {"PotOdds", 500},    {"Kestrel", 455},
        {"Mr Button", 410},   {"SlowRoll", 360},    {"Tilted", 330},     {"Gutshot", 290},
        {"Sunny", 240},       {"rookie42", 205},    {"Flopper", 170},    {"Chipper", 130},
        {"Limpy", 90},        {"Sleepy", 55},       {"NewGuy", 20},      {"Away", 0},
    }};
    // Fields carry no names, so their order and widths must match what UpdateStats0 reads.
    Message record;
    record.writeString("Amateur\nLeague Mid");
    // 2 days, 5 hours and 17 minutes in seconds: 191820.
    record.write4Bytes(2 * 24 * 3600 + 5 * 3600 + 17 * 60);
    record.write4Bytes(0);
    // The count goes ahead of the entries it covers, taken from the array so the two cannot
    // disagree.
    record.write4Bytes(static_cast<int>(MEMBERS.size()));
    int64_t id = 1;
    for (const auto& [name, points] : MEMBERS) {
        record.write8Bytes(id++);
        record.writeString(name);
        record.write4Bytes(points);
    }
    record.writeByte(1);
    Message response;
    response.writeByte(99);
    response.writeBytes(record.returnBytes());
    return response;
}

} // namespace

void LeagueScreenshot::Prepare(std::string_view stage) {
    if (stage.empty()) return;
    Prefs& prefs = Engine::current().prefs();
    // On "intro" the stored name and the introduction's seen mark are left as they were.
    if (stage != "intro") {
        Util::VariableSeenFirstTime(LeagueRanking::LEAGUE_INTRO);
        prefs.SetString(PlayerStats::USERNAME, "You");
    }
    prefs.SetInt(PlayerStats::USER_POINTS, USER_POINTS);
    prefs.Save();
}

void LeagueScreenshot::Frame(std::string_view stage, int f) {
    if (stage.empty() || stage == "intro") return;
    LeagueRanking* ranking = LeagueRanking::singleton.get();
    if (!ranking) return;
    // Exact frame matches make each step run once: standings at frame 3, then the summary or the
    // end at frame 5, once the standings are in.
    if (f == STAGE_FRAME) {
        Message response = standings();
        ranking->UpdateStats0(response);
    } else if (f == STAGE_FRAME + 2 && stage == "summary") {
        ranking->ShowLeagueSummary();
    } else if (f == STAGE_FRAME + 2 && stage == "ended") {
        // The league's time runs out.
        Engine::current().prefs().SetInt(LeagueRanking::LEAGUE_END_TIME, Util::NowInSeconds());
    }
}

} // namespace marrowby
