// The options page and the menu: every option button shows the stored choice in words and a
// picture, a tap moves it on and stores each state at once, the stored values are the ones the
// table reads (the blinds' interval in five-minute steps, the click sound), and every entry of
// the menu opens and closes again.
#include "anim/CustomAnimation.h"
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "components/MultiButton.h"
#include "engine/Game.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/Cashier.h"
#include "shell/SceneStack.h"
#include "table/GameComponent.h"
#include "table/PersistentSound.h"
#include "table/Player.h"
#include "table/Sounds.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace marrowby;

namespace {

// Drives the options page and the menu on a headless harness by tapping their buttons, then
// compares the stored preference with the words and sprite on the button. Layer hooks and scenes
// are registered in the constructor because the tests later open pages by name. Where cases must
// not see each other's preferences, a test builds a new harness for each case and registers again.
// The later tests carry the choices on to where they are used: the blinds' timing, the interface
// clicks, and a hand played at a table.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() {
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
    }

    // Opens a page over the lobby, as its button does.
    void open(const char* scene) {
        // The lobby goes in first and gets a frame of its own, so closing the pushed page has a
        // page beneath to return to.
        SceneStack::SwitchToScene(LOBBY_SCENE);
        h.runFrames(1);
        SceneStack::PushScene(scene);
        h.runFrames(2);
    }

    // A button's element carries its preference key as its name, so one string finds the button
    // and reads its stored value. caption() and picture() dereference the result unchecked, so the
    // key must belong to the page that is open.
    Element* button(const char* key) { return h.engine().findElement(key); }
    std::string caption(const char* key) {
        return toUtf8(button(key)->findComponentInChildren<Label>()->text);
    }
    std::string picture(const char* key) {
        return button(key)->findComponent<Image>()->sprite->name;
    }

    // The framework builds a new fixture for each test, so preferences, clock and recorded sounds
    // start anew. Static members such as TableVisit::lastBlindResetTime live outside it and do
    // not.
    Harness h;
};

} // namespace

TEST_F(OptionsTest, EachButtonShowsTheStoredChoiceInWordsAndPicture) {
    struct Case {
        const char* key;
        int stored;
        const char* caption;
        const char* picture;
    };
    // The sprite's name ends in the stored number. For the blinds that number also counts
    // five-minute steps: 3 gives "option_blinds_3" and 3 x 5 = 15 minutes.
    const Case cases[] = {
        {"prefs_animation", 0, "Cards and chips move quickly.", "option_animation_0"},
        {"prefs_animation", 2, "No animation: every move is instant.", "option_animation_2"},
        {"prefs_sound", 0, "Sound is on.", "option_sound_0"},
        {"prefs_sound", 1, "Sound is off.", "option_sound_1"},
        {"prefs_blinds", 0, "The blinds never rise.", "option_blinds_0"},
        {"prefs_blinds", 3, "The blinds double every 15 minutes.", "option_blinds_3"},
        {"prefs_opponents", 0, "A full table: five opponents.", "option_opponents_0"},
        {"prefs_opponents", 1, "Heads-up: one opponent.", "option_opponents_1"},
        {"prefs_hand_names", 0, "Your hand and the showdown are named.", "option_hand_names_0"},
        {"prefs_hand_names", 1, "No hand names at the table.", "option_hand_names_1"},
        {"prefs_history", 0, "Every hand is kept in the history.", "option_history_0"},
        {"prefs_history", 1, "Hands are not kept.", "option_history_1"},
    };
    for (const Case& c : cases) {
        Harness fresh;
        InstallLayerHooks();
        RegisterScenes(fresh.engine().scenes());
        // The value is stored before the page is loaded, so the row checks what the page reads on
        // opening, without a tap having set the caption.
        fresh.prefs().SetInt(c.key, c.stored);
        fresh.loadScene("options", BuildOptionsScene);
        fresh.runFrames(1);
        Element* b = fresh.engine().findElement(c.key);
        ASSERT_NE(b, nullptr) << c.key;
        EXPECT_EQ(toUtf8(b->findComponentInChildren<Label>()->text), c.caption) << c.key;
        EXPECT_EQ(b->findComponent<Image>()->sprite->name, c.picture) << c.key;
    }
}

