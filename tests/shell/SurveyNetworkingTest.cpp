// Surveys on the cashier against a real survey service and its page on loopback: an address
// asked for is opened in the browser after the notice closes and the cashier reloads, the chips
// of a survey filled out on the page are credited on the next return to the app, once, with the
// text for their amount; nothing is asked after two days; failures stay silent.
#include "shell/SurveyNetworking.h"
#include "app/Scenes.h"
#include "foundation/Util.h"
#include "online/NetworkRequest.h"
#include "online/Networking.h"
#include "platform/core/Element.h"
#include "shell/Bankroll.h"
#include "shell/SceneSwitcher.h"
#include "support/LiveServer.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowby {
namespace {

using testing::LiveServer;

const std::string SHOWN = "ShowMessageWithoutTitle 1: ";

// The cashier page, whose element carries the survey component.
struct Cashier {
    LiveServer& s;

    explicit Cashier(LiveServer& server) : s(server) { s.open("Cashier"); }

    SurveyNetworking* surveys() const {
        for (Element* root : s.h->engine().roots())
            if (auto* c = root->findComponent<SurveyNetworking>()) return c;
        return nullptr;
    }
    void closeDialog() const {
        ASSERT_NE(Iris::singleton.get(), nullptr);
        // Half a second for the notice to fade in, as a reader would take.
        s.h->runFrames(30);
        ASSERT_TRUE(s.h->tap(*Iris::singleton->closebox));
        ASSERT_FALSE(Iris::alertVisible);
        s.h->runFrames(2);
    }
    // Fills out the survey at address on the service's page, as the browser would.
    void fillOut(const std::string& address) const {
        const std::string host = "127.0.0.1:" + std::to_string(s.server->surveyPagePort());
        const std::string path = address.substr(address.find("/survey/"));
        std::string answer;
        NetworkRequest::Post([&](const std::string& r) { answer = r; }, [] {}, host, path,
                             "enjoy=5&wish=more+tables");
        ASSERT_TRUE(s.settle());
        ASSERT_NE(answer.find("200 OK"), std::string::npos) << answer;
    }
    // The app comes back from the browser.
    void returnToApp() const {
        s.h->engine().setFocus(false);
        s.h->runFrames(1);
        s.h->engine().setFocus(true);
        s.h->runFrames(2);
        ASSERT_TRUE(s.settle());
    }
};

TEST(SurveyNetworking, ASurveyOpensAfterTheReloadAndItsChipsArePaidOnReturnOnce) {
    struct Case {
        int reward;
        const char* text;
    };
    for (const Case& c :
         {Case{5000, "You have received 5000 free chips.\n\nFill out more surveys to receive "
                     "even more free chips."},
          Case{5001, "You have received\n5001 free chips for completing the survey.\n\nFeel "
                     "free to take another survey whenever you like."}}) {
        SCOPED_TRACE(c.reward);
        LiveServer s([&](ServerConfig& config) { config.surveyReward = c.reward; });
        Cashier cashier(s);
        const int before = Bankroll::ReturnBankroll();

        cashier.surveys()->RequestSurveyURL();
        ASSERT_TRUE(s.settle());
        EXPECT_EQ(s.h->countLogged(SHOWN + SurveyNetworking::SURVEY_OPENS_MESSAGE), 1);
        const int32_t opened = s.h->prefs().GetInt(SurveyNetworking::SURVEY_OPENED_TIME, 0);
        EXPECT_NE(opened, 0);
        EXPECT_LE(Util::SecondsBetween(opened, Util::NowInSeconds()), 60);
        ASSERT_TRUE(SurveyNetworking::surveyURLToOpen.has_value());
        const std::string address = *SurveyNetworking::surveyURLToOpen;
        EXPECT_TRUE(s.h->logged("#" + address + "#"));
        EXPECT_TRUE(s.h->services().opened().empty());

        // Closing the notice reloads the cashier, which hands the address to the browser and
        // asks at once (nothing is owed yet: no notice, still pending).
        cashier.closeDialog();
        ASSERT_TRUE(s.pump([&] { return !s.h->services().opened().empty(); }));
        ASSERT_TRUE(s.settle());
        ASSERT_EQ(s.h->services().opened().size(), 1u);
        EXPECT_EQ(s.h->services().opened()[0], address);
        EXPECT_FALSE(SurveyNetworking::surveyURLToOpen.has_value());
        EXPECT_TRUE(s.h->logged("CheckForOwedChips0"));
        EXPECT_EQ(Bankroll::ReturnBankroll(), before);
        EXPECT_TRUE(SurveyNetworking::HadRecentSurvey());

        cashier.fillOut(address);
        s.h->clearLog();
        cashier.returnToApp();
        EXPECT_EQ(Bankroll::ReturnBankroll(), before + c.reward);
        EXPECT_EQ(s.h->countLogged(SHOWN + c.text), 1);
        EXPECT_EQ(s.h->prefs().GetInt(SurveyNetworking::SURVEY_OPENED_TIME, -1), 0);

        // Paid once: the next return asks nothing.
        s.h->clearLog();
        cashier.closeDialog();
        cashier.returnToApp();
        EXPECT_FALSE(s.h->logged("CheckForOwedChips0"));
        EXPECT_EQ(Bankroll::ReturnBankroll(), before + c.reward);
        EXPECT_EQ(s.h->services().opened().size(), 1u);
    }
}

TEST(SurveyNetworking, ASurveyOlderThanTwoDaysIsNotAskedAfter) {
    struct Case {
        int age;
        bool asked;
    };
    for (const Case& c : {Case{171000, true}, Case{172800, false}, Case{400000, false}}) {
        SCOPED_TRACE(c.age);
        LiveServer s;
        s.h->prefs().SetInt(SurveyNetworking::SURVEY_OPENED_TIME, Util::NowInSeconds() - c.age);
        Cashier cashier(s);
        ASSERT_TRUE(s.settle());
        EXPECT_EQ(s.h->logged("CheckForOwedChips0"), c.asked);
        s.h->clearLog();
        cashier.returnToApp();
        EXPECT_EQ(s.h->logged("CheckForOwedChips0"), c.asked);
        EXPECT_EQ(s.h->countLogged("SURVEY FOCUS: True"), 1);
    }
}

TEST(SurveyNetworking, AnAddressOfTwoCharactersOrNoneIsNoSurvey) {
    for (const std::string address : {"ab", ""}) {
        SCOPED_TRACE(address);
        LiveServer s;
        Cashier cashier(s);
        Message m;
        m.writeByte(99);
        m.writeString(address);
        Message answer(m.returnBytes());
        cashier.surveys()->RequestSurveyURL0(answer);
        EXPECT_EQ(s.h->countLogged(SHOWN + SurveyNetworking::NO_SURVEY_MESSAGE), 1);
        EXPECT_FALSE(SurveyNetworking::surveyURLToOpen.has_value());
        EXPECT_FALSE(s.h->prefs().HasKey(SurveyNetworking::SURVEY_OPENED_TIME));
        EXPECT_TRUE(Iris::reloadSceneOnClose);
    }
    // A service with surveys switched off answers with no address at all.
    LiveServer s([](ServerConfig& c) { c.surveysEnabled = false; });
    Cashier cashier(s);
    cashier.surveys()->RequestSurveyURL();
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.h->countLogged(SHOWN + SurveyNetworking::NO_SURVEY_MESSAGE), 1);
}

