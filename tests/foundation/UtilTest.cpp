/*
 * Exercises the static Util helpers for time, device identity, seen-markers, resources and screen
 * shape. Tests on the UtilTest fixture set up a Harness first (its clock, preferences, device,
 * resources or screen) and then call Util, which answers from that same state. Preferences are the
 * state that carries over from one call to the next: the device id and the markers are stored by
 * one call and found by the next. Tests on plain TEST run without a harness. Most tests walk a
 * table of cases and print the case when it fails.
 */
#include "foundation/Util.h"

#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace marrowby;

namespace {

// MAX and MIN are neighbours on the 32-bit seconds clock: one second after 2147483647 it reads
// -2147483648.
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

class UtilTest : public testing::Test {
protected:
    void at(const LocalDate& d) { h.clock().set(d); }
    // GoogleTest builds a new fixture object for each test, so markers and device ids stored in
    // one test are not found by the next.
    Harness h;
};

// ---- clocks -----------------------------------------------------------------------

TEST_F(UtilTest, TheSecondsClockWrapsFromItsLargestToItsSmallestValueOnTheKnownInstant) {
    at({2021, 9, 20, 9, 3, 32});
    EXPECT_EQ(Util::NowInSeconds(), MAX);
    // Keeps the reading from just before the wrap, so the differences taken below have to cross
    // it.
    const int32_t before = Util::NowInSeconds();
    at({2021, 9, 20, 9, 3, 32, 999}); // parts of a second do not count
    EXPECT_EQ(Util::NowInSeconds(), MAX);
    at({2021, 9, 20, 9, 3, 33});
    EXPECT_EQ(Util::NowInSeconds(), MIN);
    EXPECT_EQ(Util::SecondsBetween(before, Util::NowInSeconds()), 1);
    // An hour after MIN, the distance from the reading before the wrap is 1 second across it plus
    // 3600, so 3601.
    h.clock().advanceSeconds(3600);
    EXPECT_EQ(Util::NowInSeconds(), MIN + 3600);
    EXPECT_EQ(Util::SecondsBetween(before, Util::NowInSeconds()), 3601);
}

TEST_F(UtilTest, TheSecondsClockCountsFromItsOriginAndAgreesWithDateInMS) {
    struct Case {
        LocalDate date;
        int32_t seconds;
        int64_t ms;
    };
    // The origin is 1953-09-02 05:49:25, where both scales read 0; DateInMS is 1000 times the
    // seconds until these wrap. Year 1 lies 61620241765 seconds before the origin; adding 14 *
    // 2^32 gives -1490699621, which fits in 32 bits. The expected value is formed with unsigned
    // arithmetic, where wrapping is well defined.
    const std::vector<Case> cases = {
        {{1953, 9, 2, 5, 49, 25}, 0, 0},
        {{1953, 9, 2, 5, 49, 24}, -1, -1000},
        {{1953, 9, 3, 5, 49, 25}, 86400, 86'400'000},
        {{2021, 9, 20, 9, 3, 32}, MAX, int64_t{MAX} * 1000},
        // 2^32 seconds after the origin the clock is back at 0; DateInMS is not reduced.
        {{2089, 10, 8, 12, 17, 41}, 0, (int64_t{1} << 32) * 1000},
        {{1, 1, 1}, static_cast<int32_t>(0u - Util::SECONDS_CLOCK_OFFSET), -61620241765000},
    };
    for (const Case& c : cases) {
        at(c.date);
        EXPECT_EQ(Util::NowInSeconds(), c.seconds) << c.date.year;
        EXPECT_EQ(Util::DateInMS(c.date), c.ms) << c.date.year;
        // now() is compared with the clock's own conversion of the date, so the two must share one
        // epoch and unit.
        EXPECT_EQ(Util::now(), Clock::ToMillis(c.date));
    }
}

TEST(UtilClock, SecondsBetweenIsTheWrappingDifference) {
    EXPECT_EQ(Util::SecondsBetween(100, 160), 60);
    EXPECT_EQ(Util::SecondsBetween(160, 100), -60);
    // From MAX - 9 it takes 9 steps to MAX, 1 to MIN and 10 more to MIN + 10, which makes 20;
    // swapping the arguments only changes the sign.
    EXPECT_EQ(Util::SecondsBetween(MAX - 9, MIN + 10), 20);
    EXPECT_EQ(Util::SecondsBetween(MIN + 10, MAX - 9), -20);
    // The longest forward distance that can be told: one second more would wrap and read as a
    // negative difference.
    EXPECT_EQ(Util::SecondsBetween(0, MAX), MAX);
}

TEST(UtilClock, TimestampsShowHoursMinutesSecondsAndDaysBeyondOneDay) {
    // The day part appears from one whole day on, in either direction: 86399 has none, 86400 has.
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. Below zero each part that is not 0 carries
    // its own minus sign, outside the two-digit padding, so -3661 gives -01:-01:-01 while -5 keeps
    // plain zeros in front. MAX is 24855 days and 11647 seconds, or 03:14:07.
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {61, "00:01:01"},
        {86399, "23:59:59"},
        {86400, "01:00:00:00"},
        {90061, "01:01:01:01"},
        {100 * 86400, "100:00:00:00"},
        {-5, "00:00:-05"},
        {-3661, "-01:-01:-01"},
        {-86399, "-23:-59:-59"},
        {-86400, "-01:00:00:00"},
        {MAX, "24855:03:14:07"},
        {MIN, "-24855:-03:-14:-08"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(Util::TimestampFromSeconds(s), text) << s;
}

// ---- device and markers -----------------------------------------------------------

TEST_F(UtilTest, AStoredDeviceIdOfMoreThanThreeCharactersIsKept) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string expected;
        // True where the call has to replace the stored id and save it, false where the stored id
        // is kept and no save may happen.
        bool saved;
    };
    const std::string platform = h.device().id;
    // Three characters are too few and four are enough. In UTF-8 "ééé" takes six bytes, so a test
    // on bytes would wrongly keep it.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, platform, true},
        {"empty", "", platform, true},
        {"three characters", "abc", platform, true},
        {"three characters in more bytes", "ééé", platform, true},
        {"four characters", "abcd", "abcd", false},
        {"a long one", "0f9e-11aa-device", "0f9e-11aa-device", false},
    };
    for (const Case& c : cases) {
        MemoryPrefs& prefs = h.prefs();
        // Clears what the case before left, since every case ends with an id stored. The save
        // counter is read after this setup has saved, so the difference counts just the saves made
        // by ReturnDeviceID.
        prefs.DeleteKey("deviceID");
        if (c.stored) prefs.SetString("deviceID", *c.stored);
        prefs.Save();
        const int saves = prefs.saveCount();
        EXPECT_EQ(Util::ReturnDeviceID(), c.expected) << c.name;
        EXPECT_EQ(prefs.GetString("deviceID"), c.expected) << c.name;
        EXPECT_EQ(prefs.saveCount() - saves, c.saved ? 1 : 0) << c.name;
    }
}