TEST_F(OptionsTest, TheThreeStateAnimationButtonCyclesAndStoresEveryState) {
    open("Options");
    // Nothing is stored at first, which counts as state 0, so the first tap gives 1. The third tap
    // wraps from 2 to 0, and the fourth shows that the cycle goes on from there.
    const int expected[] = {1, 2, 0, 1};
    const char* captions[] = {"Cards and chips move slowly.",
                              "No animation: every move is instant.",
                              "Cards and chips move quickly.", "Cards and chips move slowly."};
    for (int i = 0; i < 4; ++i) {
        // Read anew before each tap, so the later comparison proves a save for this tap and not
        // for an earlier one.
        const int saves = h.prefs().saveCount();
        ASSERT_TRUE(h.tap(*button("prefs_animation")));
        // The default of -1 keeps a missing key apart from a stored 0, which matters on the third
        // tap.
        EXPECT_EQ(h.prefs().GetInt("prefs_animation", -1), expected[i]) << "tap " << i;
        EXPECT_GT(h.prefs().saveCount(), saves) << "tap " << i << " saved at once";
        EXPECT_TRUE(h.prefs().pendingKeys().empty());
        EXPECT_EQ(caption("prefs_animation"), captions[i]);
        EXPECT_EQ(picture("prefs_animation"), "option_animation_" + std::to_string(expected[i]));
    }
    // The other options are untouched.
    EXPECT_FALSE(h.prefs().HasKey("prefs_sound"));
    // HasKey is asked instead of the value, because writing a 0 here would also count as touching
    // the option.
    EXPECT_FALSE(h.prefs().HasKey("prefs_blinds"));
}

TEST_F(OptionsTest, ChoicesSurviveLeavingThePageAndComingBack) {
    open("Options");
    ASSERT_TRUE(h.tap(*button("prefs_sound")));
    ASSERT_TRUE(h.tap(*button("prefs_opponents")));
    // The page is popped and pushed again, so the captions checked below have to come from the
    // stored choices.
    SceneStack::PopTopScene();
    h.runFrames(2);
    SceneStack::PushScene("Options");
    h.runFrames(2);
    EXPECT_EQ(caption("prefs_sound"), "Sound is off.");
    EXPECT_EQ(caption("prefs_opponents"), "Heads-up: one opponent.");
}

TEST_F(OptionsTest, TheBlindsChoiceIsTheIntervalTheTableWaitsBeforeDoubling) {
    open("Options");
    // Each state's words name the interval the table reads from the stored value.
    for (int value = 1; value <= 4; ++value) {
        ASSERT_TRUE(h.tap(*button("prefs_blinds")));
        ASSERT_EQ(h.prefs().GetInt("prefs_blinds"), value);
        // The unit is 300 seconds, as the captions show: value 3 gives 3 x 300 / 60 = 15 minutes.
        const int minutes = value * TableVisit::SECONDS_PER_BLIND_UNIT / 60;
        EXPECT_EQ(caption("prefs_blinds"),
                  "The blinds double every " + std::to_string(minutes) + " minutes.");
    }
    // The fifth tap wraps from 4 back to 0, the state without increases.
    ASSERT_TRUE(h.tap(*button("prefs_blinds")));
    EXPECT_EQ(h.prefs().GetInt("prefs_blinds"), 0);
    EXPECT_EQ(caption("prefs_blinds"), "The blinds never rise.");

    // "every 10 minutes" at the table: no increase at 9:59, one at 10:00.
    ASSERT_TRUE(h.tap(*button("prefs_blinds")));
    ASSERT_TRUE(h.tap(*button("prefs_blinds")));
    TableVisit::SetBlindsForTable(1);
    // The last reset time is static, so the test sets it itself and does not depend on what ran
    // before. The interval is counted from this moment.
    TableVisit::lastBlindResetTime = Util::now();
    // Two taps from 0 stored the value 2, so the interval is 2 x 300 = 600 seconds and 599 falls
    // one short. The refused call must not restart the interval, or the single second added next
    // would not be enough.
    h.clock().advanceSeconds(599);
    EXPECT_FALSE(TableVisit::ApplyBlindIncrease());
    h.clock().advanceSeconds(1);
    EXPECT_TRUE(TableVisit::ApplyBlindIncrease());
    EXPECT_EQ(TableVisit::BlindIncreaseText(), "Blinds increasing to 10/20");
}

