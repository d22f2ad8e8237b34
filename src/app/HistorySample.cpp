/*
 * Fills a hand history with made-up hands by running the game engine at two tables. Each runner
 * reports to one shared recorder, which passes finished records to the writer, and the writer is
 * flushed at the end.
 */
#include "app/HistorySample.h"

#include "engine/HandRunner.h"
#include "history/HandHistoryWriter.h"
#include "history/HandRecorder.h"

#include <array>
#include <string>

namespace marrowby {

namespace {

constexpr std::array<const char*, 5> NAMES{"Maren", "Theo", "Ada", "Rufus", "Ines"};
constexpr int64_t HAND_MS = 90'000;

} // namespace

void HistorySample::Fill(HandHistoryWriter& writer, int hands, int64_t seed, int64_t startMillis,
                         int64_t session) {
    // The clock adds HAND_MS before it returns, so starting one step early makes its first reading
    // exactly startMillis and the next 90 seconds later.
    int64_t dealt = startMillis - HAND_MS;
    HandRecorder recorder([&writer](HandRecord&& h) { writer.submit(std::move(h)); },
                          [&dealt] { return dealt += HAND_MS; });
    recorder.setSession(session);
    const struct {
        const char* table;
        int smallBlind, bigBlind;
    } tables[] = {{"Table 1", 1, 2}, {"Table 3", 10, 20}};
    int played = 0;
    for (size_t t = 0; t < std::size(tables); ++t) {
        // Each table has its own seed, so the second does not repeat the first one's random
        // sequence.
        RandomTable players(seed + static_cast<int64_t>(t));
        HandRunnerConfig config;
        config.smallBlind = tables[t].smallBlind;
        config.bigBlind = tables[t].bigBlind;
        config.seed = seed + static_cast<int64_t>(t);
        // The buy-in of 50 big blinds, give or take, so that all-ins come now and then.
        config.minStackUnits = 40;
        config.maxStackUnits = 140;
        config.recordMessages = false;
        config.observer = &recorder;
        HandRunner runner(config, players.seats());
        for (size_t v = 0; v < NAMES.size(); ++v) runner.view().names[v] = NAMES[v];
        recorder.setTable(tables[t].table);
        // The last table takes what is left, so an odd count loses no hand: 7 hands are played as
        // 3 and 4.
        const int here = t + 1 == std::size(tables) ? hands - played : hands / 2;
        for (int i = 0; i < here; ++i) runner.playHand();
        played += here;
    }
    writer.flush();
}

} // namespace marrowby
