// The game's terminal way of running (marrowby --terminal): one complete hand of bots, the hero's
// seat included, printed as it is played with every seat's hole cards.
#pragma once

#include "foundation/CliIo.h"

#include <cstdint>
#include <optional>

namespace marrowby {

// Seeded with seed, or from the platform's time-seeded source; 0 once the hand has finished.
int playTerminalHand(std::optional<int64_t> seed, CliIo& io);

} // namespace marrowby
