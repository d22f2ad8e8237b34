// Writes kept hands as plain-text hand histories in the layout poker tracking programs read:
// a header line (hand number, game, blinds, date), the table line with the button's seat, the
// seats with their stacks, the blinds, "*** HOLE CARDS ***" with the hero's cards, each
// street's actions under its "*** FLOP ***" / "*** TURN ***" / "*** RIVER ***" line, the
// showdown, what each seat collected from which pot, and "*** SUMMARY ***". Seats are
// numbered 1 to 6 (the hero's seat is 1), cards written as "Ah Kd".
#pragma once

#include "history/HandRecord.h"

#include <string>
#include <vector>

namespace marrowby {

namespace HandHistoryText {

// One hand, each line ending in "\n".
std::string write(const HandRecord& hand);
// Hands in the order given, a blank line between two.
std::string write(const std::vector<HandRecord>& hands);

} // namespace HandHistoryText

} // namespace marrowby
