// The league screen. Along the top of the page, in the gap above the main panel, the league
// bar: the league, the time left, the user's points and rank, and the rivals just above and
// below with their coloured initials (or the offline notice, or the invitation to sign up).
// Under the bar, in the same gap, the tournament app's banner and the video panel. Below them
// the league's badge, the bankroll and the way to the full standings. Over the page,
// hidden until wanted: the introduction with its sign-up box, the summary of all 25 places
// with the promotion and demotion zones, and the league-ended panel with its falling chips.
#include "app/Scenes.h"

#include "anim/CustomAnimator.h"
#include "app/DesktopRewardedVideo.h"
#include "app/LeagueSignupPanel.h"
#include "components/RotationLoop.h"
#include "components/WaitIndicator.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "online/Networking.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/VideoPlayer.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "shell/LeagueNames.h"
#include "shell/LeagueRanking.h"
#include "shell/LeagueSummary.h"
#include "shell/StreamVideo.h"
#include "shell/TopGapPlacement.h"
#include "shell/TournamentPromo.h"

#include <cmath>
#include <string>

namespace marrowby {

namespace {

// Opaque: the page under an open panel (the bar, the banners, the video) must not show through.
constexpr Color PANEL{0.05f, 0.16f, 0.11f, 1};
constexpr Color BAR{0, 0, 0, 0.45f};
constexpr Color GOLD{1.0f, 0.84f, 0.35f};
constexpr Color DIM{1, 1, 1, 0.75f};
constexpr float ROW_H = 25;
// The bar fits a narrow phone at the size it is placed at.
constexpr float BAR_W = 500, RIVAL_X = 150;
// The tournament banner and the video panel, before the placement scales them: on a phone
// the banner is as wide as the bar and the video a little narrower.
constexpr float BANNER_W = 400, VIDEO_W = 280, VIDEO_PHONE_SCALE = 1;
// The video panel plays the house clip.
constexpr const char* STREAM_CLIP = DesktopRewardedVideo::HOUSE_CLIP;

// Where the page under the gap puts its parts: roomy with the bar alone above it, compact and
// lower with the promotions there too (its bottom still on a wide screen).
struct Layout {
    float mainY, mainH, badge, badgeY, bankrollY, explanationY, buttonY;
};
constexpr Layout ROOMY{-160, 640, 200, 170, 30, -70, -200};
constexpr Layout COMPACT{-215, 520, 160, 180, 70, -30, -170};

// Chips that fall down the league-ended panel, each at its own speed, and start again at the
// top once below the panel.
class FallingChips : public Component {
public:
    float top = 420, bottom = -420;

protected:
    void update() override {
        const float dt = Engine::current().deltaTime();
        int i = 0;
        for (Element* chip : element()->children()) {
            const float speed = 160 + 45 * static_cast<float>(i % 5);
            Vec3 p = chip->localPosition();
            p.y -= speed * dt;
            if (p.y < bottom) p.y = top;
            chip->setLocalPosition(p);
            Vec3 r = chip->localEulerAngles();
            r.z += (i % 2 ? 90.0f : -120.0f) * dt;
            chip->setLocalEulerAngles(r);
            ++i;
        }
    }
};

Element* panel(Element* parent, const std::string& name, Vec2 at, Vec2 size, Color color) {
    Element* e = AddPlaced(parent, name, at, size);
    e->addComponent<Image>([color](Image& i) { i.color = color; });
    return e;
}

// A dimmed, tap-catching cover of the whole page behind a panel.
void backdrop(Element* canvas) {
    Element* e = AddPlaced(canvas, "Backdrop", {0, 0}, {2000, 2000});
    e->addComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.55f}; });
}

Label* label(Element* parent, const std::string& name, std::string_view text, Vec2 at, Vec2 size,
             float fontSize, HAlign align = HAlign::Center, Color color = Color::white()) {
    Element* e = AddText(parent, name, text, at, size, fontSize);
    auto* l = e->findComponent<Label>();
    l->hAlign = align;
    l->color = color;
    return l;
}

// A rival: a coloured disc with the initial, the name and the points gap beside it.
struct Rival {
    Element* group;
    Element* circle;
    Label* initial;
    Label* name;
    Label* points;
};

Rival rival(Element* bar, const std::string& side, float x) {
    Rival r{};
    r.group = AddPlaced(bar, "Opponent " + side, {x, -28}, {180, 56});
    r.circle = AddPicture(r.group, "Circle", "status_circle", {-62, 0}, {42, 42});
    r.initial = label(r.circle, "Initial", "", {0, 0}, {42, 42}, 26);
    r.name = label(r.group, "Name", "", {30, 11}, {124, 24}, 16, HAlign::Left);
    r.points = label(r.group, "Points", "", {30, -13}, {124, 24}, 18, HAlign::Left, GOLD);
    r.group->setActive(false);
    return r;
}

} // namespace

