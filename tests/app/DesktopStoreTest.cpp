// Chip packs on a computer: the game's confirmation, and a confirmed purchase credited exactly
// once however the app is killed on the way (the whole path replayed, stopped after every frame
// and after every save, and started again on the store as it was left).
#include "app/DesktopStore.h"

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "platform/headless/ScriptedHttp.h"
#include "shell/Bankroll.h"
#include "shell/Cashier.h"
#include "shell/CashierStore.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

using Stored = std::map<std::string, MemoryPrefs::Value, std::less<>>;

constexpr int START_CHIPS = 1000;

// One run of the game on a store left by an earlier one, with the desktop store installed.
struct StoreRun {
    explicit StoreRun(const Stored& stored) {
        for (const auto& [key, value] : stored) {
            if (const auto* i = std::get_if<int32_t>(&value))
                h.prefs().SetInt(key, *i);
            else
                h.prefs().SetString(key, std::get<std::string>(value));
        }
        h.prefs().Save();
        http.answerAllWith(HttpResult::Success(""));
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
        StorePurchases::install(&store);
    }
    ~StoreRun() { StorePurchases::install(nullptr); }

    Element* find(const char* name) { return h.engine().findElement(name); }
    std::string message() { return toUtf8(Iris::singleton->message->text); }
    Element* dialogButton(const std::string& caption) {
        for (const Ref<Element>& b : Iris::singleton->buttons)
            if (b->activeInHierarchy() &&
                toUtf8(b->findComponentInChildren<Label>(true)->text) == caption)
                return b.get();
        return nullptr;
    }

    ScriptedHttp http;
    Harness h{Harness::WithHttp(&http)};
    DesktopStore store;
};

// A device that has seen the cashier's questions, with START_CHIPS.
Stored settledDevice() {
    StoreRun run({});
    for (const char* marker : {Cashier::FIRST_TIME_MARKER, Cashier::SEARCH_MARKER})
        run.h.prefs().SetInt(marker, 1);
    run.h.prefs().SetInt(Cashier::INITIAL_TIMESTAMP, Util::NowInSeconds());
    run.h.prefs().SetInt(Bankroll::KEY, START_CHIPS);
    return run.h.prefs().values();
}

// The path of one purchase, one frame at a time: the lobby, the cashier, a tap on the first
// pack, the confirmation answered with `answer`, the notice closed. Returns every state the
// store was saved in, and for each frame how many of those had landed by its end.
struct Path {
    std::vector<Stored> saves;
    std::vector<size_t> savesByFrame;
    size_t confirmedAtSave = SIZE_MAX; // the first save holding the confirmed purchase
};

Path walk(const Stored& start, const std::string& answer) {
    StoreRun run(start);
    Path path;
    run.h.prefs().setSaveListener([&](const MemoryPrefs& p) {
        path.saves.push_back(p.values());
        if (path.confirmedAtSave == SIZE_MAX && !p.GetString(DesktopStore::PENDING_KEY, "").empty())
            path.confirmedAtSave = path.saves.size() - 1;
    });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            run.h.runFrames(1);
            path.savesByFrame.push_back(path.saves.size());
        }
    };
    auto tap = [&](Element* e) {
        ASSERT_NE(e, nullptr);
        run.h.pointerDown(Harness::screenPoint(*e, {0, 0}));
        frames(1);
        run.h.pointerUp();
        frames(1);
    };

    SceneStack::SwitchToScene(LOBBY_SCENE);
    frames(2);
    SceneSwitcher::OpenCashier();
    frames(2);
    tap(run.find("Pack 0"));
    EXPECT_TRUE(Iris::alertVisible);
    std::string confirmation = "10000 chips\n\n";
    confirmation.append(DesktopStore::CONFIRMATION);
    EXPECT_EQ(run.message(), confirmation);
    tap(run.dialogButton(answer));
    frames(3);
    if (answer == "Buy") {
        EXPECT_EQ(run.message(), "10000 chips have been added to your bankroll.");
        tap(Iris::singleton->closebox.get());
    }
    frames(3);
    return path;
}

// A restart on a stored state: what the bankroll holds once the lobby and the cashier have run,
// and that nothing is left with the store.
int chipsAfterRestart(const Stored& stored) {
    StoreRun run(stored);
    SceneStack::SwitchToScene(LOBBY_SCENE);
    run.h.runFrames(3);
    SceneSwitcher::OpenCashier();
    run.h.runFrames(3);
    EXPECT_TRUE(run.store.unfinished().empty());
    return Bankroll::ReturnBankroll();
}

TEST(DesktopStore, AConfirmedPurchaseIsCreditedOnceWheneverTheAppIsKilled) {
    const Stored start = settledDevice();
    const Path path = walk(start, "Buy");
    ASSERT_NE(path.confirmedAtSave, SIZE_MAX);
    ASSERT_GE(path.saves.size(), path.confirmedAtSave + 2) << "credited and finished after";
    EXPECT_EQ(std::get<int32_t>(path.saves.back().at(Bankroll::KEY)), START_CHIPS + 10000);

    auto expected = [&](size_t savesLanded) {
        const bool confirmed = savesLanded > path.confirmedAtSave;
        return START_CHIPS + (confirmed ? 10000 : 0);
    };
    auto stateAfter = [&](size_t savesLanded) {
        return savesLanded == 0 ? start : path.saves[savesLanded - 1];
    };
    for (size_t f = 0; f < path.savesByFrame.size(); ++f) {
        SCOPED_TRACE("killed after frame " + std::to_string(f));
        const size_t landed = path.savesByFrame[f];
        EXPECT_EQ(chipsAfterRestart(stateAfter(landed)), expected(landed));
    }
    // Saves within one frame too: between crediting and finishing, the chips are not paid again.
    for (size_t s = 1; s <= path.saves.size(); ++s) {
        SCOPED_TRACE("killed after save " + std::to_string(s));
        EXPECT_EQ(chipsAfterRestart(stateAfter(s)), expected(s));
    }
}

TEST(DesktopStore, ACancelledPurchaseChargesNothingAndLeavesNothingPending) {
    const Stored start = settledDevice();
    const Path path = walk(start, "Cancel");
    EXPECT_EQ(path.confirmedAtSave, SIZE_MAX);
    const Stored& end = path.saves.empty() ? start : path.saves.back();
    EXPECT_EQ(std::get<int32_t>(end.at(Bankroll::KEY)), START_CHIPS);
    EXPECT_EQ(chipsAfterRestart(end), START_CHIPS);
}

TEST(DesktopStore, ADamagedRecordIsLoggedOnceAndTheGoodPurchasesInItAreStillCredited) {
    Stored stored = settledDevice();
    // Built by appending: GCC 12 at -O2 takes a chain of + on these for an overflow.
    std::string record = "garbage\ndesktop-7 ";
    record.append(CashierStore::PACKS[1].productId).append("\ndesktop-8 org.example.unknown\n");
    stored[DesktopStore::PENDING_KEY] = record;
    StoreRun run(stored);
    SceneStack::SwitchToScene(LOBBY_SCENE);
    run.h.runFrames(5);
    EXPECT_EQ(Bankroll::ReturnBankroll(), START_CHIPS + CashierStore::PACKS[1].chips);
    EXPECT_EQ(run.h.countLogged("IGNORING PENDING PURCHASE LINE: garbage"), 1);
    // A product this version does not know stays with the store for one that does.
    ASSERT_EQ(run.store.unfinished().size(), 1u);
    EXPECT_EQ(run.store.unfinished()[0].productId, "org.example.unknown");
}

} // namespace
