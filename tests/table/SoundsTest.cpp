// Table sounds by name: which clip is heard for each name, how long after the step that asked
// for it, from where, and the chip-sound steps that bets and collections queue. Also the
// interface sounds that survive scene changes. At 60 frames a second a delay of d seconds is
// heard on the first frame at least d later: 0.23 s after 14 frames, 0.24 and 0.25 s after 15.
#include "table/Sounds.h"
#include "anim/CustomAnimator.h"
#include "platform/core/Element.h"
#include "platform/core/SoundPlayer.h"
#include "platform/headless/Harness.h"
#include "table/PersistentSound.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// A harness with the table's Sounds component running (it claims the instance on frame 1).
struct Room {
    // Declared first, so it is already running when the constructor's body creates the element.
    Harness h;
    Sounds* sounds = nullptr;

    // One frame lets the component start, and clearing the audio record afterwards means played()
    // holds only what a test asks for.
    Room() {
        sounds = Element::create("Sounds")->addComponent<Sounds>();
        h.runFrames(1);
        h.audio().clear();
    }
    // Plays name now and runs frames until something is heard (at most 60).
    const PlayedSound* hear(const std::string& name, int64_t& after) {
        // Taken before the request, so a result of 1 means the sound was heard on the first frame
        // run after it.
        const int64_t asked = h.engine().frameCount();
        Sounds::PlaySound(name);
        for (int i = 0; i < 60 && h.audio().played().empty(); ++i) h.runFrames(1);
        // On silence the caller's after keeps the value it came in with, and the caller must check
        // for null before using the result.
        if (h.audio().played().empty()) return nullptr;
        after = h.audio().played().front().frame - asked;
        // Points into the harness's audio record, so it is read before the room goes away or
        // further frames run.
        return &h.audio().played().front();
    }
};

} // namespace

TEST(Sounds, EachNameIsHeardFromItsFamilyAfterItsDelayAtItsDepth) {
    struct Case {
        std::string name;
        std::set<std::string> clips; // the family's clips
        int64_t framesLater;
        float z;
    };
    const std::set<std::string> anyChip{"chip1", "chip2", "chip3"};
    const std::set<std::string> checks{"check1", "check2", "check3"};
    const std::set<std::string> folds{"fold1", "fold2", "fold3", "fold4", "fold5"};
    const std::set<std::string> deals{"deal1", "deal2", "deal3"};
    // Each row gives name, allowed clips, frames and z. The frames follow from the delay: 0.23 s
    // is 13.8 frames, so 14; 0.24 s is 14.4, so 15; a sound without delay comes on the next frame,
    // 1.
    const std::vector<Case> cases{
        {"chip1_player", {"chip1"}, 15, -6},  {"chip2_player", {"chip2"}, 15, -6},
        {"chip3_player", {"chip3"}, 15, -6},  {"chip1_opponent", {"chip1"}, 14, 0},
        {"chip2_opponent", {"chip2"}, 14, 0}, {"chip3_opponent", {"chip3"}, 14, 0},
        {"chips", {"chips"}, 14, -4},         {"chip_player", anyChip, 1, -5},
        {"check_opponent", checks, 1, -5},    {"check_hero", checks, 1, -7},
        {"fold_hero", folds, 15, 0},          {"fold_opponent", folds, 1, 1},
        {"deal_opponent", deals, 1, 0},       {"deal_community", deals, 1, -3},
        {"deal_hero", deals, 1, -6},
    };
    for (const Case& c : cases) {
        // A new room for each case, so the first entry in the record can only belong to this name.
        Room r;
        int64_t after = -1;
        const PlayedSound* p = r.hear(c.name, after);
        ASSERT_NE(p, nullptr) << c.name;
        // Membership rather than equality, because families with several clips may answer with any
        // of theirs.
        EXPECT_TRUE(c.clips.count(p->clip)) << c.name << " played " << p->clip;
        EXPECT_EQ(after, c.framesLater) << c.name;
        EXPECT_TRUE(p->positioned) << c.name;
        EXPECT_EQ(p->position, (Vec3{0, 0, c.z})) << c.name;
        EXPECT_EQ(r.h.audio().played().size(), 1u) << c.name;
    }
}

