/*
 * Evolves poker networks by scoring them at duplicate tables and breeding from the ranking. A run
 * begins with one of the start functions, then repeats step, which derives a seed from the config
 * seed and generation number, wraps the members as one-member populations, scores them through
 * evaluate or evaluateFull, and replaces the population. TrainerState carries settings,
 * population, hall of fame and fitness history between steps. Scoring spreads pairs of member and
 * deal set over threads, each pair writing its own result slot. saveCheckpoint and loadCheckpoint
 * turn the state into bytes and back, so they must agree on field order.
 */
#include "train/Trainer.h"
#include "train/SeededRandom.h"

#include "engine/Game.h"
#include "engine/Opponents.h"
#include "foundation/Message.h"
#include "train/Baselines.h"
#include "train/Evolution.h"
#include "train/Parallel.h"
#include "train/SelfPlay.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <numeric>

namespace marrowby {

namespace {

// The equity bot is the hardest of the baselines, so it turns up most often.
constexpr Baseline kFieldCycle[] = {Baseline::Equity, Baseline::Maniac, Baseline::Equity,
                                    Baseline::Random, Baseline::Equity, Baseline::CallingStation};
// Must equal the length of kFieldCycle, because evaluate reduces its index modulo this value
// before reading the array.
constexpr int kCycle = 6;

// The seed depends on the generation and the deal index but not on the member, so all members of a
// generation are compared on the same deals.
int64_t dealSeed(int64_t generationSeed, int d) {
    return CryptoUtil::hash64(mixSeed(generationSeed, 131, d + 7));
}

// The list must not be empty, since the network shape is taken from its first member. The
// constructor wants a generator, but the population is built with size 0 and its members are then
// replaced, so the fixed seed has no bearing on the networks.
PopulationNN committeeOf(const std::vector<NN>& members) {
    CryptoUtil unused;
    unused.setSeed(1);
    const NN& first = members.front();
    PopulationNN pop(0, first.numInputs, first.numHidden, first.numOutputs, unused);
    pop.members = members;
    return pop;
}

PopulationNN single(const NN& member) {
    return committeeOf(std::vector<NN>{member});
}

// Stores the bit pattern, so a checkpoint gives back exactly the same double with no rounding.
void writeDouble(Message& m, double d) {
    m.write8Bytes(std::bit_cast<int64_t>(d));
}

// A byte length goes in front of the networks. Length 0 stands for an empty list, which needs its
// own path because committeeOf reads the first member.
void writeMembers(Message& m, const std::vector<NN>& members) {
    if (members.empty()) {
        m.write4Bytes(0);
        return;
    }
    const std::vector<uint8_t> bytes = committeeOf(members).toBytes();
    m.write4Bytes(static_cast<int>(bytes.size()));
    m.writeBytesWithoutLength(bytes);
}

// Fails in two ways: a negative length throws MessageError, which loadCheckpoint catches, while
// bytes that do not load as a population return nullopt with the reason in error.
std::optional<std::vector<NN>> readMembers(Message& m, std::string* error) {
    const int length = m.read4Bytes();
    if (length < 0) throw MessageError("negative length");
    if (length == 0) return std::vector<NN>{};
    const std::vector<uint8_t> bytes = m.readBytes(length);
    CryptoUtil unused;
    unused.setSeed(1);
    std::optional<PopulationNN> pop = PopulationNN::loadFromBytes(bytes, unused, error);
    if (!pop) return std::nullopt;
    return std::move(pop->members);
}

} // namespace

const std::vector<FieldType> FIELD = {
    {"random", false, Baseline::Random, 100},
    {"calling-station", false, Baseline::CallingStation, 100},
    {"maniac", false, Baseline::Maniac, 100},
    {"equity", false, Baseline::Equity, 25, 1, true},
    {"shove-10", false, Baseline::Shove10, 50, 2},
    {"shove-20", false, Baseline::Shove20, 50, 2},
    {"shove-33", false, Baseline::Shove33, 50},
    {"shove-50", false, Baseline::Shove50, 50},
    {"short-shove", false, Baseline::ShortShove, 50},
    {"tag", false, Baseline::TightAggressive, 25, 1, true},
    {"lag", false, Baseline::LooseAggressive, 25, 1, true},
    {"self", true, Baseline::Equity, 25, 1, true},
};

// Lists each type once in FIELD order, then appends the repeats that the weights ask for. Short
// runs therefore cover as many different types as they have deal sets, and step relies on this
// order when it looks up the worst type's result.
const std::vector<int> FIELD_CYCLE = [] {
    std::vector<int> cycle;
    for (size_t t = 0; t < FIELD.size(); ++t) cycle.push_back(static_cast<int>(t));
    // Pass number extra adds one more copy of each type whose weight exceeds it, so weight 2 gives
    // one copy here besides the first. The loop ends at the first pass that adds nothing.
    for (int extra = 1;; ++extra) {
        bool any = false;
        for (size_t t = 0; t < FIELD.size(); ++t)
            if (FIELD[t].weight > extra) {
                cycle.push_back(static_cast<int>(t));
                any = true;
            }
        if (!any) return cycle;
    }
}();

// Sums how far VPIP, PFR and aggression lie outside their ranges, each in widths of its own range.
// With a range of 20 to 40, a value of 50 adds (50 - 40) / 20 = 0.5, and a value inside adds 0. A
// tally without hands counts as no violation.
double rangeViolation(const GroupTally& stats, const HumanRanges& r) {
    if (stats.hands <= 0) return 0;
    auto outside = [](double x, double low, double high) {
        if (x < low) return (low - x) / (high - low);
        if (x > high) return (x - high) / (high - low);
        return 0.0;
    };
    // Bets and raises with no call at all are as aggressive as it gets, not an AF of 0.
    const double af = stats.calls > 0        ? stats.aggression()
                      : stats.betsRaises > 0 ? 2 * r.afHigh
                                             : 0.0;
    return outside(stats.vpip(), r.vpipLow, r.vpipHigh) +
           outside(stats.pfr(), r.pfrLow, r.pfrHigh) + outside(af, r.afLow, r.afHigh);
}

// Takes a low quantile of the scaled results instead of their mean, so a big win over one type
// cannot hide losses to others. For scaled results -1, 0 and 2 with quantile 0.25, the position is
// 0.5, halfway between -1 and 0, which gives -0.5 before the penalty.
double robustScore(const std::vector<double>& bbPer100, const std::vector<double>& scales,
                   double quantile, double penalty) {
    std::vector<double> normalised;
    for (size_t t = 0; t < bbPer100.size() && t < scales.size(); ++t)
        normalised.push_back(bbPer100[t] / std::max(scales[t], 1e-9));
    // Must come before the position is worked out, because size() - 1 would wrap around on an
    // empty list.
    if (normalised.empty()) return -penalty;
    std::sort(normalised.begin(), normalised.end());
    const double at = std::clamp(quantile, 0.0, 1.0) * static_cast<double>(normalised.size() - 1);
    const auto low = static_cast<size_t>(at);
    // At quantile 1 the position is the last element, and the cap keeps the upper neighbour inside
    // the list.
    const size_t high = std::min(low + 1, normalised.size() - 1);
    const double frac = at - static_cast<double>(low);
    return normalised[low] + frac * (normalised[high] - normalised[low]) - penalty;
}

namespace {

// Unlike the helper in rangeViolation, the unit comes from the caller, so both ends of the spread
// are measured on one common scale.
double outsideOf(double x, double low, double high, double unit) {
    if (x < low) return (low - x) / unit;
    if (x > high) return (x - high) / unit;
    return 0.0;
}

} // namespace

// Compares the average VPIP of the tightest fifth and of the loosest fifth of the measured skews
// with their target bands. Skews without hands are left out, and fewer than two measured skews
// give 0, as they show no spread.
double spreadShortfall(const std::vector<GroupTally>& skews) {
    std::vector<double> vpips;
    for (const GroupTally& g : skews)
        if (g.hands > 0) vpips.push_back(g.vpip());
    if (vpips.size() < 2) return 0;
    std::sort(vpips.begin(), vpips.end());
    // Integer division, with at least one skew at each end: 12 measured skews give 2 per end, and
    // 4 give 1.
    const size_t fifth = std::max<size_t>(1, vpips.size() / 5);
    const double tight =
        std::accumulate(vpips.begin(), vpips.begin() + static_cast<long>(fifth), 0.0) / fifth;
    const double loose =
        std::accumulate(vpips.end() - static_cast<long>(fifth), vpips.end(), 0.0) / fifth;
    const HumanRanges human;
    const double unit = human.vpipHigh - human.vpipLow;
    return outsideOf(tight, TIGHT_END.low, TIGHT_END.high, unit) +
           outsideOf(loose, LOOSE_END.low, LOOSE_END.high, unit);
}

// Joins two costs: how far single skews stray from TRAINING_RANGES, and how far the whole set
// misses the wanted spread between tight and loose.
double personalityPenalty(const std::vector<GroupTally>& skews, double penaltyWeight,
                          double spreadWeight) {
    constexpr double kFixedSkews = std::size(PERSONALITY_SKEWS);
    double violations = 0;
    int measured = 0;
    for (const GroupTally& g : skews) {
        if (g.hands <= 0) continue;
        violations += rangeViolation(g, TRAINING_RANGES);
        ++measured;
    }
    // The mean is scaled back up by the number of fixed skews, so penaltyWeight has the same force
    // whatever the sample size. Skews without hands are not in the divisor and do not dilute the
    // mean.
    const double mean = measured > 0 ? violations / measured : 0.0;
    return penaltyWeight * kFixedSkews * mean + spreadWeight * spreadShortfall(skews);
}

// A sample size of 0 or less selects the fixed personality skews. Otherwise the range is cut into
// n stretches with one skew drawn from each, so the sample spans the whole range and holds no
// duplicates.
std::vector<int> skewSampleOf(const TrainerConfig& config, int64_t generationSeed) {
    if (config.skewSample <= 0)
        return std::vector<int>(std::begin(PERSONALITY_SKEWS), std::end(PERSONALITY_SKEWS));
    const int all = Opponents::SKEW_LIMIT;
    const int n = std::min(config.skewSample, all);
    std::vector<int> sample;
    for (int i = 0; i < n; ++i) {
        // Stretch i of the skew range, [i * all / n, (i + 1) * all / n), and one skew in it.
        const int from = i * all / n;
        // Taking the difference of the two bounds lets the stretches tile the range when n does
        // not divide it: a range of 10 in 3 stretches has widths 3, 3 and 4. As n is at most the
        // range, the width is at least 1 and the modulo below is valid.
        const int width = (i + 1) * all / n - from;
        const uint64_t pick =
            static_cast<uint64_t>(CryptoUtil::hash64(mixSeed(generationSeed, 977, i))) %
            static_cast<uint64_t>(width);
        sample.push_back(from + static_cast<int>(pick));
    }
    return sample;
}

// Uses nothing but the config seed and the generation number, so a resumed run derives the same
// seeds as one that was never stopped.
int64_t Trainer::generationSeed(const TrainerConfig& config, int generation) {
    return CryptoUtil::hash64(mixSeed(config.seed, 1000003, generation));
}

// Starts from random networks. The constant mixed into the seed differs from the one in the other
// start function, so the two draw from different streams.
TrainerState Trainer::start(const TrainerConfig& config) {
    TrainerState state;
    state.config = config;
    CryptoUtil random;
    random.setSeed(CryptoUtil::hash64(config.seed ^ 0x57a27));
    for (int i = 0; i < config.populationSize; ++i)
        state.population.push_back(Evolution::randomMember(config.numHidden, random));
    return state;
}

// Plays each member against the types in FIELD_CYCLE order, one type per deal set, then turns the
// tallies into a score per member. Needs a non-empty population in state, because best() is built
// from it for the self tables.
std::vector<MemberScore> Trainer::evaluateFull(const TrainerState& state,
                                               const std::vector<const PopulationNN*>& members,
                                               int64_t generationSeed, int64_t* hands) {
    const TrainerConfig& c = state.config;
    const PopulationNN self = best(state);
    const int sets = std::max(c.dealSets, 1);
    const int cycle = static_cast<int>(FIELD_CYCLE.size());
    auto typeOf = [&](int d) { return FIELD_CYCLE[static_cast<size_t>(d % cycle)]; };
    const std::vector<int> sample = skewSampleOf(c, generationSeed);
    const int skews = static_cast<int>(sample.size());
    constexpr int kFirstMemberGroup = 2;
    constexpr int kMemberSeats = 3;
    // The seats at the personality types' tables go through the sample in turn, so that every
    // sampled skew is measured about as often there; the other tables take it from the deal's
    // index. Where the turn starts moves with the generation.
    const int offset =
        static_cast<int>(static_cast<uint64_t>(generationSeed) % static_cast<uint64_t>(skews));
    // Deal sets at personality tables are numbered among themselves. The first four are d = 3, 9,
    // 10 and 11, and they get slots 0, 3, 6 and 9, so their seats walk the sample without gaps.
    std::vector<int> firstSlot(static_cast<size_t>(sets));
    for (int d = 0, counted = 0; d < sets; ++d) {
        const bool personality = FIELD[static_cast<size_t>(typeOf(d))].personality;
        firstSlot[static_cast<size_t>(d)] = personality ? counted : d * kMemberSeats;
        if (personality) counted += kMemberSeats;
    }
    auto skewOf = [&](int d, int k) {
        return (offset + firstSlot[static_cast<size_t>(d)] + k) % skews;
    };
    const int units = static_cast<int>(members.size()) * sets;
    std::vector<DuplicateTable::Tallies> results(static_cast<size_t>(units));
    std::vector<int64_t> played(static_cast<size_t>(units));
    DealSetConfig table;
    table.hands = std::max(c.handsPerRotation, 1);

    parallelFor(units, c.threads, [&](int u) {
        // Units are laid out as member times sets plus deal set. The summing loop further down
        // uses the same formula, so the two must change together.
        const int m = u / sets;
        const int d = u % sets;
        const FieldType& type = FIELD[static_cast<size_t>(typeOf(d))];
        const int64_t seed = dealSeed(generationSeed, d);
        const int buyIn = type.self ? 0 : baselineBuyInBigBlinds(type.baseline);
        // The three bots get different seeds derived from the deal seed, so they do not play in
        // step with each other, and each member faces identically seeded bots.
        auto hero = makeBaseline(type.baseline, CryptoUtil::hash64(seed ^ 1));
        auto other = makeBaseline(type.baseline, CryptoUtil::hash64(seed ^ 2));
        auto third = makeBaseline(type.baseline, CryptoUtil::hash64(seed ^ 3));
        std::array<TablePlayer, Game::MAX_PLAYERS> players{};
        players[0] = {hero.get(), nullptr, 1, -1, buyIn};
        // The member fills three seats, each with its own group number and skew, so that the
        // tallies can later be credited to the skew that earned them.
        for (int k = 0; k < kMemberSeats; ++k)
            players[static_cast<size_t>(1 + k)] = {nullptr, members[static_cast<size_t>(m)],
                                                   kFirstMemberGroup + k,
                                                   sample[static_cast<size_t>(skewOf(d, k))], 0};
        // Seats 4 and 5 go to the present committee here, while seat 0 keeps the bot from the
        // FIELD row, which for self is the equity bot.
        if (type.self) {
            players[4] = players[5] = {nullptr, &self, 1, -1, 0};
        } else {
            players[4] = {other.get(), nullptr, 1, -1, buyIn};
            players[5] = {third.get(), nullptr, 1, -1, buyIn};
        }
        DuplicateTable t(table);
        results[static_cast<size_t>(u)] = t.play(seed, players);
        played[static_cast<size_t>(u)] = t.handsPlayed();
    });

    // The types the deal sets reach (all of them from one cycle's worth on), in FIELD order.
    const int types = static_cast<int>(FIELD.size());
    std::vector<bool> reached(static_cast<size_t>(types));
    for (int d = 0; d < std::min(sets, cycle); ++d) reached[static_cast<size_t>(typeOf(d))] = true;
    std::vector<double> scales;
    std::vector<int> present;
    // Walks FIELD rather than the cycle, so scales, present and each bbPer100 list share one
    // index.
    for (int t = 0; t < types; ++t) {
        if (!reached[static_cast<size_t>(t)]) continue;
        present.push_back(t);
        scales.push_back(FIELD[static_cast<size_t>(t)].scale);
    }
    std::vector<MemberScore> scores(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
        MemberScore& score = scores[m];
        std::vector<GroupTally> byType(static_cast<size_t>(types));
        score.skewNumbers = sample;
        score.skews.assign(static_cast<size_t>(skews), GroupTally{});
        for (int d = 0; d < sets; ++d) {
            const DuplicateTable::Tallies& r = results[m * static_cast<size_t>(sets) + d];
            const bool personality = FIELD[static_cast<size_t>(typeOf(d))].personality;
            for (int k = 0; k < kMemberSeats; ++k) {
                const GroupTally& g = r[static_cast<size_t>(kFirstMemberGroup + k)];
                byType[static_cast<size_t>(typeOf(d))] += g;
                // skewOf gives the same index as when the seat was filled, so the tally lands on
                // the skew that was really played.
                if (personality) score.skews[static_cast<size_t>(skewOf(d, k))] += g;
            }
        }
        for (int t : present) {
            const GroupTally& g = byType[static_cast<size_t>(t)];
            // With a big blind of 10, winning 500 chips over 1000 hands gives 100 * 500 / 1000 /
            // 10 = 5 bb/100.
            score.bbPer100.push_back(g.hands > 0 ? 100.0 * g.chips / g.hands / Game::bigBlind
                                                 : 0.0);
        }
        score.penalty = personalityPenalty(score.skews, c.penaltyWeight, c.spreadWeight);
        score.score = robustScore(score.bbPer100, scales, c.quantile, score.penalty);
        // The worst type is the one with the lowest scaled result, not the lowest raw one: -15
        // bb/100 at scale 25 is -0.6 and ranks below -40 at scale 100, which is -0.4.
        double worst = 0;
        for (size_t i = 0; i < score.bbPer100.size(); ++i) {
            const double n = score.bbPer100[i] / scales[i];
            if (i == 0 || n < worst) {
                worst = n;
                score.worstType = present[i];
            }
        }
    }
    // The 64-bit start value makes accumulate add in 64 bits; a plain 0 would sum in int.
    if (hands) *hands = std::accumulate(played.begin(), played.end(), int64_t{0});
    return scores;
}

// Seeds the population from existing networks. If the list is empty or one network has another
// shape, the whole list is dropped without a message and the random start is used.
TrainerState Trainer::start(const TrainerConfig& config, const std::vector<NN>& from) {
    const bool fits = !from.empty() && std::all_of(from.begin(), from.end(), [&](const NN& nn) {
        return nn.numInputs == Evolution::NUM_INPUTS && nn.numOutputs == Evolution::NUM_OUTPUTS &&
               nn.numHidden == config.numHidden;
    });
    if (!fits) return start(config);
    TrainerState state;
    state.config = config;
    CryptoUtil random;
    random.setSeed(CryptoUtil::hash64(config.seed ^ 0x57a28));
    for (int i = 0; i < config.populationSize; ++i) {
        const auto k = static_cast<size_t>(i) % from.size();
        // The given networks go in unchanged first, and the rest are children of one parent taken
        // in turn. With 3 networks and a population of 5, members 3 and 4 descend from networks 0
        // and 1. Networks beyond the population size are not used.
        NN member = i < static_cast<int>(from.size()) ? from[k]
                                                      : Evolution::child(from[k], nullptr, random);
        member.timesReproduced = 0;
        state.population.push_back(std::move(member));
    }
    return state;
}

// Returns one fitness per entry of members, in the same order. The full field hands over to
// evaluateFull and keeps just its scores; the other fields give plain bb/100 with no scaling or
// penalty.
std::vector<double> Trainer::evaluate(const TrainerState& state,
                                      const std::vector<const PopulationNN*>& members,
                                      int64_t generationSeed, int64_t* hands) {
    const TrainerConfig& c = state.config;
    if (c.field == TrainerConfig::FULL) {
        std::vector<double> fitness;
        for (const MemberScore& s : evaluateFull(state, members, generationSeed, hands))
            fitness.push_back(s.score);
        return fitness;
    }
    std::vector<PopulationNN> champions;
    for (const NN& nn : state.hallOfFame) champions.push_back(single(nn));

    const int sets = std::max(c.dealSets, 1);
    const int units = static_cast<int>(members.size()) * sets;
    std::vector<GroupTally> results(static_cast<size_t>(units));
    std::vector<int64_t> played(static_cast<size_t>(units));
    DealSetConfig table;
    table.hands = std::max(c.handsPerRotation, 1);

    parallelFor(units, c.threads, [&](int u) {
        const int m = u / sets;
        const int d = u % sets;
        const int64_t seed = dealSeed(generationSeed, d);
        const bool mixed = c.field != TrainerConfig::EQUITY;
        // The offsets used below vary the line-up: deal set 0 seats equity, random and maniac, and
        // deal set 1 seats maniac, equity and equity.
        auto kind = [&](int k) { return mixed ? kFieldCycle[k % kCycle] : Baseline::Equity; };
        auto hero = makeBaseline(kind(d), CryptoUtil::hash64(seed ^ 1));
        auto other = makeBaseline(kind(d + 3), CryptoUtil::hash64(seed ^ 2));
        auto third = makeBaseline(kind(d + 1), CryptoUtil::hash64(seed ^ 3));
        const PopulationNN* member = members[static_cast<size_t>(m)];
        std::array<TablePlayer, Game::MAX_PLAYERS> players{};
        players[0] = {hero.get(), nullptr, 1};
        // All three member seats share group 0, the one group read back after play, so the
        // opponents' results stay out of the fitness.
        players[1] = players[2] = players[3] = {nullptr, member, 0};
        players[4] = {other.get(), nullptr, 1};
        // The third bot sits here until the hall of fame has an entry. After that the champions
        // take turns, each staying for two deal sets in a row because of d / 2.
        if (champions.empty())
            players[5] = {third.get(), nullptr, 1};
        else
            players[5] = {nullptr, &champions[static_cast<size_t>(d / 2) % champions.size()], 2};
        DuplicateTable t(table);
        results[static_cast<size_t>(u)] = t.play(seed, players)[0];
        played[static_cast<size_t>(u)] = t.handsPlayed();
    });

    std::vector<double> fitness(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
        GroupTally sum;
        // Chips and hands are summed before dividing, so a deal set with more hands weighs more.
        for (int d = 0; d < sets; ++d) sum += results[m * static_cast<size_t>(sets) + d];
        fitness[m] = sum.hands > 0 ? 100.0 * sum.chips / sum.hands / Game::bigBlind : 0.0;
    }
    if (hands) *hands = std::accumulate(played.begin(), played.end(), int64_t{0});
    return fitness;
}

// Runs one generation and changes state in place. The population must not be empty, since the
// ranking's first entry is read without a check.
GenerationReport Trainer::step(TrainerState& state) {
    const auto begin = std::chrono::steady_clock::now();
    const TrainerConfig& c = state.config;
    const int64_t seed = generationSeed(c, state.generation);

    std::vector<PopulationNN> singles;
    singles.reserve(state.population.size() + 1);
    for (const NN& nn : state.population) singles.push_back(single(nn));
    // The shipped form of the present survivors, scored on the same deals for the progress line.
    singles.push_back(best(state));
    std::vector<const PopulationNN*> members;
    // Pointers are taken after the last push_back into singles, because a reallocation would leave
    // them dangling.
    members.reserve(singles.size());
    for (const PopulationNN& p : singles) members.push_back(&p);

    GenerationReport report;
    std::vector<MemberScore> parts;
    std::vector<double> scored;
    if (c.field == TrainerConfig::FULL) {
        parts = evaluateFull(state, members, seed, &report.hands);
        for (const MemberScore& s : parts) scored.push_back(s.score);
    } else {
        scored = evaluate(state, members, seed, &report.hands);
    }
    // The last score belongs to the committee, which is reported but kept out of the ranking, as
    // it has no matching index in the population.
    std::vector<double> fitness(scored.begin(), scored.end() - 1);
    report.committee = scored.back();

    std::vector<int> ranking(fitness.size());
    std::iota(ranking.begin(), ranking.end(), 0);
    // A stable sort leaves equal scores in population order, so ties break the same way on each
    // run.
    std::stable_sort(ranking.begin(), ranking.end(), [&](int a, int b) {
        return fitness[static_cast<size_t>(a)] > fitness[static_cast<size_t>(b)];
    });
    report.best = fitness[static_cast<size_t>(ranking.front())];
    report.median = fitness[static_cast<size_t>(ranking[ranking.size() / 2])];
    report.bestRadiation = state.population[static_cast<size_t>(ranking.front())].radiation;
    if (!parts.empty()) {
        const MemberScore& top = parts[static_cast<size_t>(ranking.front())];
        report.worstType = FIELD[static_cast<size_t>(top.worstType)].name;
        // worstType is an index into FIELD and i a position among the reached types. They agree
        // because FIELD_CYCLE opens with each type once in FIELD order, so the reached types are a
        // prefix of FIELD.
        for (size_t i = 0; i < top.bbPer100.size(); ++i)
            if (static_cast<int>(i) == top.worstType) report.worstBbPer100 = top.bbPer100[i];
        report.bestPenalty = top.penalty;
        double tight = 101, loose = -1;
        for (const GroupTally& g : top.skews) {
            if (g.hands <= 0) continue;
            ++report.bestMeasured;
            // Uses the default ranges, whereas the penalty is computed with TRAINING_RANGES, so
            // this count and the penalty need not move together.
            report.bestInside += rangeViolation(g) == 0;
            tight = std::min(tight, g.vpip());
            loose = std::max(loose, g.vpip());
        }
        if (report.bestMeasured > 0) {
            report.bestTightVpip = tight;
            report.bestLooseVpip = loose;
        }
    }

    // Has to run before the population is replaced, because the ranking holds indices into the old
    // one.
    state.hallOfFame.push_back(state.population[static_cast<size_t>(ranking.front())]);
    // Drops the oldest champion once the limit is passed; a limit below 1 is treated as 1.
    if (static_cast<int>(state.hallOfFame.size()) > std::max(c.hallOfFame, 1))
        state.hallOfFame.erase(state.hallOfFame.begin());
    state.population = Evolution::nextGeneration(state.population, ranking, c.survivors, seed);
    state.bestFitness.push_back(report.best);
    // Raised after the seed was taken from the old value, so the report counts finished
    // generations from 1.
    ++state.generation;
    report.generation = state.generation;
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return report;
}

// Takes members from the front of the population, fewer than SAVED_MEMBERS if there are not that
// many, and relies on the population's order instead of ranking anything itself.
PopulationNN Trainer::best(const TrainerState& state) {
    const size_t n = std::min<size_t>(SAVED_MEMBERS, state.population.size());
    return committeeOf(std::vector<NN>(state.population.begin(), state.population.begin() + n));
}

// The layout has no field tags, so order and widths are the format. The thread count is not
// stored, and a loaded state has the config's default for it.
std::vector<uint8_t> Trainer::saveCheckpoint(const TrainerState& s) {
    Message m;
    for (char ch : std::string_view("MBTC")) m.writeByte(ch);
    // The format version. A change to the layout needs a new number here and a matching branch and
    // upper limit in loadCheckpoint.
    m.write4Bytes(4);
    const TrainerConfig& c = s.config;
    m.write8Bytes(c.seed);
    for (int v : {c.populationSize, c.numHidden, c.survivors, c.generations, c.dealSets,
                  c.handsPerRotation, c.hallOfFame, c.field})
        m.write4Bytes(v);
    writeDouble(m, c.quantile);
    writeDouble(m, c.penaltyWeight);
    m.write4Bytes(c.skewSample);
    writeDouble(m, c.spreadWeight);
    m.write4Bytes(s.generation);
    writeMembers(m, s.population);
    writeMembers(m, s.hallOfFame);
    m.write4Bytes(static_cast<int>(s.bestFitness.size()));
    for (double f : s.bestFitness) writeDouble(m, f);
    return m.returnBytes();
}

// Reads versions 1 to 4. Settings that an older version lacks keep the defaults of TrainerConfig,
// except field, which becomes MIXED for version 1. Failures return nullopt and fill error if it is
// given.
std::optional<TrainerState> Trainer::loadCheckpoint(std::span<const uint8_t> bytes,
                                                    std::string* error) {
    auto fail = [&](std::string why) -> std::optional<TrainerState> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    try {
        Message m(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        std::string magic;
        for (int i = 0; i < 4; ++i) magic += static_cast<char>(m.readByte());
        if (magic != "MBTC") return fail("not a training checkpoint");
        const int version = m.read4Bytes();
        if (version < 1 || version > 4)
            return fail("unknown checkpoint version " + std::to_string(version));
        TrainerState s;
        TrainerConfig& c = s.config;
        c.seed = m.read8Bytes();
        for (int* v : {&c.populationSize, &c.numHidden, &c.survivors, &c.generations, &c.dealSets,
                       &c.handsPerRotation, &c.hallOfFame})
            *v = m.read4Bytes();
        c.field = version >= 2 ? m.read4Bytes() : TrainerConfig::MIXED;
        if (c.field != TrainerConfig::MIXED && c.field != TrainerConfig::EQUITY &&
            c.field != TrainerConfig::FULL)
            return fail("unknown field " + std::to_string(c.field));
        if (version >= 3) {
            c.quantile = std::bit_cast<double>(m.read8Bytes());
            c.penaltyWeight = std::bit_cast<double>(m.read8Bytes());
            // The comparisons are written as negations so that NaN, which fails each comparison,
            // is rejected too.
            if (!(c.quantile >= 0 && c.quantile <= 1) || !(c.penaltyWeight >= 0))
                return fail("bad quantile or penalty weight");
        }
        if (version >= 4) {
            c.skewSample = m.read4Bytes();
            c.spreadWeight = std::bit_cast<double>(m.read8Bytes());
            if (c.skewSample < 0 || c.skewSample > Opponents::SKEW_LIMIT ||
                !(c.spreadWeight >= 0 && c.spreadWeight <= 1000))
                return fail("bad skew sample or spread weight");
        }
        s.generation = m.read4Bytes();
        std::string why;
        auto population = readMembers(m, &why);
        if (!population) return fail("population: " + why);
        auto hall = readMembers(m, &why);
        if (!hall) return fail("hall of fame: " + why);
        s.population = std::move(*population);
        s.hallOfFame = std::move(*hall);
        const int count = m.read4Bytes();
        // The count is bounded before the loop, so a damaged length cannot make the history grow
        // without limit.
        if (count < 0 || count > 1000000) return fail("bad fitness history");
        for (int i = 0; i < count; ++i)
            s.bestFitness.push_back(std::bit_cast<double>(m.read8Bytes()));
        // Later steps lean on these values: best() needs at least one member, and the stored size
        // must match the population that was read.
        if (static_cast<int>(s.population.size()) != c.populationSize || c.populationSize <= 0 ||
            s.generation < 0 || c.survivors <= 0 || c.dealSets <= 0 || c.handsPerRotation <= 0)
            return fail("settings and contents disagree");
        for (const NN& nn : s.population)
            if (nn.numInputs != Evolution::NUM_INPUTS || nn.numOutputs != Evolution::NUM_OUTPUTS ||
                nn.numHidden != c.numHidden)
                return fail("member of the wrong shape");
        return s;
    } catch (const MessageError& e) {
        // Turns running out of bytes, or the negative length thrown by readMembers, into an
        // ordinary failure, so callers need not handle MessageError.
        return fail(std::string("cut short: ") + e.what());
    }
}

} // namespace marrowby
