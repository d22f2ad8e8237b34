// The request catalogue against scripted servers: the bytes of each request, the sealed points
// report (and the statistics sending it), and what each answer or failure does for the user.
#include "online/Networking.h"

#include "components/WaitIndicator.h"
#include "engine/PlayerStats.h"
#include "engine/PointsReporter.h"
#include "foundation/Daedalus.h"
#include "online/NetworkTools.h"
#include "online/support/OnlineFixture.h"
#include "platform/core/Element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowby {
namespace {

using test::OnlineFixture;
using test::ScriptedServer;
using Kind = ScriptedServer::Kind;

// The one request the farm received.
Message received(OnlineFixture& f) {
    // Looks through the servers in index order and takes the latest request of the first one that
    // has any. When a request was retried on several servers, each got the same message, so it
    // doesn't matter which copy is read.
    for (int i = 0; i < 5; ++i)
        if (!f.farm[i].requests().empty()) return Message(f.farm[i].requests().back());
    ADD_FAILURE() << "no request arrived";
    // ADD_FAILURE records the failure but doesn't leave the function, so an empty message still
    // has to be returned.
    return Message(std::vector<uint8_t>{});
}

// The name is a three-byte length and its characters, and each int takes four bytes, high byte
// first: 3 + 2 + 4 + 4 = 13 bytes for "ab", 1 and 2.
TEST(Networking, ThePointsReportIsTheNameAndTwoIntsBeforeItIsSealed) {
    EXPECT_EQ(Networking::PointsReport("ab", 1, 2),
              (std::vector<uint8_t>{0, 0, 2, 0x61, 0x62, 0, 0, 0, 1, 0, 0, 0, 2}));
}

TEST(Networking, PointsFromTheStatisticsTravelSealedWithTheKeyOfTheSettings) {
    OnlineFixture f;
    f.h->settings().daedalusKey = 424242;
    f.h->prefs().SetString(PlayerStats::USERNAME, "ab");
    Networking::InstallPointsReporter();
    PlayerStats::UpdateUserPoints(1);
    // Either outcome ends the pumping, so a report that fails to go out doesn't use up the whole
    // wait; settle() then lets the exchange finish.
    ASSERT_GE(f.pump([&] { return f.h->logged("CONNECTION FAILED") || f.farm.connections() > 0; }),
              0);
    f.settle();
    // The reporter is installed globally; taking it out keeps the statistics in later tests from
    // sending reports.
    PointsReporter::Install(nullptr);

    Message m = received(f);
    EXPECT_EQ(m.read2Bytes(), Networking::UPDATE_USER_POINTS);
    std::vector<uint8_t> sealed = m.readBytes();
    const std::vector<uint8_t> plain = Networking::PointsReport("ab", 1, 1);
    // Compared before decrypting, because decrypt works in place: the bytes must differ on the
    // wire and match the plain report only once the key has been applied.
    EXPECT_NE(sealed, plain);
    Daedalus::decrypt(sealed, 424242);
    EXPECT_EQ(sealed, plain);
    // The answer is only read; nothing is shown.
    EXPECT_FALSE(f.h->logged("ShowMessageWithoutTitle"));
}

TEST(Networking, AReportThatCannotBeSealedIsNotSent) {
    OnlineFixture f;
    Networking::Configure(f.h->settings());
    // Set after Configure, so that nothing from the settings can replace the negative key.
    Networking::DAEDALUS_KEY = -3;
    Networking::UpdateUserPoints(10, 10);
    f.settle();
    EXPECT_TRUE(f.h->logged("POINTS NOT SENT: KEY CANNOT BE NEGATIVE"));
    // The report is dropped before the transport is called, so there is neither a request log nor
    // a connection.
    EXPECT_FALSE(f.h->logged("NetworkRequest.SendMessage"));
    EXPECT_EQ(f.farm.connections(), 0);
}

TEST(Networking, WithNoStoredNameTheRequestsCarryEmptyStrings) {
    OnlineFixture f;
    f.h->device().id = "device-1234";
    Networking::SendDeviceSeen();
    Networking::UpdateUserPoints(5, 3);
    f.settle();
    // The two requests may reach different servers and in either order, so they are gathered from
    // all five and told apart by opcode.
    std::vector<std::vector<uint8_t>> all;
    for (int i = 0; i < 5; ++i)
        for (auto& r : f.farm[i].requests()) all.push_back(r);
    ASSERT_EQ(all.size(), 2u);
    for (auto& bytes : all) {
        Message m(bytes);
        const int opcode = m.read2Bytes();
        if (opcode == Networking::DEVICE_SEEN) {
            EXPECT_EQ(m.readString(), "device-1234");
            EXPECT_EQ(m.readString(), "");
            EXPECT_EQ(m.readString(), "");
            // The read position has reached the end: nothing follows the third string.
            EXPECT_EQ(m.index, m.maxIndex);
        } else {
            EXPECT_EQ(opcode, Networking::UPDATE_USER_POINTS);
            std::vector<uint8_t> sealed = m.readBytes();
            Daedalus::decrypt(sealed, f.h->settings().daedalusKey);
            EXPECT_EQ(sealed, Networking::PointsReport("", 5, 3));
        }
    }
}

TEST(Networking, CreatingAUserAnswersEveryStatusAsTheUserNeedsToHear) {
    struct Case {
        const char* what;
        ScriptedServer::Reply reply;
        const char* shown; // nullptr: nothing shown
        bool stored;
    };
    // Only a first byte of 99 stores the name and signs the user up. A status of 1 has its own
    // message; other statuses, an empty body and a failed transport share the general one.
    const std::vector<Case> cases = {
        {"accepted", {Kind::Answer, {99}}, nullptr, true},
        {"name taken", {Kind::Answer, {1}}, Networking::NAME_TAKEN_MESSAGE, false},
        {"error", {Kind::Answer, {0}}, Networking::NETWORK_ERROR_MESSAGE, false},
        {"unknown status", {Kind::Answer, {7}}, Networking::NETWORK_ERROR_MESSAGE, false},
        {"empty body", {Kind::Answer, {}}, Networking::NETWORK_ERROR_MESSAGE, false},
        {"no server", {Kind::CloseEarly, {}}, Networking::NETWORK_ERROR_MESSAGE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineFixture f;
        f.farm.setReply(c.reply);
        f.h->device().id = "device-77";
        Element* spinner = Element::create("Spinner");
        // The indicator is shared static state, while its component belongs to this case's engine,
        // so each case must set it again before CreateUser.
        Networking::signupWaitIndicator = spinner->addComponent<WaitIndicator>();
        int signedUp = 0;
        Networking::onSignedUp = [&] { ++signedUp; };
        Networking::username = "Marrow";

        Networking::CreateUser();
        // The wait is counted during the call itself, before any frame has run; every outcome must
        // bring it back to zero.
        EXPECT_EQ(Networking::signupWaitIndicator->numWaiting(), 1);
        EXPECT_TRUE(spinner->activeSelf());
        f.settle();

        EXPECT_EQ(Networking::signupWaitIndicator->numWaiting(), 0);
        EXPECT_FALSE(spinner->activeSelf());
        const std::string shown = "ShowMessageWithoutTitle 1: ";
        if (c.shown) {
            // Exactly one message, even for "no server", where the transport makes three attempts
            // before it reports one error.
            EXPECT_EQ(f.h->countLogged(shown + c.shown), 1);
        } else {
            EXPECT_FALSE(f.h->logged(shown));
        }
        EXPECT_EQ(f.h->prefs().HasKey(PlayerStats::USERNAME), c.stored);
        if (c.stored) {
            EXPECT_EQ(f.h->prefs().GetString(PlayerStats::USERNAME), "Marrow");
        }
        EXPECT_EQ(signedUp, c.stored ? 1 : 0);
        Message m = received(f);
        EXPECT_EQ(m.read2Bytes(), Networking::CREATE_USER);
        EXPECT_EQ(m.readString(), "device-77");
        EXPECT_EQ(m.readString(), "Marrow");
    }
}

// Covers two kinds of failure: a delivered reply whose status is an error, and a transport that
// gives up after its attempts.
TEST(Networking, IgnoredRequestsOnlyLogTheirFailures) {
    OnlineFixture f;
    f.farm.setReply({Kind::Answer, {0}});
    Networking::SendDeviceSeen();
    f.settle();
    EXPECT_TRUE(f.h->logged("SILENT NETWORKING ERROR OCCURRED"));

    f.farm.setReply({Kind::WrongStatus, {99}});
    Networking::SubmitAnswer("poker odds");
    f.settle();
    EXPECT_EQ(f.h->countLogged("IGNORED NETWORK ERROR"), 1);
    EXPECT_FALSE(f.h->logged("ShowMessageWithoutTitle"));
    bool found = false;
    for (int i = 0; i < 5; ++i)
        for (auto& r : f.farm[i].requests()) {
            Message m(r);
            // The servers still hold the device request from the first half, so other opcodes are
            // skipped.
            if (m.read2Bytes() != Networking::SUBMIT_ANSWER) continue;
            EXPECT_EQ(m.readString(), "poker odds");
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST(Networking, OnlyASuccessPassesTheServerErrorCheck) {
    Harness h;
    struct Case {
        std::vector<uint8_t> body;
        bool error;
    };
    for (const Case& c : {Case{{99, 1, 2}, false}, Case{{0}, true}, Case{{1}, true},
                          Case{{98}, true}, Case{{}, true}}) {
        // Without this, the message logged by one error case would satisfy the check of the next.
        h.clearLog();
        Message m(c.body);
        EXPECT_EQ(Networking::CheckForServerError(m), c.error);
        EXPECT_EQ(h.logged(Networking::SERVER_ERROR_MESSAGE), c.error);
    }
}

} // namespace
} // namespace marrowby
