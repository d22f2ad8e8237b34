/*
 * Pins down the calendar arithmetic, which counts milliseconds from the start of year 1, and the
 * two clocks built on it. Conversions are compared with known values in both directions, then by
 * round trips over four centuries. The system clock can be checked only loosely against the real
 * time, the fixed clock exactly.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace marrowby;

namespace {

constexpr int64_t DAY = Clock::MS_PER_DAY;

TEST(Clock, DatesCountFromTheFirstOfJanuaryOfYearOne) {
    struct Case {
        LocalDate date;
        int64_t millis;
    };
    // The 719162 days to 1970 are 1969 years of 365 days, 718685, plus 477 leap days (492 - 19 +
    // 4).
    const std::vector<Case> cases = {
        {{1, 1, 1}, 0},
        {{1, 1, 2}, DAY},
        {{1, 1, 1, 0, 0, 1, 1}, 1001},
        {{2, 1, 1}, 365 * DAY},
        {{5, 1, 1}, (4 * 365 + 1) * DAY}, // year 4 is a leap year
        {{1970, 1, 1}, 719162 * DAY},
        // The origin of the seconds clock sits at 61620241765 s.
        {{1953, 9, 2, 5, 49, 25}, 61620241765000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::ToMillis(c.date), c.millis) << c.date.year << "-" << c.date.month;
        EXPECT_EQ(Clock::ToDate(c.millis), c.date) << c.millis;
    }
}

TEST(Clock, LeapYearsFollowTheGregorianRules) {
    auto daysInFebruary = [](int y) {
        return (Clock::ToMillis(y, 3, 1) - Clock::ToMillis(y, 2, 1)) / DAY;
    };
    EXPECT_EQ(daysInFebruary(2021), 28);
    EXPECT_EQ(daysInFebruary(2024), 29);
    EXPECT_EQ(daysInFebruary(1900), 28); // century, not divisible by 400
    EXPECT_EQ(daysInFebruary(2000), 29);
    EXPECT_EQ(daysInFebruary(1600), 29);
}

TEST(Clock, FieldsOutOfRangeCarryIntoTheNextUnit) {
    EXPECT_EQ(Clock::ToMillis(2020, 13, 1), Clock::ToMillis(2021, 1, 1));
    EXPECT_EQ(Clock::ToMillis(2021, 0, 1), Clock::ToMillis(2020, 12, 1));
    EXPECT_EQ(Clock::ToMillis(2021, 1, 32), Clock::ToMillis(2021, 2, 1));
    EXPECT_EQ(Clock::ToMillis(2021, 9, 20, 9, 3, 60), Clock::ToMillis(2021, 9, 20, 9, 4, 0));
    EXPECT_EQ(Clock::ToMillis(2021, 9, 20, 24, 0, 0), Clock::ToMillis(2021, 9, 21));
}

TEST(Clock, ToDateInvertsToMillisAcrossTheCalendar) {
    // Every 997th hour plus odd minutes over four centuries, with their leap days.
    for (int64_t ms = Clock::ToMillis(1800, 1, 1); ms < Clock::ToMillis(2200, 1, 1);
         ms += int64_t{997} * 3'600'000 + 61'001) {
        // The step is 41 days, 13 hours and 61.001 seconds, so the time of day shifts as well as
        // the date. Asserting stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(Clock::ToMillis(Clock::ToDate(ms)), ms);
    }
}

TEST(Clock, TheSystemClockReadsTodayWithinTheWidestTimeZone) {
    using namespace std::chrono;
    SystemClock clock;
    const int64_t utcDays = duration_cast<days>(system_clock::now().time_since_epoch()).count();
    // Local time is at most 14 hours away from UTC, so the two day numbers differ by one at the
    // most.
    const int64_t localDays = clock.millis() / DAY - 719162;
    EXPECT_LE(std::llabs(localDays - utcDays), 1);
    EXPECT_GE(Clock::ToDate(clock.millis()).year, 2024);
}

TEST(Clock, AFixedClockMovesOnlyWhenTold) {
    FixedClock clock(LocalDate{2021, 9, 20, 9, 3, 32});
    const int64_t start = Clock::ToMillis(2021, 9, 20, 9, 3, 32);
    EXPECT_EQ(clock.millis(), start);
    EXPECT_EQ(clock.millis(), start);
    clock.advanceSeconds(1);
    EXPECT_EQ(clock.millis(), start + 1000);
    // Plain advance() takes milliseconds and may go back: 1000 - 250 leaves 750.
    clock.advance(-250);
    EXPECT_EQ(clock.millis(), start + 750);
    clock.set(LocalDate{2000, 1, 1});
    EXPECT_EQ(Clock::ToDate(clock.millis()), (LocalDate{2000, 1, 1}));
}

} // namespace
