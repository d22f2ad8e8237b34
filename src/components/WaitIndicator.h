// A busy spinner shared by every pending request: shown while at least one waiter is
// registered. Each request adds a waiter when it starts and removes it from its callback;
// removing more than were added leaves the count at 0 and the spinner hidden.
// The counter is guarded by a lock on the instance; showing and hiding the element is main-
// thread work, so add and remove waiters on the main thread.
#pragma once

#include "platform/core/Component.h"

#include <mutex>

namespace marrowby {

class WaitIndicator : public Component {
public:
    WaitIndicator() = default;
    WaitIndicator(const WaitIndicator& other);

    void AddWaiter();
    void RemoveWaiter();
    int numWaiting() const;

private:
    mutable std::mutex lock_;
    int numWaiting_ = 0;
};

} // namespace marrowby
