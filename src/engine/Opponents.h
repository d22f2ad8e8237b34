// The opponent identities and the fixed playing style each one brings to the table.
// An identity is an index into the catalogue; its skew number (a hash of the index) picks three
// single-precision adjustments the AI applies to its signals, so a given face always plays the
// same way. The catalogue itself (pictures and names in five groups) sets numOpponents when it
// starts; until then it is 0 and every identity plays with skew 0.
//
// Sections: AI skew | identity catalogue.
#pragma once

#include <array>

namespace marrowby {

class Opponents {
public:
    // ================= AI skew =================

    // Skew numbers run below SKEW_LIMIT: three base-5 digits.
    static constexpr int SKEW_LIMIT = 125;

    // The three adjustments of skew number n: added to the first signal, added to the second,
    // and the chance of a boost of both. A negative n, or one of SKEW_LIMIT or more (which no
    // digit table covers), changes nothing; the latter is logged.
    static std::array<float, 3> aiSkew(int n);

    // The skew number of a seated identity: hash64(identityIndex) mod numOpponents (truncating,
    // so the remainder keeps the hash's sign). 0 while the catalogue is empty.
    static int skewNumberOf(int identityIndex);

    // ================= Identity catalogue =================

    // The number of identities in the catalogue (5 to 125 once it has started).
    static int numOpponents;
};

} // namespace marrowby
