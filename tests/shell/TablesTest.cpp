// The lobby: its start-up steps at every visit (the frame rate, the odds, the table chips
// returned once, the review reward paid once), the configuration document fetched once per
// app version — also after a failure, and not at all without a client or a host — what the
// document changes, the table buttons, the banner and its close box; and one visit that
// fetches through the real HTTP client from a server of the test's own.
#include "shell/Tables.h"

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "platform/headless/ScriptedHttp.h"
#include "platform/net/CurlHttp.h"
#include "platform/support/LocalHttpServer.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "shell/ServerConfiguration.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace marrowby;
using namespace std::chrono_literals;

namespace {

// Just a name to recognise in the requested addresses: the scripted client answers in place of a
// network, so it is not looked up.
constexpr const char* HOST = "http://config.test";

// Each test sets preferences, device and settings first and opens the lobby afterwards, because
// the lobby acts on them as it starts. The client is scripted: a request stays open until the test
// answers it, unless answerAllWith has given a standing answer.
class TablesTest : public ::testing::Test {
protected:
    TablesTest() {
        // Without its dots this version reads 123, which is where the "123" in the addresses, log
        // lines and config_loaded keys below comes from.
        h.device().version = "1.2.3";
        h.settings().configHost = HOST;
        h.settings().siblingAppBanner = "org.marrowby.sibling";
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
    }

    // Starts the app in the lobby, as the game does, and runs its first frame.
    void openLobby() {
        SceneStack::SwitchToScene(LOBBY_SCENE);
        h.runFrames(1);
    }
    // Leaves and comes back, as closing a page over the lobby does.
    void revisitLobby() {
        // Reloading builds the lobby anew, so its start-up steps run again while the preferences
        // and static flags keep their values.
        SceneStack::ReloadScene();
        h.runFrames(2);
    }

    Element* find(const char* name) { return h.engine().findElement(name); }
    // A missing element gives a text that no test expects, so the comparison fails readably. An
    // element that is found must carry a Label, since that is used unchecked.
    std::string label(const char* name) {
        Element* e = find(name);
        return e ? toUtf8(e->findComponent<Label>()->text) : "(none)";
    }

    ScriptedHttp http; // outlives the engine, which may still hold a request
    Harness h{Harness::WithHttp(&http)};
};

} // namespace

// ---- start-up ---------------------------------------------------------------------------------

TEST_F(TablesTest, EveryVisitAsksForSixtyFramesAndPreparesTheOdds) {
    http.answerAllWith(HttpResult::Success(""));
    // Both values are spoiled before each of the two visits, so that the lobby must set them
    // itself every time and cannot pass on what an earlier visit left.
    h.engine().setTargetFrameRate(5);
    Tables::feedbackAlertPossible = false;
    openLobby();
    EXPECT_EQ(h.engine().targetFrameRate(), 60);
    EXPECT_TRUE(Tables::feedbackAlertPossible);
    EXPECT_EQ(h.countLogged("INITIALIZING STATISTICS"), 1);

    h.engine().setTargetFrameRate(5);
    Tables::feedbackAlertPossible = false;
    revisitLobby();
    EXPECT_EQ(h.engine().targetFrameRate(), 60);
    EXPECT_TRUE(Tables::feedbackAlertPossible);
}

TEST_F(TablesTest, ChipsLeftOnATableReturnQuietlyOnceAndInTheSameSave) {
    http.answerAllWith(HttpResult::Success(""));
    h.prefs().SetInt(Bankroll::KEY, 1000);
    h.prefs().SetInt("chips_on_table", 300);
    // Saved up front, so that the check for pending keys below speaks of the lobby's own writes
    // and not of this set-up.
    h.prefs().Save();
    openLobby();

    EXPECT_EQ(Bankroll::ReturnBankroll(), 1300);
    // The default of -1 tells a stack that was set to zero from a key that is missing.
    EXPECT_EQ(h.prefs().GetInt("chips_on_table", -1), 0);
    EXPECT_TRUE(h.prefs().pendingKeys().empty()) << "both changes saved";
    EXPECT_FALSE(Iris::alertVisible) << "returned without a message";
    h.runFrames(1);
    EXPECT_EQ(label("Bankroll"), "Bankroll: 1300 chips");

    // The stack is zero by now, so a second visit has nothing to add: 1000 + 300 stays 1300.
    revisitLobby();
    EXPECT_EQ(Bankroll::ReturnBankroll(), 1300);
}

