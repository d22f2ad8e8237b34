/*
 * Answers questions about a record by scanning its lists; seats match by number, since absent
 * seats shift positions.
 */
#include "history/HandRecord.h"

namespace marrowby {

const HandSeat* HandRecord::findSeat(int seat) const {
    for (const HandSeat& s : seats)
        if (s.seat == seat) return &s;
    return nullptr;
}

int HandRecord::totalPaid() const {
    int total = 0;
    for (const HandPot& pot : pots) total += pot.amount;
    return total;
}

} // namespace marrowby