TEST(Sounds, UnknownNamesAndTheMuteSwitchPlayNothing) {
    Room r;
    Sounds::PlaySound("trumpet");
    Sounds::PlaySound("");
    // Set only after the two unknown names, so those are refused for their names and the next two
    // for the switch.
    Sounds::noSound = true;
    Sounds::PlaySound("chips");
    Sounds::PlaySound("deal_hero");
    // Twice the longest delay in the table above (15 frames), so a late sound would show up too.
    r.h.runFrames(30);
    EXPECT_TRUE(r.h.audio().played().empty());
    // Muted deals do not turn the rotation either.
    EXPECT_EQ(Sounds::lastDealSound, 0);
}

TEST(Sounds, DealsRotateThroughTheirThreeClipsStartingWithTheSecond) {
    Room r;
    // The two names alternate to show that they share one rotation: it steps to deal2, deal3,
    // deal1, and the fourth request wraps round to deal2. A frame after each request keeps the
    // clips in the order asked.
    for (int i = 0; i < 4; ++i) {
        Sounds::PlaySound(i % 2 ? "deal_hero" : "deal_opponent");
        r.h.runFrames(1);
    }
    EXPECT_EQ(r.h.audio().playedNames(),
              (std::vector<std::string>{"deal2", "deal3", "deal1", "deal2"}));
    EXPECT_TRUE(r.h.logged("Playing deal2"));
    EXPECT_EQ(r.h.countLogged("Playing deal"), 4);
}

TEST(Sounds, RandomFamiliesUseEveryClip) {
    Room r;
    std::set<std::string> heard;
    // Picks are random, so the count is high: with five folds equally likely, a given one is
    // missed 200 times running with odds of 0.8 to the power 200, about 4 in 10^20.
    for (int i = 0; i < 200; ++i) {
        Sounds::PlaySound("fold_opponent");
        Sounds::PlaySound("check_hero");
        Sounds::PlaySound("chip_player");
    }
    // None of these three names has a delay, so a single frame brings out all 600 requests.
    r.h.runFrames(1);
    for (const std::string& n : r.h.audio().playedNames()) heard.insert(n);
    EXPECT_EQ(heard, (std::set<std::string>{"fold1", "fold2", "fold3", "fold4", "fold5", "check1",
                                            "check2", "check3", "chip1", "chip2", "chip3"}));
}

TEST(Sounds, ChipSoundQueuesOneBlockingStepNamedByTheChipCount) {
    struct Case {
        int chips;
        bool isPlayer;
        std::string step;
    };
    // The counts sit on both sides of each change of clip: 2 is still the first, 3 to 5 the
    // second, 6 and up the third, whatever the size (40). The flag changes only the name's ending.
    const std::vector<Case> cases{
        {1, true, "chip1_player"},    {2, true, "chip1_player"},    {3, true, "chip2_player"},
        {5, true, "chip2_player"},    {6, true, "chip3_player"},    {40, true, "chip3_player"},
        {2, false, "chip1_opponent"}, {4, false, "chip2_opponent"}, {9, false, "chip3_opponent"},
    };
    for (const Case& c : cases) {
        Harness h;
        auto* a = Element::create("Seat")->addComponent<CustomAnimator>();
        Sounds::ChipSound(c.chips, *a, c.isPlayer);
        ASSERT_EQ(a->animations.size(), 1u) << c.chips;
        EXPECT_EQ(a->animations[0]->soundName, c.step) << c.chips;
        // A step that is not async holds back the steps queued behind it.
        EXPECT_FALSE(a->animations[0]->async) << c.chips;
    }
}

TEST(Sounds, MutedChipSoundQueuesNoStep) {
    Harness h;
    auto* a = Element::create("Seat")->addComponent<CustomAnimator>();
    // Muting is looked at when the step would be queued, so the animator gets nothing to wait for.
    Sounds::noSound = true;
    Sounds::ChipSound(4, *a, false);
    EXPECT_TRUE(a->animations.empty());
}

TEST(Sounds, AStepsSoundIsHeardItsDelayAfterTheStepBecomesActive) {
    Room r;
    auto* a = Element::create("Seat")->addComponent<CustomAnimator>();
    a->AddDelay(0.1f); // completes on frame 2 + 7 visits
    a->AddSound("fold_hero");
    const int64_t queued = r.h.engine().frameCount();
    // The sound is due 8 + 15 = 23 frames after queueing; 40 leaves room for a second one to be
    // noticed.
    r.h.runFrames(40);
    ASSERT_EQ(r.h.audio().played().size(), 1u);
    // The delay's 7 visits, then the sound step's first visit, then 15 frames.
    EXPECT_EQ(r.h.audio().played()[0].frame, queued + 8 + 15);
}

