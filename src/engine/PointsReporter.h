// Where a change of the hero's league points goes: the game server, once the online layer has
// installed its reporter. Until then (and in every test that installs none) a quiet default
// only logs that nothing was sent, so the table plays the same with or without a network.
//
// The installed reporter is not owned; whoever installs it must remove it (Install(nullptr))
// before it goes away. Run-wide: Statics::resetAll puts the default back. Main thread only.
#pragma once

#include <string_view>

namespace marrowby {

class PointsReporter {
public:
    virtual ~PointsReporter() = default;

    // Tells the server the league user name, the new lifetime point total and the points
    // gained over the last 24 hours. Fire and forget: a report that fails is not repeated,
    // the next change of points carries the new total anyway.
    virtual void UpdateUserPoints(std::string_view username, int points,
                                  int pointsInLast24Hours) = 0;

    // The reporter in use: the installed one, or the quiet default.
    static PointsReporter& current();
    // Installs reporter; nullptr puts the quiet default back.
    static void Install(PointsReporter* reporter);
};

} // namespace marrowby