TEST(SurveyNetworking, BadAnswersShowTheServerErrorAndPayNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool serverError;
    };
    const std::vector<Case> cases = {
        {"status 0", {0}, true},
        {"empty body", {}, true},
        {"no amount", {99}, true},
        {"a negative amount", {99, 0xff, 0xff, 0xff, 0xf0}, false},
        {"nothing owed", {99, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveServer s;
        const int32_t opened = Util::NowInSeconds() - 100;
        s.h->prefs().SetInt(SurveyNetworking::SURVEY_OPENED_TIME, opened);
        Cashier cashier(s);
        ASSERT_TRUE(s.settle());
        s.h->clearLog();
        Iris::reloadSceneOnClose = false;
        const int before = Bankroll::ReturnBankroll();
        Message answer(c.body);
        cashier.surveys()->CheckForOwedChips0(answer);
        EXPECT_EQ(Bankroll::ReturnBankroll(), before);
        EXPECT_EQ(s.h->countLogged(SHOWN + Networking::SERVER_ERROR_MESSAGE),
                  c.serverError ? 1 : 0);
        EXPECT_EQ(s.h->logged(SHOWN), c.serverError);
        EXPECT_EQ(Iris::reloadSceneOnClose, c.serverError);
        // Still pending: the next return asks again.
        EXPECT_EQ(s.h->prefs().GetInt(SurveyNetworking::SURVEY_OPENED_TIME, 0), opened);
    }
}

TEST(SurveyNetworking, ANetworkFailureIsSilentAndTheNextDialogClosedReloads) {
    LiveServer s;
    s.h->settings().surveyPort = testing::closedLoopbackPort(); // nothing answers there
    s.h->prefs().SetInt(SurveyNetworking::SURVEY_OPENED_TIME, Util::NowInSeconds() - 100);
    Cashier cashier(s);
    ASSERT_TRUE(s.settle());
    EXPECT_FALSE(s.h->logged(SHOWN));
    EXPECT_TRUE(Iris::reloadSceneOnClose);
    EXPECT_NE(s.h->prefs().GetInt(SurveyNetworking::SURVEY_OPENED_TIME, 0), 0);
}

} // namespace
} // namespace marrowby
