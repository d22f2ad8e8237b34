/*
 * Collects reset functions in a list created on first use, so static initialisers elsewhere may
 * register in whatever order they run.
 */
#include "platform/core/Statics.h"

#include <vector>

namespace marrowby {

namespace {
std::vector<std::function<void()>>& registry() {
    static std::vector<std::function<void()>> fns;
    return fns;
}
} // namespace

bool Statics::add(std::function<void()> fn) {
    registry().push_back(std::move(fn));
    return true;
}

void Statics::resetAll() {
    for (auto& fn : registry()) fn();
}

} // namespace marrowby
