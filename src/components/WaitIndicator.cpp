/*
 * Counts waiters under a lock and shows the element while the count is above zero.
 */
#include "components/WaitIndicator.h"

#include "platform/core/Element.h"

namespace marrowby {

// A mutex cannot be copied, so the copy gets its own and takes only the count, read under the
// other's lock.
WaitIndicator::WaitIndicator(const WaitIndicator& other)
    : Component(other), numWaiting_(other.numWaiting()) {}

void WaitIndicator::AddWaiter() {
    std::lock_guard<std::mutex> guard(lock_);
    ++numWaiting_;
    element()->setActive(true);
}

void WaitIndicator::RemoveWaiter() {
    std::lock_guard<std::mutex> guard(lock_);
    --numWaiting_;
    if (numWaiting_ <= 0) {
        numWaiting_ = 0;
        element()->setActive(false);
    }
}

int WaitIndicator::numWaiting() const {
    std::lock_guard<std::mutex> guard(lock_);
    return numWaiting_;
}

} // namespace marrowby
