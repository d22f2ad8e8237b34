/*
 * Plays one hand between generated players, sending each line the runner prints to the given
 * output.
 */
#include "app/TerminalHand.h"

#include "engine/CryptoUtil.h"
#include "engine/HandRunner.h"

#include <string>

namespace marrowby {

int playTerminalHand(std::optional<int64_t> seed, CliIo& io) {
    // Settled before anything is built, because the players, the runner and the printed heading
    // must all use the same value.
    if (!seed) seed = CryptoUtil().nextRandom;

    const RandomTable players(*seed);
    HandRunnerConfig config;
    config.seed = *seed;
    HandRunner runner(config, players.seats());
    runner.setPrinter([&io](std::string_view line) { io.out(std::string(line) + "\n"); });
    io.out("Marrowby Hold'em, seed " + std::to_string(*seed) + "\n");
    const HandResult& r = runner.playHand();
    io.out("After the hand: " + runner.seatChips() + "\n");
    return r.finished ? 0 : 1;
}

} // namespace marrowby