TEST_F(TablesTest, ADamagedNegativeTableStackIsClearedWithoutTouchingTheBankroll) {
    http.answerAllWith(HttpResult::Success(""));
    h.prefs().SetInt(Bankroll::KEY, 1000);
    // Added like any other stack, this would cut the bankroll from 1000 to 500.
    h.prefs().SetInt("chips_on_table", -500);
    openLobby();
    EXPECT_EQ(Bankroll::ReturnBankroll(), 1000);
    EXPECT_EQ(h.prefs().GetInt("chips_on_table", -1), 0);
}

TEST_F(TablesTest, TheReviewRewardIsPaidOnceAndTheLobbyReloadsWhenItsNoticeCloses) {
    http.answerAllWith(HttpResult::Success(""));
    h.prefs().SetInt(Bankroll::KEY, 500);
    // A static flag that the lobby takes down when it pays, which is what keeps the reload after
    // the notice from paying a second time: 500 + 2000 = 2500, not 4500.
    Tables::addReviewChips = true;
    openLobby();

    EXPECT_FALSE(Tables::addReviewChips);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 2500);
    Iris* dialog = Iris::singleton.get();
    ASSERT_NE(dialog, nullptr);
    h.runFrames(1);
    EXPECT_TRUE(dialog->element()->activeSelf());
    EXPECT_EQ(toUtf8(dialog->message->text), "2000 chips have been added to your bankroll.");

    // Drops the first visit's lines, so that the one VERSION line counted below has to come from
    // the reload.
    h.clearLog();
    ASSERT_TRUE(h.tap(*dialog->closebox));
    h.runFrames(2);
    EXPECT_EQ(h.countLogged("VERSION #123#"), 1) << "the lobby started again";
    EXPECT_EQ(Bankroll::ReturnBankroll(), 2500) << "the reload does not pay again";
    EXPECT_FALSE(Iris::alertVisible);
}

// The two notices take turns over three visits: the review reward first, the store's problem after
// the reload that closing it causes, and then none, although the problem is still there.
TEST_F(TablesTest, AStoreThatSavesNothingIsToldOnceARunAndWaitsForTheReviewNotice) {
    http.answerAllWith(HttpResult::Success(""));
    const std::string problem =
        "Your saved game is in use by another program, so nothing you do now will be saved.";
    h.prefs().setProblem(problem);
    // The review reward's notice has this visit; the store's waits for the next.
    Tables::addReviewChips = true;
    openLobby();
    Iris* dialog = Iris::singleton.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(toUtf8(dialog->message->text), "2000 chips have been added to your bankroll.");
    ASSERT_TRUE(h.tap(*dialog->closebox));
    h.runFrames(2);

    // Asked for again, because the lobby has been reloaded since the pointer was taken.
    dialog = Iris::singleton.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(dialog->message->text), problem);
    ASSERT_TRUE(h.tap(*dialog->closebox));
    h.runFrames(2);
    revisitLobby();
    EXPECT_FALSE(Iris::alertVisible) << "told once";
}

// ---- the configuration document ---------------------------------------------------------------

