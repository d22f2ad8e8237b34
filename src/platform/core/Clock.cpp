#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace marrowby {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to the proleptic Gregorian date (H. Hinnant's algorithm);
// linear in d, so a day past the month's end simply runs on into the next.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// 0001-01-01 counted from 1970-01-01.
constexpr int64_t EPOCH_0001 = -719162;

} // namespace

int64_t Clock::ToMillis(const LocalDate& date) {
    // Fold the month into 1 ... 12 first; the day formula only accepts that range.
    int64_t monthIndex = int64_t{date.month} - 1;
    int64_t year = date.year + floorDiv(monthIndex, 12);
    int64_t month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    int64_t days = daysFromCivil(year, month, date.day) - EPOCH_0001;
    return days * MS_PER_DAY + int64_t{date.hour} * 3'600'000 + int64_t{date.minute} * 60'000 +
           int64_t{date.second} * 1000 + date.millisecond;
}

LocalDate Clock::ToDate(int64_t millis) {
    int64_t days = floorDiv(millis, MS_PER_DAY);
    int64_t rest = millis - days * MS_PER_DAY;
    int64_t z = days + EPOCH_0001 + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    LocalDate date;
    date.year = static_cast<int>(y);
    date.month = static_cast<int>(m);
    date.day = static_cast<int>(d);
    date.hour = static_cast<int>(rest / 3'600'000);
    date.minute = static_cast<int>(rest / 60'000 % 60);
    date.second = static_cast<int>(rest / 1000 % 60);
    date.millisecond = static_cast<int>(rest % 1000);
    return date;
}

int64_t SystemClock::millis() const {
    using namespace std::chrono;
    const int64_t utcMs =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The zone's offset at this instant, so summer time is honoured.
    std::time_t seconds = static_cast<std::time_t>(floorDiv(utcMs, 1000));
    std::tm local{};
    localtime_r(&seconds, &local);
    return utcMs + int64_t{local.tm_gmtoff} * 1000 - EPOCH_0001 * MS_PER_DAY;
}

} // namespace marrowby
