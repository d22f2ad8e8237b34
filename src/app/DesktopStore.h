// The store of a desktop build, where nothing is sold: buying a pack asks the game's own
// confirmation, which says that no money is charged, and a confirmed purchase is kept in the
// preference store (saved at once) until the game has credited it and finishes it. Tokens
// count up under a key of their own, so they never repeat on a device.
#pragma once

#include "platform/core/StorePurchases.h"

namespace marrowby {

class DesktopStore : public StorePurchases {
public:
    static constexpr const char* CONFIRMATION =
        "This is a test purchase on this computer: no money is charged.";
    // The completed, unfinished purchases: one "token productId" line each.
    static constexpr const char* PENDING_KEY = "desktop_store_pending";
    static constexpr const char* NEXT_TOKEN_KEY = "desktop_store_next_token";

    void buy(std::string_view productId, std::string_view title) override;
    std::vector<Purchase> unfinished() const override;
    void finish(const Purchase& purchase) override;

private:
    mutable bool warned_ = false; // a damaged record is logged once, not on every poll
    void confirm(const std::string& productId);
    static void write(const std::vector<Purchase>& purchases);
};

} // namespace marrowby
