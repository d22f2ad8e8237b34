// The platform's store for chip packs. A purchase the user completes stays with the store,
// "unfinished", until the game has credited it and calls finish(); until then the store hands
// it over again on every poll(), in this run and after a restart, so a purchase is never lost
// whatever moment the app is killed at. The game makes crediting idempotent by the purchase's
// token. The service of the run is reached through installed() (none: no store). Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class StorePurchases {
public:
    struct Purchase {
        std::string token;     // unique per purchase, stable across restarts
        std::string productId; // the pack bought
        bool operator==(const Purchase&) const = default;
    };

    virtual ~StorePurchases() = default;

    // Starts buying a product (described to the user as title); the store's own flow decides
    // whether it completes.
    virtual void buy(std::string_view productId, std::string_view title) = 0;
    // The completed purchases not yet finished, oldest first.
    virtual std::vector<Purchase> unfinished() const = 0;
    // The game has credited this purchase: the store forgets it.
    virtual void finish(const Purchase& purchase) = 0;

    static StorePurchases* installed();
    // Makes store the one of this run (none to remove it); the caller keeps it alive.
    static void install(StorePurchases* store);
};

} // namespace marrowby
