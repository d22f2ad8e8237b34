// Two hidden units that teach a committee how to answer an all-in before the flop, and a
// scale on its continue signal that lets the skews spread the identities further.
//
// Evolution kept finding the same weak spot: against a player who moves all-in before the
// flop with a tight range, the networks either folded kings or called with ace-five, and the
// small mutations training makes never found a sharp answer that leaves every other decision
// alone. These units give every member one: before the flop, once the pot is more than a
// tenth of the table's buy-ins (only an all-in or a raise of that size makes it so), the
// continue signal gains slope × (win chance − chance), so hands above `chance` continue far
// more readily and the rest fold, whatever the skew adds. Anywhere else both units are off
// and the member decides exactly as before.
//
// With u = potSlope × (input 4 − potShare) − stageWeight × input 8 (pot over buy-ins, stage):
//   unit a = max(0, u + slope × (input 0 − chance)),  unit b = max(0, u),
//   s0 += a − b.
// While u >= slope x |input 0 - chance| the two differ by exactly slope x (input 0 - chance);
// while u <= -slope x |input 0 - chance| both are 0. Before the flop every hand's win chance
// lies between 0.29 and 0.85, so with the defaults that holds for every pot of at most 4 % or
// at least 17 % of the buy-ins; after the flop stageWeight / 3 outweighs any pot short of
// 6.7 times the buy-ins, which takes several players' stacks in one pot and a table of two.
// Only the weights change: the networks keep the stored format and the game's decision path;
// the hidden layer grows by two.
#pragma once

#include "engine/PopulationNN.h"

namespace marrowby {

struct AllInAnswer {
    double potShare = 0.1;
    double potSlope = 150;
    double stageWeight = 3000;
    double slope = 30;
    double chance = 0.64;
};

// The population with the two units added to every member (their kinds rectified, the rest
// of each member, its radiation and its survivals unchanged). The population must have the
// opponents' ten inputs and two outputs.
PopulationNN withAllInAnswer(const PopulationNN& population, const AllInAnswer& answer);

// The population with its continue signal (output 0) multiplied by scale, in (0, 1]. Only its
// sign is read, so a seat without a skew decides exactly as before; a skew's offsets (at most
// 0.20, and 0.4 more with its boost) then reach 1 / scale times as far, which spreads the
// identities from tight to loose. The bet signal, and with it every raise size, is unchanged.
PopulationNN withContinueScale(const PopulationNN& population, double scale);

} // namespace marrowby
