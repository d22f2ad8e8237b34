// One place to put run-wide statics back to their start state.
// Classes that keep shared state for the whole run (caches, singletons, table-wide
// values) register a reset function once; a fresh test engine calls resetAll() so
// nothing leaks from one test into the next.
#pragma once

#include <functional>

namespace marrowby {

class Statics {
public:
    // Registers fn; returns true so it can initialise a static flag at namespace scope.
    static bool add(std::function<void()> fn);
    // Runs every registered reset function in registration order.
    static void resetAll();
};

} // namespace marrowby