TEST_F(OptionsTest, TurningTheSoundOffSilencesTheClicksOfThePagesThatFollow) {
    // The interface clicks live on an element that outlives the pages.
    Element* sounds = Element::create("PersistentSound");
    sounds->surviveSceneLoads();
    // Makes a child element named after its clip and returns its player. The same clip names come
    // back from playedNames() at the end of the test.
    auto player = [&](const char* clip) {
        return Element::create(clip, sounds)->addComponent<SoundPlayer>([&](SoundPlayer& p) {
            p.clip = AudioClip(clip);
        });
    };
    SoundPlayer* press = player("clickPress");
    SoundPlayer* release = player("clickRelease");
    sounds->addComponent<PersistentSound>([&](PersistentSound& s) {
        s.clickPress = press;
        s.clickRelease = release;
    });
    open("Menu");
    ASSERT_TRUE(h.tap(*h.engine().findElement("Options")));
    h.runFrames(2);
    ASSERT_TRUE(h.tap(*button("prefs_sound")));
    ASSERT_EQ(caption("prefs_sound"), "Sound is off.");
    // Drops whatever was recorded up to here, so only the tap on the close box is judged.
    h.audio().clear();
    ASSERT_TRUE(h.tap(*h.engine().findElement("RedCloseBox")));
    h.runFrames(2);
    // Shows that the tap did close the page; otherwise the silence checked next could come from a
    // tap that did nothing.
    ASSERT_EQ(h.engine().scenes().activeName(), "Menu");
    EXPECT_TRUE(h.audio().played().empty());

    // And back on.
    ASSERT_TRUE(h.tap(*h.engine().findElement("Options")));
    h.runFrames(2);
    ASSERT_TRUE(h.tap(*button("prefs_sound")));
    h.audio().clear();
    ASSERT_TRUE(h.tap(*h.engine().findElement("RedCloseBox")));
    // Comparing the whole list demands one press and one release, in that order, and no other
    // sound.
    EXPECT_EQ(h.audio().playedNames(), (std::vector<std::string>{"clickPress", "clickRelease"}));
}

// What the table did with the options: its pacing, and the first hand up to the hero's turn
// (or its end).
struct TableRun {
    // The delays are copied out because they come from static members of Game, which the next run
    // may set differently.
    double foldDelay = 0, turnDelay = 0;
    int prefsAnimation = -1;
    bool noAnimation = false, noSound = false;
    // Stays -1 if the table does not start or the hero's turn or the hand's end is not reached
    // within the frame limit.
    int framesToHeroTurn = -1;
    size_t soundsPlayed = 0;
};

// Chooses options by tapping their buttons (taps[key] times), goes back to the lobby, takes a
// seat at table 2 and plays the first hand until the hero's turn.
TableRun playAfterChoosing(const std::vector<std::pair<const char*, int>>& taps) {
    Harness::Options o;
    o.assets = MARROWBY_ASSETS_DIR;
    Harness h(o);
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    h.prefs().SetInt(Player::RAISE_HELP_PREF, 1); // the one-time drag hint would hold the turn
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    SceneStack::PushScene("Options");
    h.runFrames(2);
    // A new harness has no stored choices, so the number of taps is also the state reached: two
    // taps on "prefs_animation" store 2.
    for (const auto& [key, n] : taps)
        for (int i = 0; i < n; ++i) EXPECT_TRUE(h.tap(*h.engine().findElement(key))) << key;
    EXPECT_TRUE(h.tap(*h.engine().findElement("RedCloseBox")));
    h.runFrames(2);

    // Moves the clock on by the double-tap time, so the tap on the table is not paired with an
    // earlier one.
    h.clock().advance(TableVisit::DOUBLE_TAP_MS);
    EXPECT_TRUE(h.tap(*h.engine().findElement("Table 2")));
    TableRun r;
    // If the table does not start in time, the defaults are returned and the caller's check on
    // framesToHeroTurn fails.
    if (!h.runUntil([] { return GameComponent::singleton && GameComponent::singleton->started(); },
                    10))
        return r;
    GameComponent& table = *GameComponent::singleton;
    r.foldDelay = Game::FOLD_DELAY;
    r.turnDelay = Game::TURN_DELAY;
    // Sounds are counted from the tap that starts the hand, leaving out those of the pages and of
    // taking the seat.
    h.audio().clear();
    EXPECT_TRUE(h.tap(*table.tapToStart));
    // The state is tested before each frame is run, so n is the number of frames since the tap.
    // The end of the hand also stops the loop, since a hand can finish without the hero having a
    // turn.
    for (int n = 0; n < 3000; ++n) {
        if (table.game().heroTurnPending() || table.game().handOver) {
            r.framesToHeroTurn = n;
            break;
        }
        h.runFrames(1);
    }
    r.prefsAnimation = table.game().prefsAnimation;
    r.noAnimation = CustomAnimation::noAnimation;
    r.noSound = Sounds::noSound;
    r.soundsPlayed = h.audio().played().size();
    return r;
}

