// A history to show: hands played by the rules at two of the lobby's tables (random players in
// every seat, the hero's included, from a fixed seed), recorded as the table records them and
// handed to a hand-history writer. The History page's screenshot starts from it, so the page
// shows real hands with side pots, showdowns and folds, the same on every run.
#pragma once

#include <cstdint>

namespace marrowby {

class HandHistoryWriter;

class HistorySample {
public:
    // Plays `hands` hands (half at "Table 1", 1/2, then half at "Table 3", 10/20), the first
    // dealt at startMillis and one every 90 seconds after, all of session `session`, and waits
    // until the writer's store holds them. With an engine running, the hero's statistics count
    // them as the table's flow counts its hands.
    static void Fill(HandHistoryWriter& writer, int hands, int64_t seed, int64_t startMillis,
                     int64_t session);
};

} // namespace marrowby
