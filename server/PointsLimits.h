// What the tables can pay, as a bound on how fast a user's league points may grow. The points
// are the chips the opponents put into the hands the user won; the richest table has blinds
// 100/200 and seats five opponents with 50 big blinds each, so one hand pays at most their
// five stacks, and a hand with its dealing and betting takes well over ten seconds.
#pragma once

#include <cstdint>

namespace marrowby::points {

inline constexpr int64_t RICHEST_BIG_BLIND = 200;
inline constexpr int64_t BUY_IN_BIG_BLINDS = 50;
inline constexpr int64_t OPPONENTS = 5;
inline constexpr int64_t MOST_PER_HAND = OPPONENTS * BUY_IN_BIG_BLINDS * RICHEST_BIG_BLIND;
inline constexpr int64_t MOST_HANDS_PER_HOUR = 360;
inline constexpr int64_t MOST_PER_HOUR = MOST_PER_HAND * MOST_HANDS_PER_HOUR;

} // namespace marrowby::points
