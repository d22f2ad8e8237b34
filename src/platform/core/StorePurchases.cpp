/*
 * Holds the run's store as a plain pointer: null until install, never deleted here.
 */
#include "platform/core/StorePurchases.h"

namespace marrowby {

namespace {
StorePurchases* store = nullptr;
} // namespace

StorePurchases* StorePurchases::installed() {
    return store;
}

void StorePurchases::install(StorePurchases* s) {
    store = s;
}

} // namespace marrowby