TEST_F(UtilTest, TheDeviceIdStaysFixedWhenThePlatformLaterReportsAnother) {
    // The first call stores the platform's id, and from then on the stored id wins over whatever
    // the platform reports.
    h.device().id = "platform-device-0001";
    EXPECT_EQ(Util::ReturnDeviceID(), "platform-device-0001");
    h.device().id = "platform-device-0002";
    EXPECT_EQ(Util::ReturnDeviceID(), "platform-device-0001");
}

// xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx in lower-case hexadecimal.
bool isVersionFourUuid(const std::string& id) {
    // The length is checked first because indexes 14 and 19 are read at the end; 36 is 32
    // hexadecimal digits and 4 dashes.
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Index 14 opens the third group and holds the version. Index 19 opens the fourth, whose top
    // two bits must be 10, leaving 8, 9, a or b.
    return id[14] == '4' && std::string_view("89ab").find(id[19]) != std::string_view::npos;
}

TEST(UtilDevice, UniqueIdsAreLowerCaseVersionFourUuidsThatDoNotRepeat) {
    // Shows that the checker can refuse: apart from its capital F and E this id has the right
    // form.
    EXPECT_FALSE(isVersionFourUuid("0F9E1234-0000-4000-8000-000000000000")); // upper case
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        std::string id = Util::ReturnUniqueID();
        ASSERT_TRUE(isVersionFourUuid(id)) << id;
        seen.insert(id);
    }
    // A set drops duplicates, so a single repeated id would leave fewer than 2000 entries.
    EXPECT_EQ(seen.size(), 2000u);
}

TEST_F(UtilTest, AMarkerIsSeenForTheFirstTimeExactlyOnceAndIsSavedAtOnce) {
    EXPECT_TRUE(Util::VariableSeenFirstTime("X"));
    // The default of -1 tells a missing marker from the stored 1.
    EXPECT_EQ(h.prefs().GetInt("X", -1), 1);
    EXPECT_EQ(h.prefs().saveCount(), 1);
    EXPECT_TRUE(h.prefs().pendingKeys().empty());
    EXPECT_FALSE(Util::VariableSeenFirstTime("X"));
    EXPECT_FALSE(Util::VariableSeenFirstTime("X"));
    EXPECT_TRUE(Util::VariableSeenFirstTime("Y")); // markers are independent
}

