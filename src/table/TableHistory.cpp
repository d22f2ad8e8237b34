/*
 * Hooks a recorder to the table's game as its observer, passes finished hands to the current
 * history writer, and unhooks it on destruction.
 */
#include "table/TableHistory.h"

#include "history/HandHistoryWriter.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "table/GameComponent.h"
#include "table/TableVisit.h"

namespace marrowby {

bool TableHistory::Enabled() {
    return Engine::current().prefs().GetInt(PREFS_HISTORY, 0) == 0;
}

void TableHistory::start() {
    GameComponent* g = table.get();
    HandHistoryWriter* writer = HandHistoryWriter::current();
    if (!g || !writer) return;
    recorder_.emplace(
        [](HandRecord&& hand) {
            // The writer is looked up anew for each hand, so one removed since start is simply
            // skipped.
            if (HandHistoryWriter* w = HandHistoryWriter::current()) w->submit(std::move(hand));
        },
        [] { return Engine::current().clock().millis(); });
    recorder_->setTable("Table " + std::to_string(TableVisit::tableNum + 1));
    recorder_->setSession(writer->session());
    recorder_->setDealHook([this] {
        if (HandHistoryWriter* w = HandHistoryWriter::current()) w->flush();
        recorder_->setEnabled(Enabled());
    });
    g->game().setObserver(&*recorder_);
}

void TableHistory::onDestroy() {
    GameComponent* g = table.get();
    // The recorder dies with this component, so the game must not keep its address; an observer
    // set by someone else is left in place.
    if (g && recorder_ && g->game().observer() == &*recorder_) g->game().setObserver(nullptr);
}

} // namespace marrowby
