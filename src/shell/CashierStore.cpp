#include "shell/CashierStore.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "platform/core/StorePurchases.h"
#include "shell/Bankroll.h"
#include "ui/Iris.h"

#include <string>

namespace marrowby {

Ref<CashierStore> CashierStore::singleton;

namespace {
const bool staticsRegistered = Statics::add([] { CashierStore::singleton = nullptr; });
} // namespace

const ChipPack* CashierStore::Pack(std::string_view productId) {
    for (const ChipPack& p : PACKS)
        if (productId == p.productId) return &p;
    return nullptr;
}

void CashierStore::Buy(int index) {
    StorePurchases* store = StorePurchases::installed();
    if (index < 0 || index >= static_cast<int>(PACKS.size())) return;
    Log::line(std::string("BUYING: ") + PACKS[index].productId);
    if (!store) {
        Iris::ShowMessageWithoutTitle(NO_STORE_TEXT);
        return;
    }
    store->buy(PACKS[index].productId, std::to_string(PACKS[index].chips) + " chips");
}

void CashierStore::CreditCompleted() {
    StorePurchases* store = StorePurchases::installed();
    if (!store) return;
    Prefs& prefs = Engine::current().prefs();
    for (const StorePurchases::Purchase& p : store->unfinished()) {
        const std::string marker = CREDITED_PREFIX + p.token;
        if (!prefs.HasKey(marker)) {
            const ChipPack* pack = Pack(p.productId);
            if (!pack) {
                // Kept with the store: a later version that knows the product credits it.
                Log::line("UNKNOWN PRODUCT: " + p.productId);
                continue;
            }
            Log::line("CREDITING PURCHASE: " + p.token + " " + p.productId);
            // The marker lands in the bankroll's save, so the chips and the marker go together.
            prefs.SetInt(marker, 1);
            if (Bankroll* label = Bankroll::singleton.get()) {
                label->AddIAPChips(pack->chips);
            } else {
                Bankroll::AddChips(pack->chips, true);
            }
        }
        // The marker stays: a store that hands a finished purchase over once more (its finish
        // not yet durable when the app was killed) must find it credited.
        store->finish(p);
    }
}

void CashierStore::start() {
    (void)staticsRegistered;
    if (singleton.get() && singleton.get() != this) {
        element()->setActive(false);
        return;
    }
    singleton = this;
    element()->surviveSceneLoads();
}

void CashierStore::update() {
    CreditCompleted();
}

} // namespace marrowby
