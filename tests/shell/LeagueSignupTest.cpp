// The league sign-up panel in the game's own scenes, against a real server on loopback: the
// server's suggestions fill the slots, a tapped suggestion lands in the text box on the game's
// keyboard, a name typed on its keys signs up, a taken name and a too-short one are refused;
// and the answers a server could send (too many names, too few, a cut-off list, an error)
// handled as the user needs.
#include "shell/LeagueSignup.h"
#include "app/LeagueSignupPanel.h"
#include "components/WaitIndicator.h"
#include "engine/PlayerStats.h"
#include "foundation/EndHack.h"
#include "foundation/Utf.h"
#include "online/Networking.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "support/LiveServer.h"
#include "text/Keyboard.h"
#include "text/TextEntryBox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace marrowby {
namespace {

using testing::LiveServer;

// Start of the log line for a message put before the user. With a message's text appended it
// counts that one message; alone, it checks that none was shown.
const std::string SHOWN = "ShowMessageWithoutTitle 1: ";

// Opens the sign-up scene as it is built, so anything the scene should find, such as a changed
// port, must be set on the server first. It keeps a reference to the server, which has to outlive
// it.
struct Panel {
    LiveServer& s;
    LeagueSignup* signup = nullptr;

    explicit Panel(LiveServer& server) : s(server) {
        s.open(LEAGUE_SIGNUP_SCENE);
        signup = LeagueSignup::singleton.get();
    }

