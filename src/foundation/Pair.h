// A small two-value record: a hand's win chance and margin, one entry of the league-point
// history, a name and a score. Both values are public and assignable.
#pragma once

#include <utility>

namespace marrowby {

template <typename X, typename Y> struct Pair {
    X x{};
    Y y{};

    Pair() = default;
    Pair(X x0, Y y0) : x(std::move(x0)), y(std::move(y0)) {}

    friend bool operator==(const Pair&, const Pair&) = default;
};

} // namespace marrowby