TEST(OptionsAtTheTable, TheChosenPaceAndSoundRuleTheNextHand) {
    const TableRun quick = playAfterChoosing({});
    const TableRun slowQuiet = playAfterChoosing({{"prefs_animation", 1}, {"prefs_sound", 1}});
    const TableRun instant = playAfterChoosing({{"prefs_animation", 2}});

    // These checks come first because an unfinished run holds -1, which would pass as "fewer
    // frames" for the instant run below.
    ASSERT_GE(quick.framesToHeroTurn, 0);
    ASSERT_GE(slowQuiet.framesToHeroTurn, 0);
    ASSERT_GE(instant.framesToHeroTurn, 0);

    EXPECT_EQ(quick.prefsAnimation, 0);
    // Exact comparison of doubles works here because 0.5, 1.0 and 1.5 have exact binary forms.
    EXPECT_EQ(quick.foldDelay, 0.5);
    EXPECT_EQ(quick.turnDelay, 0.5);
    EXPECT_FALSE(quick.noSound);
    EXPECT_GT(quick.soundsPlayed, 0u) << "the deal is heard";

    EXPECT_EQ(slowQuiet.prefsAnimation, 1);
    EXPECT_EQ(slowQuiet.foldDelay, 1.0);
    EXPECT_EQ(slowQuiet.turnDelay, 1.5);
    EXPECT_TRUE(slowQuiet.noSound);
    EXPECT_EQ(slowQuiet.soundsPlayed, 0u) << "nothing is heard with the sound off";
    // The paces are compared with each other, not with fixed frame counts, so changing the length
    // of an animation does not break the test as long as the order holds.
    EXPECT_GT(slowQuiet.framesToHeroTurn, quick.framesToHeroTurn);

    EXPECT_EQ(instant.prefsAnimation, 2);
    EXPECT_TRUE(instant.noAnimation);
    EXPECT_FALSE(quick.noAnimation);
    EXPECT_LT(instant.framesToHeroTurn, quick.framesToHeroTurn);
}

// ---- the menu ---------------------------------------------------------------------------------

TEST_F(OptionsTest, EveryMenuEntryOpensItsPageAndTheCloseBoxComesBack) {
    struct Case {
        const char* entry;
        const char* scene;
    };
    for (const Case c : {Case{"Options", "Options"}, Case{"Cashier", "Cashier"},
                         Case{"Rankings", "Rankings"}, Case{"Online Profile", "OnlineProfile"}}) {
        Harness fresh;
        // The cashier's one-time question has been answered, so no dialog covers its page.
        fresh.prefs().SetInt(Cashier::SEARCH_MARKER, 1);
        InstallLayerHooks();
        RegisterScenes(fresh.engine().scenes());
        SceneStack::SwitchToScene(LOBBY_SCENE);
        fresh.runFrames(1);
        ASSERT_TRUE(fresh.tap(*fresh.engine().findElement("Menu")));
        fresh.runFrames(2);
        ASSERT_EQ(fresh.engine().scenes().activeName(), "Menu");

        ASSERT_TRUE(fresh.tap(*fresh.engine().findElement(c.entry))) << c.entry;
        fresh.runFrames(2);
        EXPECT_EQ(fresh.engine().scenes().activeName(), c.scene);
        ASSERT_TRUE(fresh.tap(*fresh.engine().findElement("RedCloseBox"))) << c.scene;
        fresh.runFrames(2);
        EXPECT_EQ(fresh.engine().scenes().activeName(), "Menu") << "closed " << c.scene;

        // The close box took off one page and the back key takes off the next, so the stack
        // unwinds a step at a time down to the lobby.
        fresh.pressBack();
        fresh.runFrames(2);
        EXPECT_EQ(fresh.engine().scenes().activeName(), LOBBY_SCENE);
    }
}

TEST_F(OptionsTest, TheRulesOpenInADialogThatClosesBackToTheMenu) {
    open("Menu");
    ASSERT_TRUE(h.tap(*h.engine().findElement("Rules of the Game")));
    h.runFrames(1);
    Iris* dialog = Iris::singleton.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->element()->activeSelf());
    // Only a phrase is looked for, so the rest of the rules can be reworded without touching this
    // test.
    EXPECT_NE(toUtf8(dialog->message->text).find("five shared cards"), std::string::npos);

    ASSERT_TRUE(h.tap(*dialog->closebox));
    h.runFrames(2);
    EXPECT_FALSE(Iris::alertVisible);
    // Closing the dialog must not close the menu beneath it as well.
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
}
