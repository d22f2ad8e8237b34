// The local wall clock: milliseconds of local time since 0001-01-01 00:00:00
// (proleptic Gregorian). The system clock honours the machine's time zone; tests
// use a FixedClock they set and advance. Every reading is safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace marrowby {

// A local calendar date and time of day.
struct LocalDate {
    int year = 1;
    int month = 1; // 1 ... 12
    int day = 1;   // 1 ... 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const LocalDate&) const = default;
};

class Clock {
public:
    static constexpr int64_t MS_PER_DAY = 86'400'000;

    virtual ~Clock() = default;
    // Milliseconds of local time since 0001-01-01 00:00:00.
    virtual int64_t millis() const = 0;

    // The date's milliseconds since 0001-01-01 00:00:00. Fields out of range carry
    // over (month 13 is January of the next year, second 60 the next minute).
    static int64_t ToMillis(const LocalDate& date);
    static int64_t ToMillis(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0) {
        return ToMillis(LocalDate{year, month, day, hour, minute, second, 0});
    }
    // The date of a millisecond count (the inverse of ToMillis for in-range dates).
    static LocalDate ToDate(int64_t millis);
};

// The machine's clock in its local time zone.
class SystemClock : public Clock {
public:
    int64_t millis() const override;
};

// A clock that moves only when told to.
class FixedClock : public Clock {
public:
    explicit FixedClock(int64_t millis = 0) : ms_(millis) {}
    explicit FixedClock(const LocalDate& date) : ms_(ToMillis(date)) {}

    int64_t millis() const override { return ms_.load(std::memory_order_relaxed); }
    void set(int64_t millis) { ms_.store(millis, std::memory_order_relaxed); }
    void set(const LocalDate& date) { set(ToMillis(date)); }
    void advance(int64_t millis) { ms_.fetch_add(millis, std::memory_order_relaxed); }
    void advanceSeconds(int64_t seconds) { advance(seconds * 1000); }

private:
    std::atomic<int64_t> ms_;
};

} // namespace marrowby
