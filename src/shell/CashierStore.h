// The chip packs and their crediting. The packs are a fixed list; buying one goes to the
// platform's store. The CashierStore component (one per run: the first survives scene loads,
// later ones switch their element off; the lobby and the cashier each carry one) takes every
// completed purchase the store still holds and credits its chips exactly once: the purchase's
// token is marked as credited in the same save that adds the chips, and only then is the
// purchase finished with the store, so a kill at any moment neither loses nor doubles it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>
#include <string_view>

namespace marrowby {

struct ChipPack {
    const char* productId;
    int chips;
};

class CashierStore : public Component {
public:
    static constexpr std::array<ChipPack, 3> PACKS{{
        {"org.marrowby.holdem.chips_10000", 10000},
        {"org.marrowby.holdem.chips_50000", 50000},
        {"org.marrowby.holdem.chips_250000", 250000},
    }};
    // Prefix of the marker of a credited purchase (followed by its token).
    static constexpr const char* CREDITED_PREFIX = "iap_credited_";
    static constexpr const char* NO_STORE_TEXT = "The store is not available on this device.";

    static Ref<CashierStore> singleton;

    // The pack of a product id, or none.
    static const ChipPack* Pack(std::string_view productId);
    // Buys the pack at index (of PACKS); tells the user when there is no store.
    static void Buy(int index);
    // Credits and finishes every completed purchase the store holds.
    static void CreditCompleted();

protected:
    void start() override;
    void update() override;
};

} // namespace marrowby