TEST_F(TablesTest, TheDocumentIsFetchedOncePerVersionFromTheConfiguredHost) {
    // No standing answer is set here, so the request stays open and the test decides when the
    // document arrives.
    openLobby();
    ASSERT_EQ(http.urls().size(), 1u);
    EXPECT_EQ(http.urls()[0], "http://config.test/poker/123.html");
    EXPECT_EQ(http.timeouts()[0], ServerConfiguration::TIMEOUT);
    EXPECT_TRUE(h.logged("VERSION #123#"));

    // Nothing is stored while the answer is out.
    h.runFrames(5);
    EXPECT_FALSE(h.prefs().HasKey("config_loaded_123"));
    // The document is split at each '#'. The first field names both ad choices and fan wins; the
    // word promo makes the second field the new promotion address. The marker for version 123 is
    // stored in the same save.
    http.answer(0, HttpResult::Success("admob fan#https://t.example/cup#promo"));
    h.runFrames(1);
    EXPECT_TRUE(h.logged("CONFIG (123): admob fan#https://t.example/cup#promo"));
    EXPECT_EQ(h.prefs().GetString("ads"), "fan");
    EXPECT_EQ(h.prefs().GetString("promoURL"), "https://t.example/cup");
    EXPECT_EQ(h.prefs().GetString("config_loaded_123"), "yes");
    EXPECT_TRUE(h.prefs().pendingKeys().empty());

    h.clearLog();
    revisitLobby();
    EXPECT_EQ(http.urls().size(), 1u) << "not asked again for this version";
    EXPECT_TRUE(h.logged("USING PREVIOUS CONFIG"));

    // The next version asks again.
    h.device().version = "1.2.4";
    revisitLobby();
    ASSERT_EQ(http.urls().size(), 2u);
    EXPECT_EQ(http.urls()[1], "http://config.test/poker/124.html");
}

// Both 2.10 and 21.0 become 210, so the second is taken for a version whose document is already
// here, and no request goes out.
TEST_F(TablesTest, VersionsThatReadAlikeWithoutDotsShareOneMarker) {
    http.answerAllWith(HttpResult::Success("admob"));
    h.device().version = "2.10";
    openLobby();
    ASSERT_EQ(http.urls().size(), 1u);
    EXPECT_EQ(http.urls()[0], "http://config.test/poker/210.html");
    EXPECT_EQ(h.prefs().GetString("config_loaded_210"), "yes");

    h.device().version = "21.0";
    revisitLobby();
    EXPECT_EQ(http.urls().size(), 1u);
    EXPECT_TRUE(h.logged("USING PREVIOUS CONFIG"));
}

TEST_F(TablesTest, AFailedDownloadClearsTheAdChoiceKeepsThePromotionAndIsNotRetried) {
    // Old values are planted in both keys to tell the two outcomes apart: a failure is applied
    // like an empty document, which overwrites the ad choice and leaves the address alone.
    h.prefs().SetString("ads", "admob");
    h.prefs().SetString("promoURL", "https://t.example/old");
    openLobby();
    http.answer(0, HttpResult::Failure("HTTP status 404", 404));
    h.runFrames(1);
    EXPECT_TRUE(h.logged("CONFIG DOWNLOAD FAILED: HTTP status 404"));
    EXPECT_TRUE(h.logged("CONFIG (123): "));
    // The default "unset" shows that an empty choice was really stored and that the key was not
    // just removed.
    EXPECT_EQ(h.prefs().GetString("ads", "unset"), "");
    EXPECT_EQ(h.prefs().GetString("promoURL"), "https://t.example/old");
    EXPECT_EQ(h.prefs().GetString("config_loaded_123"), "yes");

    // The failed download left the version's marker behind as well, so neither of these visits
    // asks again.
    revisitLobby();
    revisitLobby();
    EXPECT_EQ(http.urls().size(), 1u);
}

TEST_F(TablesTest, LeavingMidDownloadCancelsItAndTheNextVisitAsksAgain) {
    openLobby();
    ASSERT_EQ(http.urls().size(), 1u);
    // Loading the menu destroys the lobby while its request is open. The request is cancelled and
    // no marker is written, which is why coming back sends a second request, answered below as
    // number 1.
    SceneStack::PushScene("Menu");
    h.runFrames(2);
    EXPECT_TRUE(http.requests()[0]->cancelled());
    EXPECT_FALSE(h.prefs().HasKey("config_loaded_123"));

    SceneStack::PopTopScene();
    h.runFrames(2);
    ASSERT_EQ(http.urls().size(), 2u);
    http.answer(1, HttpResult::Success("admob"));
    h.runFrames(1);
    EXPECT_EQ(h.prefs().GetString("ads"), "admob");
}