TEST(Sounds, ASecondInstanceStandsDown) {
    Room r;
    Element* other = Element::create("MoreSounds");
    other->addComponent<Sounds>();
    // The newcomer finds the instance taken when it starts, and switches off its whole element,
    // not just itself.
    r.h.runFrames(1);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(Sounds::instance(), r.sounds);
}

TEST(Sounds, WithoutTheTablesSoundsNothingIsHeardAndTheLineSaysWhatWasAsked) {
    Harness h;
    // Moves the frame count to 3, so the log check below shows that the line is written at the
    // request itself and not after a delay.
    h.runFrames(3);
    Sounds::PlaySound("deal_community");
    h.runFrames(30);
    EXPECT_TRUE(h.audio().played().empty());
    EXPECT_EQ(h.framesLogged("SOUND deal_community: no sound player"), (std::vector<int64_t>{3}));
}

// ---- interface sounds -----------------------------------------------------------------------

namespace {

struct Clicks {
    Harness h;
    PersistentSound* sound = nullptr;
    Element* e = nullptr;

    // Builds one child element with its own player for each clip. The players come first because
    // the component is handed pointers to them as it is added.
    Clicks() {
        e = Element::create("PersistentSound");
        auto player = [&](const char* clip) {
            return Element::create(clip, e)->addComponent<SoundPlayer>(
                [&](SoundPlayer& p) { p.clip = AudioClip(clip); });
        };
        SoundPlayer* press = player("clickPress");
        SoundPlayer* release = player("clickRelease");
        SoundPlayer* open = player("openScene");
        sound = e->addComponent<PersistentSound>([&](PersistentSound& s) {
            s.clickPress = press;
            s.clickRelease = release;
            s.openScene = open;
        });
        h.runFrames(1);
    }
};

} // namespace

TEST(PersistentSound, ClicksFollowTheSoundPreference) {
    for (int pref : {0, 1}) {
        Clicks c;
        // The preference is inverted: 0 means sound on, 1 means sound off.
        c.h.prefs().SetInt("prefs_sound", pref);
        PersistentSound::ClickPress();
        PersistentSound::ClickRelease();
        const std::vector<std::string> expected =
            pref == 1 ? std::vector<std::string>{}
                      : std::vector<std::string>{"clickPress", "clickRelease"};
        // No frame is run in between, so the clicks must be heard at once, in the order asked.
        EXPECT_EQ(c.h.audio().playedNames(), expected) << pref;
    }
}

TEST(PersistentSound, TheOpeningSoundComesAQuarterSecondLaterEvenWhenSoundIsOff) {
    Clicks c;
    c.h.prefs().SetInt("prefs_sound", 1);
    const int64_t asked = c.h.engine().frameCount();
    PersistentSound::OpenScene();
    // A quarter second is exactly 15 frames at 60 a second, so 14 must still be silent and the
    // next one must play.
    c.h.runFrames(14);
    EXPECT_TRUE(c.h.audio().played().empty());
    c.h.runFrames(1);
    ASSERT_EQ(c.h.audio().playedNames(), (std::vector<std::string>{"openScene"}));
    EXPECT_EQ(c.h.audio().played()[0].frame, asked + 15);
}

TEST(PersistentSound, OneInstanceSurvivesSceneChangesAndASecondStandsDown) {
    Clicks c;
    // Survival is read from the element's own flag; no scene is changed here.
    EXPECT_TRUE(c.e->survivesSceneLoads());
    Element* other = Element::create("Another");
    other->addComponent<PersistentSound>();
    c.h.runFrames(1);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(PersistentSound::instance(), c.sound);
}

TEST(PersistentSound, NoInstanceMeansSilence) {
    Harness h;
    PersistentSound::ClickPress();
    PersistentSound::OpenScene();
    // Longer than the opening sound's 15 frames, so a delayed one would have been heard by now.
    h.runFrames(20);
    EXPECT_TRUE(h.audio().played().empty());
}