void BuildRankingsScene() {
    Element* body = BuildPage("Rankings");

    // The promotions share the gap above the page with the bar: the tournament banner until
    // it has been used, the video panel where the platform plays video. With either, the page
    // below is drawn more compactly and lower down, so that the three fit above it.
    auto player = VideoPlayer::create(STREAM_CLIP);
    const bool promoShown = Engine::current().prefs().GetInt(TournamentPromo::NO_PROMO, 0) != 1;
    const bool compact = promoShown || player != nullptr;

    // ---- the page under the bar -----------------------------------------------------------
    Element* rankingCanvas = AddFill(body, "LeagueRankingCanvas");
    const Layout& at = compact ? COMPACT : ROOMY;
    Element* mainRT = AddPlaced(rankingCanvas, "Main", {0, at.mainY}, {600, at.mainH});
    const int level = std::max(1, LeagueNames::Level(LeagueNames::Current()));
    AddPicture(mainRT, "Badge", "league_" + std::to_string(level), {0, at.badgeY},
               {at.badge, at.badge}, true);
    Element* bankroll = AddText(mainRT, "Bankroll", "", {0, at.bankrollY}, {560, 50}, 30);
    bankroll->addComponent<Bankroll>();
    label(mainRT, "Explanation",
          "The chips you win at the tables count as League points.  The top five of each "
          "League win chips and move up; the lowest five move down.",
          {0, at.explanationY}, {520, 110}, 21, HAlign::Center, DIM);
    Element* rankingsButton = AddPageButton(mainRT, "See the Rankings", at.buttonY, [] {});

    Element* spinner = AddPicture(rankingCanvas, "WaitIndicator", "spinner", {0, -420}, {56, 56});
    spinner->addComponent<RotationLoop>();
    auto* wait = spinner->addComponent<WaitIndicator>();
    spinner->setActive(false);

    // ---- the league bar --------------------------------------------------------------------
    Element* own = AddPlaced(rankingCanvas, "LeagueBar", {0, 300}, {BAR_W, 130});
    own->addComponent<CustomAnimator>();
    Element* infoBar = panel(own, "LeagueInfoBar", {0, 0}, {BAR_W, 130}, BAR);
    Element* info = AddFill(infoBar, "LeagueInfo");
    Label* title = label(info, "LeagueTitle", "", {-180, 28}, {130, 60}, 18, HAlign::Center, GOLD);
    Label* remaining = label(info, "RemainingTime", "", {-180, -32}, {130, 30}, 17);
    Label* heroPoints = label(info, "HeroPoints", "", {-30, 26}, {170, 36}, 24);
    Label* rank = label(info, "RankText", "", {-30, -20}, {170, 36}, 24, HAlign::Center, GOLD);
    heroPoints->color = heroPoints->color.withAlpha(0.95f);
    rank->color = rank->color.withAlpha(0.95f);
    Rival above = rival(info, "Above", RIVAL_X);
    above.group->setLocalPosition({RIVAL_X, 28, 0});
    Rival below = rival(info, "Below", RIVAL_X);
    Label* hint1 = label(info, "TapToSeeRankings1", "Tap to see the Rankings", {RIVAL_X, -28},
                         {160, 50}, 15, HAlign::Center, DIM);
    Label* hint2 = label(info, "TapToSeeRankings2", "Tap to see the Rankings", {RIVAL_X, 28},
                         {160, 50}, 15, HAlign::Center, DIM);
    hint1->element()->setActive(false);
    hint2->element()->setActive(false);
    Element* offline = AddText(own, "OfflineMessage",
                               "You're offline.  The League comes back as soon as the server "
                               "answers.",
                               {0, 0}, {BAR_W - 40, 110}, 22);
    offline->setActive(false);
    Element* callToAction = panel(own, "CallToAction", {0, 0}, {BAR_W, 130}, BAR);
    label(callToAction, "Text", "Choose a League name to compete for chips!", {0, 0},
          {BAR_W - 40, 110}, 24);
    callToAction->setActive(false);

    // ---- the promotions --------------------------------------------------------------------
    Element* tournament = AddPicture(rankingCanvas, "TournamentPromo", "banner_tournament",
                                     {0, 140}, {BANNER_W, BANNER_W / 4}, true);
    Ref<TournamentPromo> promo = tournament->addComponent<TournamentPromo>();
    Util::AddEventTriggerListener(tournament, PointerEventKind::Click, [promo] {
        if (TournamentPromo* p = promo.get()) p->GoToPromo();
    });
    if (!promoShown) tournament->setActive(false);
    Element* video = nullptr;
    if (player) {
        video = AddPlaced(rankingCanvas, "StreamVideo", {0, 0}, {VIDEO_W, VIDEO_W * 9 / 16});
        auto* picture = video->addComponent<RawImage>();
        video->addComponent<StreamVideo>([&](StreamVideo& v) {
            v.image = picture;
            v.videoPlayer = std::move(player);
        });
    }
    own->addComponent<TopGapPlacement>([&](TopGapPlacement& t) {
        t.reference = mainRT;
        t.ceiling = body->parent()->findChild("Title");
        t.stack = {{own, TopGapPlacement::PHONE_SCALE},
                   {tournament, TournamentPromo::NARROW_SCALE},
                   {video, VIDEO_PHONE_SCALE}};
    });

    // ---- the introduction ------------------------------------------------------------------
    Element* onboardingCanvas = AddFill(body, "LeagueOnboardingCanvas");
    // The canvas stays up; the introduction (its backdrop with it) comes and goes.
    Element* onboarding = AddFill(onboardingCanvas, "LeagueOnboarding");
    backdrop(onboarding);
    Element* intro = panel(onboarding, "Introduction panel", {0, -40}, {600, 800}, PANEL);
    label(intro, "Heading", "Welcome to the Leagues!", {0, 340}, {560, 50}, 34, HAlign::Center,
          GOLD);
    label(intro, "Introduction",
          "Every chip you win at the tables is a League point.  You play against 24 others in "
          "a League that runs for a week.\n\nFinish in the top five to win free chips and move "
          "up to the next League.  The lowest five move down.\n\nChoose your League name to "
          "join:",
          {0, 160}, {540, 300}, 22);
    BuildLeagueSignup(AddPlaced(intro, LEAGUE_SIGNUP_SLOT, {0, -160}, {560, 300}), {0, 0});
    Element* later = AddPicture(intro, "Later", "dialog_button", {0, -345}, {240, 70});
    AddCentredLabel(AddFill(later, "Label"), "Not Now", 26);
    onboarding->setActive(false);
    Ref<Element> onboardingHeld = onboarding;
    Util::AddEventTriggerListener(callToAction, PointerEventKind::Click, [onboardingHeld] {
        if (Element* e = onboardingHeld.get()) e->setActive(true);
    });

    // ---- the summary -----------------------------------------------------------------------
    Element* summaryCanvas = AddFill(body, "LeagueSummaryCanvas");
    backdrop(summaryCanvas);
    Element* summary = panel(summaryCanvas, "Summary", {0, -40}, {600, 800}, PANEL);
    Label* summaryTitle =
        label(summary, "LeagueSummaryTitle", "", {0, 368}, {560, 44}, 30, HAlign::Center, GOLD);
    std::vector<Ref<LeagueSummary>> rows;
    for (int i = 0; i < LeagueRanking::SUMMARY_ROWS; ++i) {
        const float y =
            320 - ROW_H * static_cast<float>(i) - (i >= 5 ? 14 : 0) - (i >= 20 ? 14 : 0);
        Element* row = panel(summary, "Row " + std::to_string(i + 1), {0, y}, {560, ROW_H - 2},
                             Color::white().withAlpha(0.24f));
        auto* s = row->addComponent<LeagueSummary>();
        s->background = row;
        s->place = label(row, "Place", "", {-235, 0}, {80, ROW_H}, 18, HAlign::Left);
        s->user = label(row, "User", "", {-50, 0}, {290, ROW_H}, 18, HAlign::Left);
        s->points = label(row, "Points", "", {150, 0}, {110, ROW_H}, 18, HAlign::Right);
        s->reward = label(row, "Reward", "", {235, 0}, {80, ROW_H}, 18, HAlign::Right, GOLD);
        rows.push_back(s);
    }
    Element* promotion = AddText(summary, "Promotion", "Promotion zone: the top five move up",
                                 {0, 320 - ROW_H * 5 + 6}, {560, 16}, 14);
    Element* demotion = AddText(summary, "Demotion", "Demotion zone: the lowest five move down",
                                {0, 320 - ROW_H * 20 - 8}, {560, 16}, 14);
    Element* closeSummary = AddPicture(summary, "Close", "dialog_button", {0, -355}, {240, 64});
    AddCentredLabel(AddFill(closeSummary, "Label"), "Close", 26);
    summaryCanvas->setActive(false);

    // ---- the end of a league ---------------------------------------------------------------
    Element* endedCanvas = AddFill(body, "LeagueEndedCanvas");
    backdrop(endedCanvas);
    // The chips rain around the panel, not over its words.
    Element* chips = AddPlaced(endedCanvas, "FallingChips", {0, 0}, {640, 960});
    Element* ended = panel(endedCanvas, "LeagueEnded", {0, -40}, {520, 560}, PANEL);
    const char* chipPictures[] = {"chip1b", "chip5b", "chip25b", "chip100b", "chip500b"};
    for (int i = 0; i < 14; ++i) {
        const float x = -290 + 44.6f * static_cast<float>(i);
        const float y = 480 - static_cast<float>((i * 337) % 960);
        Element* chip =
            AddPicture(chips, "Chip " + std::to_string(i), chipPictures[i % 5], {x, y}, {44, 44});
        chip->findComponent<Image>()->raycastTarget = false;
    }
    chips->addComponent<FallingChips>([](FallingChips& f) {
        f.top = 500;
        f.bottom = -500;
    });
    Label* ended1 =
        label(ended, "LeagueEndedInfo1", "", {0, 180}, {460, 80}, 30, HAlign::Center, GOLD);
    Label* ended2 = label(ended, "LeagueEndedInfo2", "", {0, 70}, {460, 100}, 26);
    Label* ended3 = label(ended, "LeagueEndedInfo3", "", {0, -60}, {460, 140}, 26);
    Element* ok = AddPicture(ended, "LeagueEndedOK", "dialog_button", {0, -210}, {300, 80});
    Label* okLabel = AddCentredLabel(AddFill(ok, "Label"), "Got It!", 30);
    endedCanvas->setActive(false);

    auto* ranking = own->addComponent<LeagueRanking>([&](LeagueRanking& r) {
        r.leagueOnboarding = onboarding;
        r.callToAction = callToAction;
        r.leagueInfoBar = infoBar;
        r.leagueRankingCanvas = rankingCanvas;
        r.leagueOnboardingCanvas = onboardingCanvas;
        r.mainRT = mainRT;
        r.leagueTitle = title;
        r.remainingTime = remaining;
        r.offlineMessage = offline;
        r.leagueSummaryTitle = summaryTitle;
        r.leagueInfo = info;
        r.waitIndicator = wait;
        r.tapToSeeRankings1 = hint1->element();
        r.tapToSeeRankings2 = hint2->element();
        r.heroPoints = heroPoints;
        r.rankText = rank;
        r.nameAbove = above.name;
        r.nameBelow = below.name;
        r.pointsAbove = above.points;
        r.pointsBelow = below.points;
        r.opponentAbove = above.group;
        r.opponentBelow = below.group;
        r.circleAbove = above.circle;
        r.circleBelow = below.circle;
        r.initialAbove = above.initial;
        r.initialBelow = below.initial;
        r.leagueSummaryCanvas = summaryCanvas;
        r.leagueSummaries = rows;
        r.promotion = promotion;
        r.demotion = demotion;
        r.leagueEndedCanvas = endedCanvas;
        r.leagueEndedInfo1 = ended1;
        r.leagueEndedInfo2 = ended2;
        r.leagueEndedInfo3 = ended3;
        r.leagueEndedOKButton = okLabel;
        r.fallingChips = chips;
    });

    Ref<LeagueRanking> held = ranking;
    auto showSummary = [held] {
        if (LeagueRanking* r = held.get()) r->ShowLeagueSummary();
    };
    Util::AddEventTriggerListener(rankingsButton, PointerEventKind::Click, showSummary);
    Util::AddEventTriggerListener(infoBar, PointerEventKind::Click, showSummary);
    Ref<Element> summaryHeld = summaryCanvas, endedHeld = endedCanvas;
    Util::AddEventTriggerListener(closeSummary, PointerEventKind::Click, [summaryHeld] {
        if (Element* e = summaryHeld.get()) e->setActive(false);
    });
    Util::AddEventTriggerListener(ok, PointerEventKind::Click, [endedHeld] {
        if (Element* e = endedHeld.get()) e->setActive(false);
        LeagueSummary::LeagueHasPossiblyEnded();
    });
    Util::AddEventTriggerListener(later, PointerEventKind::Click, [onboardingHeld] {
        if (Element* e = onboardingHeld.get()) e->setActive(false);
    });
    Networking::onSignedUp = [] {
        if (LeagueRanking* r = LeagueRanking::singleton.get()) r->SignedUp();
    };
}

} // namespace marrowby