TEST_F(TablesTest, WithoutAClientOrAHostNothingIsAskedForOrMarked) {
    struct Case {
        bool client;
        const char* host;
        const char* logLine;
    };
    for (const Case c : {Case{false, HOST, "CONFIG NOT FETCHED: NO HTTP CLIENT"},
                         Case{true, "", "CONFIG NOT FETCHED: NO CONFIGURATION HOST"}}) {
        // Declared before the harness that uses it, so that it is destroyed after it, in the same
        // order as the fixture's own members.
        ScriptedHttp local;
        Harness fresh(Harness::WithHttp(c.client ? &local : nullptr));
        fresh.device().version = "1.2.3";
        fresh.settings().configHost = c.host;
        InstallLayerHooks();
        RegisterScenes(fresh.engine().scenes());
        SceneStack::SwitchToScene(LOBBY_SCENE);
        fresh.runFrames(3);
        EXPECT_TRUE(fresh.logged(c.logLine)) << c.logLine;
        EXPECT_TRUE(local.urls().empty());
        // The marker must stay unset: otherwise this version would count as fetched, and its
        // document would not be asked for once a client and a host are there.
        EXPECT_FALSE(fresh.prefs().HasKey("config_loaded_123"));
    }
}

// Apply is called directly, without a scene or a client, on a store that already holds an address.
// Each document therefore shows what it overwrites, and every one of them, even the empty one,
// marks the version and saves.
TEST(ServerConfiguration, WhatADocumentChanges) {
    struct Case {
        const char* text;
        const char* ads;
        const char* promoURL; // "old" when the earlier address stays
    };
    const Case cases[] = {
        {"", "", "old"},
        {"nothing to see", "", "old"},
        {"admob", "admob", "old"},
        {"fan", "fan", "old"},
        {"admob fan", "fan", "old"},
        {"admob fan#x#promo", "fan", "x"},
        {"##admob#https://t.example/#promo", "admob", "https://t.example/"},
        {"promo only", "", "old"}, // no second field: the earlier address stays
        {"fan#promo", "fan", "promo"},
    };
    for (const Case& c : cases) {
        Harness h;
        h.prefs().SetString("promoURL", "old");
        ServerConfiguration::Apply(h.prefs(), "123", c.text);
        EXPECT_EQ(h.prefs().GetString("ads", "unset"), c.ads) << c.text;
        EXPECT_EQ(h.prefs().GetString("promoURL"), c.promoURL) << c.text;
        EXPECT_EQ(h.prefs().GetString("config_loaded_123"), "yes") << c.text;
        EXPECT_TRUE(h.prefs().pendingKeys().empty()) << c.text;
    }
}

TEST(ServerConfiguration, TheAddressIsTheHostThePokerFolderAndTheVersionWithoutDots) {
    EXPECT_EQ(ServerConfiguration::VersionWithoutDots("1.2.3"), "123");
    EXPECT_EQ(ServerConfiguration::VersionWithoutDots("2.10"), "210");
    EXPECT_EQ(ServerConfiguration::VersionWithoutDots("21.0"), "210");
    EXPECT_EQ(ServerConfiguration::VersionWithoutDots("7"), "7");
    EXPECT_EQ(ServerConfiguration::Address("https://cfg.example", "123"),
              "https://cfg.example/poker/123.html");
    // However many slashes end the host, one is left before the folder.
    EXPECT_EQ(ServerConfiguration::Address("https://cfg.example//", "123"),
              "https://cfg.example/poker/123.html");
}

// ---- the lobby's controls ---------------------------------------------------------------------