TEST_F(UtilTest, AnyStoredIntOtherThanMinusOneMeansTheMarkerWasSeen) {
    // -1 doubles as the value for "not stored", so storing it makes a marker look new, while 0 and
    // other negative values count as seen.
    const std::vector<std::pair<int32_t, bool>> cases = {
        {0, false}, {5, false}, {1, false}, {-2, false}, {-1, true}};
    for (const auto& [stored, first] : cases) {
        h.prefs().SetInt("bonus chips", stored);
        EXPECT_EQ(Util::VariableSeenFirstTime("bonus chips"), first) << stored;
    }
}

// ---- resources --------------------------------------------------------------------

TEST_F(UtilTest, ResourcesLoadAsBytesOrAsAMessagePastTheirLeadingInt) {
    // Twelve bytes: an int 99 that the message form steps over, an int 42, and the string "a"
    // behind its three lead bytes 0, 0, 1. Ints are stored with the highest byte first.
    h.resources().Add("population_10_best", Bytes{0, 0, 0, 99, 0, 0, 0, 42, 0, 0, 1, 'a'});
    h.resources().Add("tiny", Bytes{1, 2});
    EXPECT_EQ(Util::LoadResourceBytes("population_10_best")->size(), 12u);
    EXPECT_EQ(Util::LoadResourceBytes("missing"), std::nullopt);

    std::optional<Message> m = Util::LoadResourceMessage("population_10_best");
    ASSERT_TRUE(m);
    // Reading starts at index 4, so the first int read is 42 and not 99.
    EXPECT_EQ(m->index, 4);
    EXPECT_EQ(m->read4Bytes(), 42);
    EXPECT_EQ(m->readString(), "a");

    EXPECT_FALSE(Util::LoadResourceMessage("missing"));
    // Two bytes cannot hold the leading int, so no message comes back and the log names the
    // resource.
    EXPECT_FALSE(Util::LoadResourceMessage("tiny"));
    EXPECT_TRUE(h.logged("RESOURCE TOO SHORT: tiny"));
}

// ---- screen -----------------------------------------------------------------------

TEST_F(UtilTest, ScreenShapeTestsCompareWidthOverHeight) {
    struct Case {
        int w, h;
        bool wide, notTooTall;
    };
    // Both limits are exclusive: wide needs more than 0.65 and not too tall more than 0.5, so
    // 1080x1920 passes the second test but not the first.
    const std::vector<Case> cases = {
        {640, 960, true, true},    // 0.667: the reference screen counts as wide
        {1536, 2048, true, true},  // 0.75, a tablet
        {650, 1000, false, true},  // exactly 0.65 is not above it
        {1080, 1920, false, true}, // 0.5625
        {500, 1000, false, false}, // exactly 0.5
        {1080, 2400, false, false}, {640, 0, false, false}, // no height yet: no division by zero
    };
    for (const Case& c : cases) {
        h.screen().setSize(c.w, c.h);
        EXPECT_EQ(Util::UsingWideDeviceLikeTablet(), c.wide) << c.w << "x" << c.h;
        EXPECT_EQ(Util::UsingNotTooTallPhone(), c.notTooTall) << c.w << "x" << c.h;
        // Stays false at every size in the table, even the tablet-sized 1536x2048.
        EXPECT_FALSE(Util::UsingTablet());
    }
}

TEST_F(UtilTest, TheDiagonalComesFromPixelsAndDpi) {
    // 640x960 pixels have a diagonal of 1153.7764, which at 100 dpi makes 11.537764 inches. Below,
    // 1080x1920 gives 2202.907 pixels, and over 440 dpi that is 5.0066.
    EXPECT_NEAR(Util::DeviceDiagonalSizeInInches(), 11.537764f, 1e-5f);
    h.screen().setSize(1080, 1920);
    h.screen().setDpi(440);
    EXPECT_NEAR(Util::DeviceDiagonalSizeInInches(), 5.006607f, 1e-4f);
    // With no dpi to divide by, the size is reported as 0 and not as infinity.
    h.screen().setDpi(0); // a platform that does not know its dpi
    EXPECT_EQ(Util::DeviceDiagonalSizeInInches(), 0);
}

} // namespace