    Element* find(const std::string& name) const { return s.find(name); }
    // False also when no element has that name, so a test that asserts the tap stops there and
    // does not follow a null pointer.
    bool tap(const std::string& name) const {
        const Element* e = find(name);
        return e && s.h->tap(*e);
    }
    // The user's text in the name box.
    std::u16string typed() const {
        // The box's text can end with the end hack, which is not the user's. It is cut off here,
        // or comparisons with "rook" or an empty name would fail; text without it comes back
        // whole.
        const std::u16string& t = signup->enteredUsername->text;
        return t.substr(0, EndsWithEndHack(t) ? t.size() - END_HACK_LENGTH : t.size());
    }
    // Copies the texts in slot order, so a list taken earlier stays as it was when the labels
    // change.
    std::vector<std::u16string> slots() const {
        std::vector<std::u16string> out;
        for (const Ref<Label>& l : signup->names) out.push_back(l->text);
        return out;
    }
};

// A GENERATE_NAMES answer with the status, the count and these names.
Message namesAnswer(int status, std::optional<int> count, const std::vector<std::string>& names) {
    // The count is written as given and not checked against the names, so an answer can promise 4
    // and carry 1. Without a count, the names would follow the status directly.
    Message m;
    m.writeByte(status);
    if (count) m.write4Bytes(*count);
    for (const std::string& n : names) m.writeString(n);
    return Message(m.returnBytes());
}

TEST(LeagueSignup, SuggestionsFromTheServerFillTheSlotsAndOneTappedSignsUp) {
    LiveServer s;
    Panel p(s);
    ASSERT_NE(p.signup, nullptr);
    EXPECT_FALSE(p.find("Suggestions")->activeSelf());
    // Requests and panel share one indicator, so the waiting counts read through the panel below
    // are those of the requests.
    EXPECT_EQ(Networking::signupWaitIndicator.get(), p.signup->waitIndicator.get());

    ASSERT_TRUE(p.tap("More Names"));
    // Checked before settling, while the request is still out: the button is hidden and one wait
    // is counted. The answer must undo both.
    EXPECT_FALSE(p.find("More Names")->activeSelf());
    EXPECT_EQ(p.signup->waitIndicator->numWaiting(), 1);
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(p.signup->waitIndicator->numWaiting(), 0);
    EXPECT_TRUE(p.find("More Names")->activeSelf());
    EXPECT_TRUE(p.find("Suggestions")->activeSelf());
    EXPECT_TRUE(s.h->logged("NUMBER OF NAMES: 6"));
    const std::vector<std::u16string> first = p.slots();
    for (const std::u16string& n : first) EXPECT_GE(n.size(), 3u);

    // The suggestion goes into the box on the game's keyboard, the caret after it, also when
    // the box had not been tapped yet.
    ASSERT_TRUE(p.tap("Suggestion 4"));
    s.h->runFrames(2);
    // The slot elements are numbered from 0, so "Suggestion 4" is the fifth name, index 4.
    EXPECT_EQ(p.typed(), first[4]);
    ASSERT_NE(Keyboard::singleton.get(), nullptr);
    EXPECT_EQ(Keyboard::singleton->textToEdit.get(), p.signup->enteredUsername.get());

    ASSERT_TRUE(p.tap("Sign Up"));
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(toUtf16(s.h->prefs().GetString(PlayerStats::USERNAME)), first[4]);
    EXPECT_FALSE(s.h->logged(SHOWN));
}

TEST(LeagueSignup, ANameTypedOnTheKeysSignsUpAndATakenOneIsRefused) {
    LiveServer s;
    Panel p(s);
    ASSERT_TRUE(p.tap("Name Box"));
    // Gives the keyboard time to come up before its keys are looked for.
    s.h->runFrames(12);
    for (const char* key : {"Key r", "Key o", "Key o", "Key k"}) {
        const Element* e = p.find(key);
        ASSERT_NE(e, nullptr) << key;
        s.h->tapAt(Harness::screenPoint(*e, e->rect().center()));
    }
    s.h->runFrames(2);
    EXPECT_EQ(p.typed(), u"rook");

    // Another device holds the name already.
    s.h->prefs().SetString("deviceID", "the-other-device");
    // This sign-up goes round the panel, so the name is set by hand. The box still holds the typed
    // "rook", which the later tap on Sign Up sends again.
    Networking::username = "rook";
    Networking::CreateUser();
    ASSERT_TRUE(s.settle());
    // The first sign-up's stored name must go, or the last check would find it and fail even
    // though the second sign-up was refused.
    s.h->prefs().DeleteKey(PlayerStats::USERNAME);
    s.h->clearLog();

    s.h->prefs().SetString("deviceID", "this-device");
    ASSERT_TRUE(p.tap("Sign Up"));
    EXPECT_EQ(p.signup->waitIndicator->numWaiting(), 1);
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(p.signup->waitIndicator->numWaiting(), 0);
    EXPECT_EQ(s.h->countLogged(SHOWN + Networking::NAME_TAKEN_MESSAGE), 1);
    EXPECT_FALSE(s.h->prefs().HasKey(PlayerStats::USERNAME));
}

TEST(LeagueSignup, ANameShorterThanThreeCharactersIsRefusedBeforeAnyRequest) {
    struct Case {
        std::u16string typed;
        bool refused;
    };
    // The length counts after trimming. The tab, x and no-break space make three characters but
    // leave one, so they are refused; " abc " leaves exactly three and passes.
    for (const Case& c : {Case{u"  ab  ", true}, Case{u"\tx\u00a0", true}, Case{u"", true},
                          Case{u" abc ", false}}) {
        SCOPED_TRACE(toUtf8(c.typed));
        LiveServer s;
        Panel p(s);
        ASSERT_TRUE(p.tap("Name Box"));
        s.h->runFrames(12);
        // The keyboard writes to its active box, which is why the name box is tapped first.
        Keyboard::singleton->SetTextForActiveBoxAndMoveCursorToEnd(c.typed);
        // Cleared so that the checks below see only what Sign Up logs, not what opening the scene
        // did.
        s.h->clearLog();
        ASSERT_TRUE(p.tap("Sign Up"));
        ASSERT_TRUE(s.settle());
        if (c.refused) {
            EXPECT_EQ(s.h->countLogged(SHOWN + LeagueSignup::TOO_SHORT_MESSAGE), 1);
            EXPECT_EQ(p.typed(), u"");
            EXPECT_FALSE(s.h->logged("NetworkRequest.SendMessage"));
            EXPECT_FALSE(s.h->prefs().HasKey(PlayerStats::USERNAME));
        } else {
            // Trimmed before it goes.
            EXPECT_EQ(s.h->prefs().GetString(PlayerStats::USERNAME), "abc");
            EXPECT_FALSE(s.h->logged(SHOWN));
        }
    }
}

// Hands built answers straight to the panel's handler. Slots fill from the front until the names,
// the count or the slots run out, and the rest keep their old text.
TEST(LeagueSignup, EachAnswerFillsAsManySlotsAsItCanAndKeepsTheRest) {
    struct Case {
        const char* what;
        Message answer;
        std::vector<std::u16string> slots;
        const char* logged;
        // Suggestions appear once a count could be read, even a negative one; a missing count or
        // an error status leaves them hidden.
        bool containerShown;
        bool serverError;
    };
    const std::vector<std::string> eight = {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8"};
    // Put in the slots beforehand, so a slot the answer did not reach can be told from one it
    // filled.
    const std::vector<std::u16string> old = {u"o1", u"o2", u"o3", u"o4", u"o5", u"o6"};
    std::vector<Case> cases;
    // The logged count is the one after limiting: 8 becomes 6 here, and -5 becomes 0 further down.
    cases.push_back({"8 names for 6 slots",
                     namesAnswer(99, 8, eight),
                     {u"n1", u"n2", u"n3", u"n4", u"n5", u"n6"},
                     "NUMBER OF NAMES: 6",
                     true,
                     false});
    cases.push_back({"2 names for 6 slots",
                     namesAnswer(99, 2, {"n1", "n2"}),
                     {u"n1", u"n2", u"o3", u"o4", u"o5", u"o6"},
                     "NUMBER OF NAMES: 2",
                     true,
                     false});
    // The count says 4 but one name follows: n1 is kept, reading stops, and o2 to o6 stay.
    cases.push_back({"a list cut off",
                     namesAnswer(99, 4, {"n1"}),
                     {u"n1", u"o2", u"o3", u"o4", u"o5", u"o6"},
                     "NAMES ANSWER CUT OFF AFTER 1",
                     true,
                     false});
    cases.push_back(
        {"a negative count", namesAnswer(99, -5, {}), old, "NUMBER OF NAMES: 0", true, false});
    cases.push_back({"no count", namesAnswer(99, std::nullopt, {}), old,
                     "NAMES ANSWER WITHOUT A COUNT", false, false});
    cases.push_back({"a server error", namesAnswer(0, std::nullopt, {}), old, "RequestUserNames0",
                     false, true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveServer s;
        Panel p(s);
        for (size_t i = 0; i < old.size(); ++i) p.signup->names[i]->text = old[i];
        // Starts a request so that there is a wait for the answer to end. Nothing settles
        // afterwards, so the checks see the built answer's effect.
        p.signup->RefreshNames();
        p.signup->RequestUserNames0(c.answer);
        EXPECT_EQ(p.slots(), c.slots);
        EXPECT_TRUE(s.h->logged(c.logged));
        EXPECT_EQ(p.find("Suggestions")->activeSelf(), c.containerShown);
        EXPECT_TRUE(p.find("More Names")->activeSelf());
        EXPECT_EQ(p.signup->waitIndicator->numWaiting(), 0);
        // Only the error status may show the message; cut-off or countless answers are logged
        // without troubling the user.
        EXPECT_EQ(s.h->countLogged(SHOWN + Networking::SERVER_ERROR_MESSAGE),
                  c.serverError ? 1 : 0);
    }
}

TEST(LeagueSignup, WithNoServerTheNetworkErrorIsShownAndRefreshStaysForAnotherTry) {
    LiveServer s;
    // Set before the panel opens, so that its requests already go to the closed port.
    s.h->settings().gamePort = testing::closedLoopbackPort(); // nothing answers there
    Panel p(s);
    ASSERT_TRUE(p.tap("More Names"));
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.h->countLogged(SHOWN + Networking::NETWORK_ERROR_MESSAGE), 1);
    EXPECT_TRUE(p.find("More Names")->activeSelf());
    EXPECT_FALSE(p.find("Suggestions")->activeSelf());
    EXPECT_EQ(p.signup->waitIndicator->numWaiting(), 0);
}

} // namespace
} // namespace marrowby
