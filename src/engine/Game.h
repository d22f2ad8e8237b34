// The table controller's rule state and operations, kept free of elements and frames.
#pragma once

#include "engine/CryptoUtil.h"

namespace marrowby {

class Game {
public:
    // The table's own generator: deck shuffles and opponent identities draw from it.
    static CryptoUtil& random();
};

} // namespace marrowby
