/*
 * Keeps the player's league standings up to date and shows them in the lobby. update drives it: it
 * polls the server through UpdateStats, and the answer is checked, saved and kept in leagueStats,
 * from which processRecord fills the bar and ShowLeagueSummary the full table. The end time in the
 * preferences decides when LeagueEnded announces the result, after which update stands still.
 * creatingNewLeague, usingFrozenData and lastStatsUpdateTime together control whether a poll may
 * go out. Answers arrive in callbacks that first check that the component still exists.
 */
#include "shell/LeagueRanking.h"

#include "anim/CustomAnimation.h"
#include "anim/CustomAnimator.h"
#include "components/WaitIndicator.h"
#include "engine/CryptoUtil.h"
#include "engine/PlayerStats.h"
#include "foundation/FileUtil0.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "online/NetworkRequest.h"
#include "online/NetworkTools.h"
#include "online/Networking.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "shell/LeagueNames.h"
#include "shell/LeagueSummary.h"
#include "shell/TopGapPlacement.h"
#include "ui/Iris.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace marrowby {

Ref<LeagueRanking> LeagueRanking::singleton;

namespace {

[[maybe_unused]] const bool kReset = Statics::add([] { LeagueRanking::singleton = {}; });

// Standings are asked for again once this many seconds have passed since the last request.
constexpr int POLL_SECONDS = 10;
constexpr float PULSE_SECONDS = 0.25f;

Prefs& prefs() {
    return Engine::current().prefs();
}

std::string statsPath() {
    // The two parts are joined as plain text and no separator is added here, so one has to come
    // from the folder or from STATS_FILE.
    return Engine::current().dataFolder().string() + LeagueRanking::STATS_FILE;
}

void setText(Label* label, std::string_view text) {
    if (label) label->text = toUtf16(text);
}

void setActive(Element* e, bool active) {
    if (e) e->setActive(active);
}

bool showing(Element* e) {
    return e && e->activeInHierarchy();
}

// Colour from hue, saturation and value, all 0..1.
Color hsv(float h, float s, float v) {
    // The hue wraps at 1 and is cut into six sectors: i picks the sector and f is the way through
    // it. Hue 0.5 with saturation 0.6 and value 0.54 gives hh 3, i 3, f 0 and the colour 0.216,
    // 0.54, 0.54.
    const float hh = (h - std::floor(h)) * 6;
    const int i = static_cast<int>(hh) % 6;
    const float f = hh - std::floor(hh);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// Takes a whole code point rather than a byte, so a name that starts with a multi-byte UTF-8
// character is not cut in the middle. An empty name gives an empty string.
std::string firstCharacter(const std::string& name) {
    if (name.empty()) return {};
    size_t pos = 0;
    const char32_t c = nextCodePoint(name, pos);
    std::string out;
    appendUtf8(out, c);
    return out;
}

void sendGame(Message m, MessageCallback onResult, ErrorCallback onError) {
    if (!NetworkTools::configured()) Networking::Configure(Engine::current().settings());
    NetworkRequest::SendMessage(std::move(onResult), std::move(onError), std::move(m),
                                Networking::MARROWBY_POKER_VORN_PORT);
}

// The adjusted points of a member: equal points are told apart by a fraction below 0.01 that
// is stable per name.
float adjusted(int points, const std::string& name) {
    return static_cast<float>(points) + CryptoUtil::hashFloat(name) / 100.0f;
}

} // namespace

// ==== lifecycle =====================================================================

void LeagueRanking::awake() {
    if (LeagueRanking* live = singleton.get(); live && live != this) {
        // The flag is needed beside the hiding: start, update, lateUpdate and onFocus return on
        // it, so a second instance sends no requests and leaves the shared animator alone.
        deactivated_ = true;
        setPanelsActive(false);
        element()->setActive(false);
        return;
    }
    singleton = this;
    setActive(leagueInfo.get(), false);
    // Stands for the first standings answer: UpdateStats0 takes the waiter away, or start does
    // when no request can follow.
    if (WaitIndicator* w = waitIndicator.get()) w->AddWaiter();
}

void LeagueRanking::setPanelsActive(bool active) {
    setActive(leagueRankingCanvas.get(), active);
    setActive(leagueOnboardingCanvas.get(), active);
    setActive(leagueSummaryCanvas.get(), active);
    setActive(leagueEndedCanvas.get(), active);
}

void LeagueRanking::onDestroy() {
    // Both shared references are cleared only while they still point at this instance's own
    // objects, so that destroying a duplicate leaves the live one in place.
    if (singleton.get() == this) singleton = {};
    if (Bankroll::leagueAnimator.get() == animator.get()) Bankroll::leagueAnimator = {};
}

void LeagueRanking::start() {
    if (deactivated_) return;
    Networking::SendDeviceSeen();
    if (!animator) animator = element()->findComponent<CustomAnimator>();
    Bankroll::leagueAnimator = animator.get();
    // The resting alphas are read before the first pulse changes them; pulse fades each label back
    // to these values.
    if (heroPoints) initialPointsAlpha = heroPoints->color.a;
    if (rankText) initialRankAlpha = rankText->color.a;
    if (pointsBelow) initialOpponentPointsAlphaBelow = pointsBelow->color.a;
    if (pointsAbove) initialOpponentPointsAlphaAbove = pointsAbove->color.a;

    // Nothing is asked for before a user name exists, so nothing is waited for either.
    WaitIndicator* wait = waitIndicator.get();
    // The first visit shows the introduction and ends here, before the user name is loaded or a
    // league is asked for.
    if (Util::VariableSeenFirstTime(LEAGUE_INTRO)) {
        setActive(leagueOnboarding.get(), true);
        if (wait) wait->RemoveWaiter();
        return;
    }
    Log::line("CURRENT LEAGUE: #" + prefs().GetString(LeagueNames::KEY, ""));
    Networking::username = prefs().GetString(PlayerStats::USERNAME, "");
    Log::line("USERNAME: " + Networking::username);
    if (Networking::username.empty()) {
        setActive(callToAction.get(), true);
        setActive(leagueInfoBar.get(), false);
        if (wait) wait->RemoveWaiter();
        return;
    }
    // The flag is left behind by a failed creation, so the request is repeated on the next start.
    if (prefs().GetInt(NEED_TO_CREATE_LEAGUE, 0) == 1) CreateNewLeague();
}

void LeagueRanking::SignedUp() {
    setActive(callToAction.get(), false);
    setActive(leagueInfoBar.get(), true);
    setActive(leagueOnboardingCanvas.get(), false);
    // Ask at once for the league the new user has just joined.
    lastStatsUpdateTime = 0;
}

void LeagueRanking::update() {
    if (deactivated_ || LeagueSummary::leagueHasEnded) return;
    const int points = prefs().GetInt(PlayerStats::USER_POINTS, 0);
    if (leagueStatsUpdated) {
        setActive(leagueInfoBar.get(), true);
        setActive(leagueInfo.get(), true);
        setActive(offlineMessage.get(), false);
    }
    // A change of the player's own points is enough to go through the record again, so rank and
    // gaps follow the play without waiting for the server.
    if (leagueStats && (leagueStatsUpdated || points != lastProcessedPoints)) processRecord(points);

    const int32_t end = prefs().GetInt(LEAGUE_END_TIME, 0);
    const int32_t now = Util::NowInSeconds();
    // An end time of 0 means none is known, and no league can end then. The check comes after
    // processRecord, so that the rank LeagueEnded announces already takes in the newest record and
    // points.
    if (end != 0 && Util::SecondsBetween(now, end) <= 0) {
        usingFrozenData = false;
        LeagueEnded();
        return;
    }
    setText(remainingTime.get(), Util::TimestampFromSeconds(Util::SecondsBetween(now, end)));

    // While a new league is being created the old standings are dropped and no poll goes out.
    // Otherwise a time of 0 asks at once, and any other time asks once more than ten seconds have
    // passed. Frozen standings are not polled.
    if (creatingNewLeague) {
        usingFrozenData = false;
        leagueStats.reset();
    } else if (!usingFrozenData &&
               (lastStatsUpdateTime == 0 ||
                Util::SecondsBetween(lastStatsUpdateTime, now) > POLL_SECONDS)) {
        UpdateStats();
    }
}

void LeagueRanking::lateUpdate() {
    if (deactivated_) return;
    // Where the bar shares its gap with the promotion banners, the gap's own placement puts
    // them all, the bar first.
    if (element()->findComponent<TopGapPlacement>()) return;
    // Placed once, and again whenever the window changes shape.
    const Screen& screen = Engine::current().screen();
    if (updated && screen.width() == placedWidth_ && screen.height() == placedHeight_) return;
    updated = true;
    placedWidth_ = screen.width();
    placedHeight_ = screen.height();
    TopGapPlacement::Place(element(), mainRT.get());
}

void LeagueRanking::onFocus(bool focused) {
    if (!focused || deactivated_) return;
    Log::line("APPLICATION FOCUS: true");
    // Coming back to the app asks for fresh standings, but not while a request is under way: a
    // second one would raise the serial and cause the first answer to be dropped.
    if (!statsUpdatePending) lastStatsUpdateTime = 0;
}

// ==== the standings record ==========================================================

bool LeagueRanking::WellFormed(const std::vector<uint8_t>& record) {
    // Walks the whole layout that processRecord and ShowLeagueSummary rely on: league name,
    // seconds remaining, baseline, member count, then for each member eight bytes, a name and
    // points, and last the frozen flag. Those two read without catching anything, so a change of
    // layout must be made in all three places. A read that throws counts as malformed.
    try {
        Message m(record);
        if (LeagueNames::Level(m.readString()) == 0) return false;
        m.read4Bytes();
        m.read4Bytes();
        const int n = m.read4Bytes();
        if (n < 0) return false;
        for (int i = 0; i < n; ++i) {
            m.read8Bytes();
            m.readString();
            m.read4Bytes();
        }
        m.readByte();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void LeagueRanking::processRecord(int userPoints) {
    // Reading moves through a message, so this works on a copy; the kept record stays at its start
    // for the next pass and for the summary.
    Message m = *leagueStats;
    const std::string league = m.readString();
    setText(leagueTitle.get(), league);
    // The server's league replaces the stored one. WellFormed has already refused names that are
    // not on the ladder.
    prefs().SetString(LeagueNames::KEY, league);
    prefs().Save();
    m.read4Bytes();
    const int baseline = m.read4Bytes();
    // Points in this league are the total less the baseline: 5200 with a baseline of 5000 counts
    // as 200. The subtraction runs in 64 bits so that it cannot overflow.
    const int hero = static_cast<int>(static_cast<int64_t>(userPoints) - baseline);
    const float user = static_cast<float>(hero);

    const int n = m.read4Bytes();
    int rank = 1;
    bool hasAbove = false, hasBelow = false;
    float above = 1e9f, below = -1e9f;
    std::string nameOfAbove, nameOfBelow;
    for (int i = 0; i < n; ++i) {
        m.read8Bytes();
        const std::string name = m.readString();
        const float g = adjusted(m.read4Bytes(), name);
        // The rank is one more than the number of rivals at or above the player, so a tie goes to
        // the rival. With 200 points against 250, 200 and 180 the rank is 3.
        if (g >= user) ++rank;
        const auto whole = static_cast<int64_t>(g);
        // The nearest rivals are chosen by whole points, so one with equal points counts for the
        // rank but is shown neither above nor below. In the example 250 becomes the one above and
        // 180 the one below.
        if (g < above && hero < whole) {
            above = g;
            nameOfAbove = name;
            hasAbove = true;
        }
        if (g > below && hero > whole) {
            below = g;
            nameOfBelow = name;
            hasBelow = true;
        }
    }
    usingFrozenData = m.readByte() == 1;
    Log::line(std::string("USING FROZEN DATA: ") + (usingFrozenData ? "True" : "False"));

    setText(rankText.get(), StringUtils::RankString(rank));
    prefs().SetInt(LAST_RANK, rank);
    prefs().Save();
    setText(heroPoints.get(),
            hero >= 10000 ? std::to_string(hero) : std::to_string(hero) + " points");

    // A last value of -1 stands for none yet, so the first record does not pulse. A missing rival
    // is remembered as plus or minus 1e9, and one who then appears does pulse.
    if (lastProcessedPoints != -1 && lastProcessedPoints != userPoints)
        pulse(heroPoints.get(), 1.5f, initialPointsAlpha);
    if (lastProcessedRank != -1 && lastProcessedRank != rank)
        pulse(rankText.get(), 2.5f, initialRankAlpha);
    if (hasBelow && lastProcessedLowerPoints != -1 && lastProcessedLowerPoints != below)
        pulse(pointsBelow.get(), 2.5f, initialOpponentPointsAlphaBelow);
    if (hasAbove && lastProcessedHigherPoints != -1 && lastProcessedHigherPoints != above)
        pulse(pointsAbove.get(), 2.5f, initialOpponentPointsAlphaAbove);

    const bool summarySeen = prefs().GetInt(LEAGUE_SUMMARY_SEEN, 0) != 0;
    // The hint to open the rankings fills the place of a missing rival until the summary has been
    // seen. With both rivals missing only the second hint shows, so the two hints are not on
    // screen together.
    showRival(false, hasBelow, nameOfBelow, below, user);
    if (!hasBelow) setActive(tapToSeeRankings1.get(), hasAbove && !summarySeen);
    showRival(true, hasAbove, nameOfAbove, above, user);
    if (!hasAbove) setActive(tapToSeeRankings2.get(), !summarySeen);

    leagueStatsUpdated = false;
    lastProcessedPoints = userPoints;
    lastProcessedRank = rank;
    lastProcessedLowerPoints = below;
    lastProcessedHigherPoints = above;
}

void LeagueRanking::showRival(bool isAbove, bool present, const std::string& name, float value,
                              float user) {
    Label* nameLabel = isAbove ? nameAbove.get() : nameBelow.get();
    Label* pointsLabel = isAbove ? pointsAbove.get() : pointsBelow.get();
    Element* group = isAbove ? opponentAbove.get() : opponentBelow.get();
    if (!present) {
        setText(nameLabel, "");
        setText(pointsLabel, "");
        setActive(group, false);
        return;
    }
    setActive(isAbove ? tapToSeeRankings2.get() : tapToSeeRankings1.get(), false);
    setActive(group, true);
    setText(nameLabel, name);
    // The fraction that separates ties must not change the gap. Against 180.004 a player with 200
    // is 19.996 ahead, which would be cut to 19; adding 0.9 gives 20.896 and so 20. Above, 250.004
    // less 200 cuts to 50 by itself.
    const auto gap =
        isAbove ? static_cast<int64_t>(value - user) : static_cast<int64_t>(user - value + 0.9f);
    setText(pointsLabel, (isAbove ? "+" : "-") + std::to_string(gap));
    // The hue comes from the name alone, so a rival keeps the same colour from one record to the
    // next.
    Util::SetColor(isAbove ? circleAbove.get() : circleBelow.get(),
                   hsv(CryptoUtil::hashFloat(name), 0.6f, 0.54f));
    Label* initial = isAbove ? initialAbove.get() : initialBelow.get();
    if (initial) {
        const std::string first = firstCharacter(name);
        setText(initial, first);
        // Only a single-byte letter from a to z keeps full size; capitals, digits and multi-byte
        // characters are drawn at 0.85.
        const bool lower = first.size() == 1 && first[0] >= 'a' && first[0] <= 'z';
        const float s = lower ? 1.0f : 0.85f;
        initial->element()->setLocalScale({s, s, 1});
    }
}

void LeagueRanking::pulse(Label* label, float factor, float restingAlpha) {
    CustomAnimator* queue = animator.get();
    if (!label || !queue) return;
    // Starts enlarged and opaque, then settles at scale 1 and the alpha the label had in start. A
    // label that rests at another scale would lose it here.
    auto step = std::make_shared<CustomAnimation>(label, PULSE_SECONDS);
    step->alpha1 = 1;
    step->alpha2 = restingAlpha;
    step->scale1 = {factor, factor, 1};
    step->scale2 = {1, 1, 1};
    step->async = true;
    queue->AddAnimation(step);
}

// ==== requests ======================================================================

void LeagueRanking::UpdateStats() {
    // Returning here leaves lastStatsUpdateTime as it was, so update tries again on its next run
    // and the first request goes out as soon as a long enough name is there. The length is counted
    // in UTF-16 units.
    if (toUtf16(Networking::username).size() < 3 || LeagueSummary::leagueHasEnded ||
        prefs().GetString(PlayerStats::USERNAME, "").empty())
        return;
    Log::line("====== UPDATING LEAGUE STATS ======");
    statsUpdatePending = true;
    lastStatsUpdateTime = Util::NowInSeconds();
    Message m;
    m.write2Bytes(Networking::LEAGUE_STATS);
    m.writeString(Networking::username);
    Ref<LeagueRanking> self = this;
    // Each request takes the next number, and an answer counts only if its number is still the
    // latest. If request 1 is slow and request 2 has gone out, the answer to 1 is dropped, errors
    // included, and cannot overwrite newer standings.
    const int serial = ++statsRequests;
    auto current = [self, serial]() -> LeagueRanking* {
        LeagueRanking* s = self.get();
        if (s && serial != s->statsRequests) {
            Log::line("LEAGUE STATS: AN OLDER REQUEST'S ANSWER IS DROPPED");
            return nullptr;
        }
        return s;
    };
    sendGame(
        std::move(m),
        [current](Message& r) {
            if (LeagueRanking* s = current()) s->UpdateStats0(r);
        },
        [current] {
            if (LeagueRanking* s = current()) s->LeagueStatsNetworkError();
        });
}

void LeagueRanking::UpdateStats0(Message& response) {
    Log::line("UpdateStats0");
    statsUpdatePending = false;
    if (WaitIndicator* w = waitIndicator.get()) w->RemoveWaiter();
    if (Networking::CheckForServerError(response)) return;
    std::vector<uint8_t> record;
    try {
        record = response.readBytes();
    } catch (const MessageError&) {
        record.clear();
    }
    // A record that does not read to its end is dropped before it touches the stored league,
    // the file or the screen; the next poll asks again.
    if (!WellFormed(record)) {
        Log::line("MALFORMED LEAGUE STATS");
        LeagueStatsNetworkError();
        return;
    }
    Message stats(record);
    stats.readString();
    const int secondsRemaining = stats.read4Bytes();
    const int32_t end = prefs().GetInt(LEAGUE_END_TIME, 0);
    if (end == 0 && secondsRemaining <= 0 && prefs().GetInt(LEAGUE_SETTLED, 0) == 1) {
        // The final standings of a league this device has already settled: the server has
        // not given the next league yet. Ending it again would pay its reward twice.
        Log::line("LEAGUE ALREADY SETTLED, ASKING FOR THE NEXT ONE");
        if (!creatingNewLeague) CreateNewLeague();
        return;
    }
    // Time left on the clock shows that a new league is running, so the settled mark goes; kept,
    // it would make the final standings of this league look already settled.
    if (secondsRemaining > 0 && prefs().GetInt(LEAGUE_SETTLED, 0) != 0) {
        prefs().DeleteKey(LEAGUE_SETTLED);
        prefs().Save();
    }
    try {
        // The file is what the summary falls back on before an answer has come in. A failed write
        // is only logged, as the record in memory serves this run.
        FileUtil0::WriteFileBytes(statsPath(), record);
    } catch (const std::exception& e) {
        Log::line(std::string("LEAGUE STATS NOT SAVED: ") + e.what());
    }
    leagueStats = Message(record);
    UpdateSecondsRemaining(secondsRemaining);
    leagueStatsUpdated = true;
    // An open summary is filled again at once, which has to come after leagueStats holds the new
    // record.
    if (showing(leagueSummaryCanvas.get())) ShowLeagueSummary();
}

void LeagueRanking::LeagueStatsNetworkError() {
    Log::line("LeagueStatsNetworkError");
    statsUpdatePending = false;
    // Undone by update as soon as a good record has set leagueStatsUpdated.
    setActive(leagueInfoBar.get(), false);
    setActive(offlineMessage.get(), true);
}

void LeagueRanking::UpdateSecondsRemaining(int secondsRemaining) {
    Prefs& p = prefs();
    // The first answer fixes the end on the device's clock, and later ones do not shift it: 3600
    // seconds left at time 1000 gives 4600. With nothing left the end is already reached, and the
    // next update calls LeagueEnded.
    if (p.GetInt(LEAGUE_END_TIME, 0) != 0) return;
    p.SetInt(LEAGUE_END_TIME, Util::NowInSeconds() + secondsRemaining);
    p.Save();
}

void LeagueRanking::CreateNewLeague() {
    // Set before sending, since update reads it to hold back polls and to clear the old standings
    // until one of the two callbacks resets it.
    creatingNewLeague = true;
    Log::line("CREATING NEW LEAGUE");
    if (WaitIndicator* w = waitIndicator.get()) w->AddWaiter();
    Message m;
    m.write2Bytes(Networking::CREATE_NEW_LEAGUE);
    m.writeString(Networking::username);
    m.writeString(LeagueNames::Current());
    Ref<LeagueRanking> self = this;
    sendGame(
        std::move(m),
        [self](Message& r) {
            if (LeagueRanking* s = self.get()) s->CreateNewLeague0(r);
        },
        [self] {
            if (LeagueRanking* s = self.get()) s->CreateNewLeagueNetworkError();
        });
}

void LeagueRanking::CreateNewLeague0(Message& response) {
    Log::line("CreateNewLeague0");
    if (WaitIndicator* w = waitIndicator.get()) w->RemoveWaiter();
    Networking::ReadStatus(response);
    creatingNewLeague = false;
    // Only now is the next league certain: until here a start asks for it again.
    prefs().SetInt(NEED_TO_CREATE_LEAGUE, 0);
    prefs().Save();
    // Makes the next update ask for the new league's standings without waiting out the poll
    // interval.
    lastStatsUpdateTime = 0;
}

void LeagueRanking::CreateNewLeagueNetworkError() {
    Log::line("CreateNewLeagueNetworkError");
    creatingNewLeague = false;
    // Stored so that a later start asks again, even if the app is closed before the league exists.
    prefs().SetInt(NEED_TO_CREATE_LEAGUE, 1);
    prefs().Save();
    Iris::ShowMessageWithoutTitle(CREATE_LEAGUE_FAILED);
}

// ==== the end of a league ===========================================================

void LeagueRanking::LeagueEnded() {
    Log::line("=== LEAGUE HAS ENDED ===");
    const std::string league = LeagueNames::Current();
    // Stops update and further requests, so the end is announced once. The panel only tells the
    // result: the prize is noted under LEAGUE_CHIPS_WON, while the bankroll and the stored league
    // are not changed here.
    LeagueSummary::leagueHasEnded = true;
    setActive(leagueEndedCanvas.get(), true);
    setActive(leagueInfoBar.get(), false);
    const int rank = prefs().GetInt(LAST_RANK, 0);
    setText(leagueEndedInfo1.get(), "The " + LeagueNames::ShortName(league) + " League has ended.");
    setText(leagueEndedInfo2.get(),
            "You wound up ranking " + StringUtils::RankString(rank) + " in the League!");
    if (rank <= 5) {
        const int won = LeagueSummary::Reward(league, rank);
        prefs().SetInt(LEAGUE_CHIPS_WON, won);
        prefs().Save();
        setText(
            leagueEndedInfo3.get(),
            "You've won " + std::to_string(won) +
                (LeagueNames::CanMoveUp() ? " chips and moved up to the next League!" : " chips!"));
        setText(leagueEndedOKButton.get(), "Cool!");
        setActive(fallingChips.get(), true);
        return;
    }
    // Rank 23 in the lowest league cannot drop, so it gets the encouraging text instead.
    const bool drops = rank >= 21 && LeagueNames::CanMoveDown();
    setText(leagueEndedInfo3.get(),
            drops ? "As one of the lowest five ranks, you've dropped down to the next League."
                  : "Next time, rank top 5 and win free chips and a promotion to the next League!");
    setText(leagueEndedOKButton.get(), "Got It!");
    setActive(fallingChips.get(), false);
}

// ==== the summary panel =============================================================

void LeagueRanking::ShowLeagueSummary() {
    if (showing(offlineMessage.get()) || showing(leagueOnboarding.get())) return;
    // Without a record in memory the saved one is used, after the same check as a server answer.
    // leagueStatsUpdated then lets the next update fill the bar from it as well.
    if (!leagueStats) {
        const auto bytes = FileUtil0::ReadFileBytes(statsPath());
        if (!bytes || !WellFormed(*bytes)) return;
        leagueStats = Message(*bytes);
        leagueStatsUpdated = true;
    }
    prefs().SetInt(LEAGUE_SUMMARY_SEEN, 1);
    prefs().Save();
    setActive(tapToSeeRankings1.get(), false);
    setActive(tapToSeeRankings2.get(), false);

    const std::string league = LeagueNames::Current();
    const std::string title = LeagueNames::ShortName(league) + " Rankings";
    setText(leagueSummaryTitle.get(), title);
    // The ends of the ladder are recognised by the finished title, so a change to ShortName, the
    // league names or the suffix has to be carried over to these two texts.
    setActive(promotion.get(), title != "Pro High Rankings");
    setActive(demotion.get(), title != "Amateur Low Rankings");

    Message m = *leagueStats;
    m.readString();
    m.read4Bytes();
    const int baseline = m.read4Bytes();
    struct Entry {
        std::string name;
        float value;
        bool you;
    };
    std::vector<Entry> list;
    // The player is added from the local points, less the baseline, and so can be ahead of what
    // the server last knew.
    list.push_back(
        {Networking::username,
         static_cast<float>(static_cast<int64_t>(prefs().GetInt(PlayerStats::USER_POINTS, 0)) -
                            baseline),
         true});
    const int n = m.read4Bytes();
    for (int i = 0; i < n; ++i) {
        m.read8Bytes();
        std::string name = m.readString();
        const int points = m.read4Bytes();
        // The half point puts a rival with equal points above the player, as the rank in
        // processRecord does: 200 becomes a little over 200.5 against the player's 200. It stays
        // below a whole point, so the number shown is still 200.
        const float extra = name == Networking::username ? 0.0f : 0.5f;
        const float value = adjusted(points, name) + extra;
        list.push_back({std::move(name), value, false});
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.value > b.value; });

    for (int i = 0; i < SUMMARY_ROWS && i < static_cast<int>(leagueSummaries.size()); ++i) {
        LeagueSummary* row = leagueSummaries[static_cast<size_t>(i)].get();
        if (!row) continue;
        // The list holds the n members and the player, so row index n is the last one filled. Rows
        // past it are emptied, as they may still show an earlier, longer table.
        if (i > n || i >= static_cast<int>(list.size())) {
            setText(row->place.get(), "");
            setText(row->user.get(), "");
            setText(row->points.get(), "");
            setText(row->reward.get(), "");
            continue;
        }
        const Entry& e = list[static_cast<size_t>(i)];
        const int r = i + 1;
        setText(row->place.get(), StringUtils::RankString(r));
        setText(row->user.get(), e.you ? "You" : e.name);
        setText(row->points.get(), std::to_string(static_cast<int64_t>(e.value)));
        const int chips = LeagueSummary::Reward(league, r);
        // Prizes end at rank 5, the same limit LeagueEnded uses.
        setText(row->reward.get(), r <= 5 ? std::to_string(chips) : "");
        Util::SetAlpha(row->background.get(), e.you ? 0.37f : 0.24f);
        for (Label* l : {row->place.get(), row->user.get(), row->points.get(), row->reward.get()})
            if (l) Util::SetAlpha(l, e.you ? 1.0f : 0.64f);
    }
    // Opened last, so the panel appears with its rows already filled.
    setActive(leagueSummaryCanvas.get(), true);
}

} // namespace marrowby