TEST_F(TablesTest, ATableButtonOpensItsTableWhenTheBankrollCoversTheBuyIn) {
    http.answerAllWith(HttpResult::Success(""));
    h.prefs().SetInt(Bankroll::KEY, 1000);
    openLobby();

    // The bankroll of 1000 does not cover this, so the tap shows a message, takes no chips and
    // leaves the player in the lobby.
    ASSERT_TRUE(h.tap(*find("Table 4"))); // 10000 to sit down
    h.runFrames(1);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 1000);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text), TableVisit::BANKROLL_TOO_SMALL);
    ASSERT_TRUE(h.tap(*Iris::singleton->closebox));
    h.runFrames(2);

    h.clock().advance(2000); // past the double-tap guard
    ASSERT_TRUE(h.tap(*find("Table 0")));
    h.runFrames(1);
    // The buy-in of 100 moves from the bankroll to the table, 1000 = 900 + 100. Storing it under
    // chips_on_table is what lets the lobby give it back at the next visit.
    EXPECT_EQ(Bankroll::ReturnBankroll(), 900);
    EXPECT_EQ(h.prefs().GetInt("chips_on_table"), 100);
    EXPECT_EQ(h.engine().scenes().activeName(), "GameBoard");
}

TEST_F(TablesTest, TheBannerOpensTheSiblingAppAndItsCloseBoxHidesItForTheVisit) {
    http.answerAllWith(HttpResult::Success(""));
    openLobby();
    Element* promo = find("CrossPromotion");
    ASSERT_NE(promo, nullptr);
    ASSERT_TRUE(h.tap(*promo->findChild("Banner")));
    ASSERT_EQ(h.services().opened().size(), 1u);
    EXPECT_EQ(h.services().opened()[0], "market://details?id=org.marrowby.sibling");

    // Closing hides the element and nothing more, so the next build of the lobby has the banner
    // again.
    ASSERT_TRUE(h.tap(*promo->findChild("Close")));
    EXPECT_FALSE(promo->activeSelf());

    revisitLobby();
    ASSERT_NE(find("CrossPromotion"), nullptr) << "back on the next visit";
}

TEST_F(TablesTest, ABannerTapThePlatformCannotOpenTellsThePlayer) {
    http.answerAllWith(HttpResult::Success(""));
    openLobby();
    Element* promo = find("CrossPromotion");
    ASSERT_NE(promo, nullptr);

    ASSERT_TRUE(h.tap(*promo->findChild("Banner")));
    h.runFrames(1);
    EXPECT_FALSE(Iris::alertVisible) << "opened: nothing to say";

    // Set after one tap that worked, so the same banner is seen both ways. The count of openings
    // stays at one because the refused attempt is not recorded.
    h.services().cannotOpen = true;
    ASSERT_TRUE(h.tap(*promo->findChild("Banner")));
    h.runFrames(1);
    ASSERT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text), Tables::NO_STORE_PAGE);
    EXPECT_EQ(h.services().opened().size(), 1u);
}

TEST_F(TablesTest, WithoutASiblingAppThereIsNoBanner) {
    http.answerAllWith(HttpResult::Success(""));
    // Emptied before the lobby opens, since the choice is made while the page is built: the banner
    // is then absent and not merely hidden.
    h.settings().siblingAppBanner = "";
    openLobby();
    EXPECT_EQ(find("CrossPromotion"), nullptr);
}

// ---- through the real client --------------------------------------------------------------

TEST(Tables, AVisitFetchesTheDocumentFromAServerThroughTheRealClient) {
    test::LocalHttpServer server;
    server.route("/poker/123.html", {200, "fan#https://t.example/cup#promo", "", false});
    // The server and the client are declared before the harness, so both are still there while the
    // harness is being destroyed.
    CurlHttp curl;
    Harness h(Harness::WithHttp(&curl));
    h.device().version = "1.2.3";
    h.settings().configHost = "http://127.0.0.1:" + std::to_string(server.port());
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());

    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    // The transfer takes real time, which the harness's frames do not wait for, so the loop sleeps
    // briefly and runs a frame to let the answer in. The limit of five seconds keeps a request
    // that gets no answer from hanging the test.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!h.prefs().HasKey("config_loaded_123") && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
        h.runFrames(1);
    }
    // The marker that ends the loop is also written after a failed download, so it proves little
    // alone; the single request and the stored values show that the document itself arrived.
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/poker/123.html"});
    EXPECT_EQ(h.prefs().GetString("config_loaded_123"), "yes");
    EXPECT_EQ(h.prefs().GetString("ads"), "fan");
    EXPECT_EQ(h.prefs().GetString("promoURL"), "https://t.example/cup");
}
