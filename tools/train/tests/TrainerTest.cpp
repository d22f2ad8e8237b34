// The trainer and the strength report: arguments, determinism, resuming, duplicate deals, the
// statistics of a known table and mutation that keeps the stored format.
#include "train/Trainer.h"
#include "engine/BotPlayers.h"
#include "engine/HandRanking.h"
#include "engine/HandRunner.h"
#include "engine/Opponents.h"
#include "engine/PopulationNN.h"
#include "engine/Statistics.h"
#include "foundation/Message.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Statics.h"
#include "platform/support/Scratch.h"
#include "train/Baselines.h"
#include "train/Evolution.h"
#include "train/SelfPlay.h"
#include "train/Strength.h"
#include "train/TrainCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace marrowby;

namespace {

class Training : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::resetAll();
        Statistics::Init(FolderResources(MARROWBY_ASSETS_DIR));
        HandRanking::init();
    }
    void TearDown() override { Statics::resetAll(); }

    static TrainerConfig tiny(int threads = 1) {
        TrainerConfig c;
        c.seed = 11;
        c.populationSize = 4;
        c.numHidden = 3;
        c.survivors = 2;
        c.dealSets = 2;
        c.handsPerRotation = 2;
        c.hallOfFame = 2;
        c.threads = threads;
        return c;
    }
};

struct CliRun {
    int status = 0;
    std::string out, err;
};

CliRun runCommand(int (*command)(CliArgs, CliIo&), std::vector<std::string_view> args) {
    CliRun r;
    CliIo io{[&](std::string_view t) { r.out += t; }, [&](std::string_view t) { r.err += t; }};
    r.status = command(args, io);
    return r;
}

} // namespace

TEST(TrainCommands, BadArgumentsGiveOneLineAndStatusTwo) {
    struct Case {
        int (*command)(CliArgs, CliIo&);
        std::vector<std::string_view> args;
    } cases[] = {
        {&trainCommand, {"--generations", "0"}},
        {&trainCommand, {"--seed"}},
        {&trainCommand, {"--hidden", "twelve"}},
        {&trainCommand, {"--bogus"}},
        {&trainCommand, {"--population", "4", "--survivors", "4"}},
        {&trainCommand, {"--deals", "3", "--deals", "4"}},
        {&trainCommand, {"--field", "tight"}},
        {&trainCommand, {"--quantile", "1.5"}},
        {&trainCommand, {"--penalty", "-1"}},
        {&trainCommand, {"--quantile", "0.1x"}},
        {&trainCommand, {"--skews", "126"}},
        {&trainCommand, {"--spread", "-1"}},
        {&trainCommand, {"--init", MARROWBY_ASSETS_DIR "/population_10_best,/nonexistent/pop"}},
        {&trainCommand, {"--resume", "--checkpoint", "/nonexistent/dir/train.checkpoint"}},
        {&strengthCommand, {"--hands", "0"}},
        {&strengthCommand, {"--hands", "12x"}},
        {&strengthCommand, {"--seed", "1", "--seed", "2"}},
        {&strengthCommand, {"--population", "/nonexistent/population_10_best"}},
        {&strengthCommand, {"extra"}},
        {&trainCommand, {"--generations=0"}},
        {&trainCommand, {"--field=tight"}},
        {&trainCommand, {"--resume=yes"}},
        {&strengthCommand, {"--threads=-1"}},
        {&graftCommand, {}},
        {&graftCommand, {"--out", "/tmp/unused", "--chance", "1.5"}},
        {&graftCommand, {"--out", "/tmp/unused", "--slope", "-3"}},
        {&graftCommand, {"--out", "/tmp/unused", "--continue-scale", "0"}},
        {&graftCommand, {"--out", "/tmp/unused", "--continue-scale", "1.2"}},
        {&graftCommand, {"--out", "/tmp/unused", "--population", "/nonexistent/pop"}},
    };
    for (const auto& c : cases) {
        const CliRun r = runCommand(c.command, c.args);
        SCOPED_TRACE(c.args.empty() ? "" : std::string(c.args[0]));
        EXPECT_EQ(r.status, CLI_BAD_ARGUMENTS);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_TRUE(r.err.starts_with("marrowby-cli ")) << r.err;
    }
}

TEST(TrainCommands, ACraftedPopulationFileIsRefusedInOneLine) {
    // A header whose member count times record length wraps round to the file's own length
    // in 64 bits: read as it stands it would ask for a billion networks.
    Message crafted;
    for (int field : {1 << 30, 64882, 16496, 65295}) crafted.write4Bytes(field);
    marrowby::test::TempFolder dir;
    const std::vector<uint8_t> bytes = crafted.returnBytes();
    dir.write("crafted", std::string(bytes.begin(), bytes.end()));

    const std::string path = (dir / "crafted").string();
    const CliRun r = runCommand(&strengthCommand, {"--population", path, "--hands", "1"});
    EXPECT_EQ(r.status, CLI_BAD_ARGUMENTS);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("the header promises 1073741824 members"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST(TrainCommands, ARefusedPopulationFileIsOneErrorLineWithNoLogLineBeforeIt) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("marrowby-bad-population-" + std::to_string(::getpid()));
    {
        std::ofstream out(file, std::ios::binary);
        out << "not a population";
    }
    // What a terminal would show: the log's lines and the command's errors on one stream.
    CliRun r;
    Log::setSink([&](std::string_view line) { r.err += std::string(line) + "\n"; });
    CliIo io{[&](std::string_view t) { r.out += t; }, [&](std::string_view t) { r.err += t; }};
    const std::vector<CliSubcommand> commands{strengthSubcommand()};
    const std::string name = file.string();
    const std::vector<std::string_view> args{"strength", "--population", name};
    r.status = runCli(commands, args, io);
    // The log is the program's again once the command is done.
    Log::line("AFTER");
    Log::resetSink();
    std::filesystem::remove(file);

    EXPECT_EQ(r.status, CLI_BAD_ARGUMENTS);
    EXPECT_TRUE(r.err.starts_with("marrowby-cli strength: population not loaded: ")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_TRUE(r.err.ends_with(")\nAFTER\n")) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Training, SameSeedSameRunWhateverTheThreads) {
    TrainerState one = Trainer::start(tiny(1));
    TrainerState two = Trainer::start(tiny(2));
    TrainerState many = Trainer::start(tiny(4));
    for (int g = 0; g < 2; ++g) {
        Trainer::step(one);
        Trainer::step(two);
        Trainer::step(many);
    }
    EXPECT_EQ(Trainer::saveCheckpoint(one), Trainer::saveCheckpoint(two));
    EXPECT_EQ(Trainer::saveCheckpoint(one), Trainer::saveCheckpoint(many));

    // The full field over every type of opponent, scored per type, is as repeatable. Its four
    // personality tables seat the member twelve times, once with every skew of a sample of 12.
    TrainerConfig wide = tiny(1);
    wide.dealSets = static_cast<int>(FIELD.size());
    wide.skewSample = 12;
    TrainerState a = Trainer::start(wide);
    wide.threads = 2;
    TrainerState b = Trainer::start(wide);
    std::vector<PopulationNN> singles;
    for (const NN& nn : a.population) {
        CryptoUtil unused;
        singles.emplace_back(0, nn.numInputs, nn.numHidden, nn.numOutputs, unused);
        singles.back().members = {nn};
    }
    const std::vector<const PopulationNN*> members{&singles[0], &singles[1]};
    const auto sa = Trainer::evaluateFull(a, members, 5);
    const auto sb = Trainer::evaluateFull(b, members, 5);
    ASSERT_EQ(sa.size(), 2u);
    for (size_t m = 0; m < sa.size(); ++m) {
        EXPECT_EQ(sa[m].bbPer100, sb[m].bbPer100);
        EXPECT_EQ(sa[m].score, sb[m].score);
        EXPECT_EQ(sa[m].bbPer100.size(), FIELD.size());
        EXPECT_EQ(sa[m].skewNumbers, skewSampleOf(wide, 5));
        ASSERT_EQ(sa[m].skews.size(), 12u);
        for (const GroupTally& g : sa[m].skews) EXPECT_GT(g.hands, 0);
    }

    TrainerConfig other = tiny(1);
    other.seed = 12;
    TrainerState different = Trainer::start(other);
    Trainer::step(different);
    Trainer::step(different);
    EXPECT_NE(Trainer::best(one).toBytes(), Trainer::best(different).toBytes());
}

TEST_F(Training, ResumingFromACheckpointEqualsAnUninterruptedRun) {
    TrainerState straight = Trainer::start(tiny());
    for (int g = 0; g < 3; ++g) Trainer::step(straight);

    TrainerState first = Trainer::start(tiny());
    Trainer::step(first);
    std::string error;
    auto resumed = Trainer::loadCheckpoint(Trainer::saveCheckpoint(first), &error);
    ASSERT_TRUE(resumed) << error;
    EXPECT_EQ(resumed->generation, 1);
    resumed->config.threads = 3;
    Trainer::step(*resumed);
    Trainer::step(*resumed);
    resumed->config.threads = straight.config.threads;
    EXPECT_EQ(Trainer::saveCheckpoint(*resumed), Trainer::saveCheckpoint(straight));
    EXPECT_EQ(resumed->bestFitness, straight.bestFitness);
}

TEST_F(Training, TheObjectivesSettingsComeBackFromACheckpoint) {
    TrainerConfig c = tiny();
    c.skewSample = 7;
    c.spreadWeight = 1.25;
    c.penaltyWeight = 2.5;
    c.quantile = 0.1;
    const TrainerState s = Trainer::start(c);
    std::string error;
    const auto loaded = Trainer::loadCheckpoint(Trainer::saveCheckpoint(s), &error);
    ASSERT_TRUE(loaded) << error;
    TrainerConfig back = loaded->config;
    back.threads = c.threads; // the machine's, not the run's
    EXPECT_EQ(back, s.config);

    // Out of range, the sample is refused rather than read as some other run's.
    c.skewSample = 126;
    EXPECT_FALSE(Trainer::loadCheckpoint(Trainer::saveCheckpoint(Trainer::start(c)), &error));
    EXPECT_EQ(error, "bad skew sample or spread weight");
}

TEST_F(Training, CheckpointsThatAreNotWholeAreRefused) {
    TrainerState s = Trainer::start(tiny());
    Trainer::step(s);
    const std::vector<uint8_t> bytes = Trainer::saveCheckpoint(s);
    std::string error;
    for (size_t cut : {size_t{0}, size_t{3}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(Trainer::loadCheckpoint(part, &error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> wrongMagic = bytes;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(Trainer::loadCheckpoint(wrongMagic, &error));
}

TEST_F(Training, DuplicateDealsReplayTheSameCardsSeatForSeat) {
    CallingStation hero;
    std::array<CallingStation, 5> others;
    std::array<TablePlayer, Game::MAX_PLAYERS> players{};
    players[0] = {&hero, nullptr, 1};
    for (int k = 1; k < Game::MAX_PLAYERS; ++k) players[k] = {&others[k - 1], nullptr, k % 2};

    // Per rotation and hand: every seat's hole cards, the board and the dealer.
    std::map<std::pair<int, int>, std::vector<int>> seen;
    DealSetConfig config;
    config.hands = 4;
    DuplicateTable table(config);
    table.setObserver([&](int rotation, int hand, const Game& g) {
        std::vector<int> cards;
        for (const auto& hole : g.holeCards) cards.insert(cards.end(), hole.begin(), hole.end());
        cards.insert(cards.end(), g.publicCards.begin(), g.publicCards.end());
        cards.push_back(g.dealerIndex);
        seen[{rotation, hand}] = cards;
    });
    table.play(77, players);
    ASSERT_EQ(seen.size(), size_t{DealSetConfig::ROTATIONS * 4});
    for (int hand = 0; hand < 4; ++hand) {
        const std::vector<int>& first = seen[{0, hand}];
        EXPECT_EQ(std::count(first.begin(), first.begin() + 12, 0), 0);
        for (int r = 1; r < DealSetConfig::ROTATIONS; ++r)
            EXPECT_EQ((seen[{r, hand}]), (seen[{0, hand}])) << "rotation " << r << " hand " << hand;
    }
    EXPECT_NE((seen[{0, 0}]), (seen[{0, 1}]));

    // Over the rotations every slot takes every opponent seat once.
    for (int k = 1; k < Game::MAX_PLAYERS; ++k) {
        std::vector<int> seats;
        for (int r = 0; r < DealSetConfig::ROTATIONS; ++r)
            seats.push_back(DuplicateTable::seatOf(k, r));
        std::sort(seats.begin(), seats.end());
        EXPECT_EQ(seats, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

TEST_F(Training, CallingStationAgainstManiacsKeepsItsStatisticsStraight) {
    // The hero only checks and calls; the maniacs bet or raise the pot at every turn they can.
    CallingStation hero;
    std::array<ManiacPlayer, 5> maniacs;
    std::array<TablePlayer, Game::MAX_PLAYERS> players{};
    players[0] = {&hero, nullptr, 1};
    for (int k = 1; k < Game::MAX_PLAYERS; ++k) players[k] = {&maniacs[k - 1], nullptr, 0};
    DealSetConfig config;
    config.hands = 3;
    DuplicateTable table(config);
    const DuplicateTable::Tallies t = table.play(5, players);
    const GroupTally& maniac = t[0];
    const GroupTally& station = t[1];

    EXPECT_EQ(maniac.chips + station.chips, 0);    // nothing leaves the table
    EXPECT_EQ(station.hands, table.handsPlayed()); // the hero sits every hand
    EXPECT_GT(station.calls, 0);
    EXPECT_EQ(station.betsRaises, 0);
    EXPECT_EQ(station.pfr(), 0.0);
    EXPECT_EQ(station.aggression(), 0.0);
    // Someone raises before the hero's big or small blind, so it always pays to see a flop.
    EXPECT_EQ(station.vpip(), 100.0);
    // Its calls are the all-in ones, once the raises have taken every stack.
    EXPECT_GT(maniac.betsRaises, 0);
    EXPECT_GT(maniac.pfrHands, 0);
    EXPECT_LE(maniac.pfrHands, maniac.vpipHands);
    EXPECT_LE(maniac.vpipHands, maniac.hands);
}

TEST(Strength, RatioEstimateOfHandMadeSamples) {
    struct Case {
        std::vector<std::pair<int64_t, int64_t>> samples;
        double value, halfWidth;
    } cases[] = {
        {{{10, 2}, {20, 2}, {30, 2}}, 10.0, 1.96 * std::sqrt(200.0 * 3 / 2 / 36)},
        {{{-40, 4}, {-40, 4}}, -10.0, 0.0},
        {{{5, 1}}, 5.0, 0.0},
        {{}, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const RatioEstimate e = ratioEstimate(c.samples);
        EXPECT_DOUBLE_EQ(e.value, c.value);
        EXPECT_NEAR(e.halfWidth, c.halfWidth, 1e-12);
    }
}

TEST(Strength, LineFormat) {
    StrengthLine line;
    line.baseline = Baseline::Equity;
    line.bbPer100 = 7.256;
    line.halfWidth = 1.5;
    line.committee.hands = 200;
    line.committee.vpipHands = 50;
    line.committee.pfrHands = 30;
    line.committee.betsRaises = 3;
    line.committee.calls = 2;
    line.hands = 1000;
    EXPECT_EQ(
        formatStrengthLine(line),
        "equity: 7.26 bb/100 \xC2\xB1 1.50\n  VPIP 25.0%  PFR 15.0%  AF 1.50  (1000 hands)\n");
}

TEST(ManiacPlayer, RaisesThePotAfterItsCall) {
    HeadlessView view;
    Game game(view);
    Game::smallBlind = Game::smallBlind0 = 10;
    Game::bigBlind = Game::bigBlind0 = 20;
    game.stacks.fill(1000);
    game.currentPot = 30;
    game.callLevel = 20;
    ManiacPlayer maniac;
    EXPECT_EQ(maniac.act(game, 3), BotAction::raiseBy(50));
    game.stacks[3] = 20; // nothing beyond the call: it calls all-in
    EXPECT_EQ(maniac.act(game, 3), BotAction::checkCall());
}

TEST(Evolution, ChildrenKeepTheStoredFormat) {
    CryptoUtil random;
    random.setSeed(3);
    std::vector<NN> population;
    for (int i = 0; i < 6; ++i) population.push_back(Evolution::randomMember(5, random));
    population[2].timesReproduced = 4;
    const std::vector<int> ranking = {2, 0, 1, 3, 4, 5};
    const std::vector<NN> next = Evolution::nextGeneration(population, ranking, 2, 99);

    ASSERT_EQ(next.size(), population.size());
    EXPECT_EQ(next[0].weightsIH, population[2].weightsIH);
    EXPECT_EQ(next[0].timesReproduced, 5);
    EXPECT_EQ(next[1].timesReproduced, 1);
    for (size_t i = 2; i < next.size(); ++i) {
        EXPECT_EQ(next[i].timesReproduced, 0);
        EXPECT_GE(next[i].radiation, Evolution::MIN_RADIATION);
        EXPECT_LE(next[i].radiation, Evolution::MAX_RADIATION);
        EXPECT_NE(next[i].weightsIH, next[0].weightsIH);
        for (int kind : next[i].rectifierTypes) EXPECT_TRUE(kind >= 0 && kind <= 2);
    }

    CryptoUtil unused;
    PopulationNN pop(0, 10, 5, 2, unused);
    pop.members = next;
    std::string error;
    const auto loaded = PopulationNN::loadFromBytes(pop.toBytes(), unused, &error);
    ASSERT_TRUE(loaded) << error;
    ASSERT_EQ(loaded->members.size(), next.size());
    for (size_t i = 0; i < next.size(); ++i) {
        EXPECT_EQ(loaded->members[i].weightsIH, next[i].weightsIH);
        EXPECT_EQ(loaded->members[i].weightsHO, next[i].weightsHO);
        EXPECT_EQ(loaded->members[i].rectifierTypes, next[i].rectifierTypes);
        EXPECT_EQ(loaded->members[i].radiation, next[i].radiation);
        EXPECT_EQ(loaded->members[i].timesReproduced, next[i].timesReproduced);
    }
}

TEST(Objective, FarmingAWeakTypeCannotMakeUpForLosingToAnother) {
    // Types: two weak bots (scale 100), two regulars (25) and a shover (50).
    const std::vector<double> scales{100, 100, 25, 25, 50};
    const std::vector<double> farmer{900, 900, 5, 5, -40}; // crushes the weak, loses to the shover
    const std::vector<double> allRounder{60, 60, 2, 2, 5}; // beats every type, modestly
    const std::vector<double> loserOfAll{-10, -10, -10, -10, -10};
    // The worst, or a quantile low enough to fall between the worst and the next.
    for (double quantile : {0.0, 0.1}) {
        const double f = robustScore(farmer, scales, quantile, 0);
        const double a = robustScore(allRounder, scales, quantile, 0);
        EXPECT_LT(f, a) << quantile;
        EXPECT_GT(a, robustScore(loserOfAll, scales, quantile, 0)) << quantile;
        // A penalty for an unlikely personality can sink the all-rounder below the farmer.
        EXPECT_LT(robustScore(allRounder, scales, quantile, 1.0), f) << quantile;
    }
    // Summed chips would have ranked them the other way round.
    double farmed = 0, rounded = 0;
    for (size_t t = 0; t < scales.size(); ++t) {
        farmed += farmer[t];
        rounded += allRounder[t];
    }
    EXPECT_GT(farmed, rounded);

    // The quantile runs between the lowest and the highest normalised score; a penalty is
    // taken off whatever it picks.
    struct Case {
        std::vector<double> bb;
        double quantile, penalty, expected;
    } cases[] = {
        {{100, -25}, 0.0, 0.0, -0.5}, {{100, -25}, 1.0, 0.0, 1.0}, {{100, -25}, 0.5, 0.0, 0.25},
        {{100, -25}, 0.0, 0.3, -0.8}, {{}, 0.0, 0.2, -0.2},
    };
    const std::vector<double> twoScales{100, 50};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(robustScore(c.bb, twoScales, c.quantile, c.penalty), c.expected);
}

TEST(Objective, StatisticsOutsideTheHumanRangesCostInUnitsOfTheirWidth) {
    auto stats = [](int hands, int vpip, int pfr, int bets, int calls) {
        GroupTally t;
        t.hands = hands;
        t.vpipHands = vpip;
        t.pfrHands = pfr;
        t.betsRaises = bets;
        t.calls = calls;
        return t;
    };
    struct Case {
        GroupTally t;
        double expected;
    } cases[] = {
        {stats(100, 25, 15, 20, 10), 0.0},                        // a regular: inside everything
        {stats(100, 60, 15, 20, 10), 15.0 / 30},                  // too loose
        {stats(100, 25, 2, 20, 10), 6.0 / 22},                    // too passive before the flop
        {stats(100, 25, 15, 5, 10), 0.5 / 3},                     // AF 0.5
        {stats(100, 25, 15, 9, 0), (8.0 - 4) / 3},                // raises, never calls
        {stats(100, 0, 0, 0, 0), 15.0 / 30 + 8.0 / 22 + 1.0 / 3}, // folds everything
        {stats(0, 0, 0, 0, 0), 0.0},                              // nothing measured
    };
    for (const auto& c : cases) EXPECT_NEAR(rangeViolation(c.t), c.expected, 1e-12);
}

TEST(Objective, TheTightShoversAreMetTwiceACycle) {
    std::map<std::string_view, int> met;
    for (int t : FIELD_CYCLE) ++met[FIELD[static_cast<size_t>(t)].name];
    ASSERT_EQ(met.size(), FIELD.size());
    for (const FieldType& type : FIELD)
        EXPECT_EQ(met[type.name], type.name == "shove-10" || type.name == "shove-20" ? 2 : 1)
            << type.name;
    // One pass of the field comes first, so as many deal sets as types still meet them all.
    for (size_t d = 0; d < FIELD.size(); ++d) EXPECT_EQ(FIELD_CYCLE[d], static_cast<int>(d));
}

TEST(Objective, EveryGenerationMeasuresASpreadOfSkewsOfItsOwn) {
    TrainerConfig c;
    c.skewSample = 25;
    std::set<std::vector<int>> seen;
    for (int g = 0; g < 6; ++g) {
        const int64_t seed = Trainer::generationSeed(c, g);
        const std::vector<int> sample = skewSampleOf(c, seed);
        EXPECT_EQ(sample, skewSampleOf(c, seed));
        ASSERT_EQ(sample.size(), 25u);
        // One for every pair of looseness and aggression steps.
        for (int i = 0; i < 25; ++i) EXPECT_EQ(sample[static_cast<size_t>(i)] / 5, i) << g;
        seen.insert(sample);
    }
    EXPECT_GT(seen.size(), 4u);

    c.skewSample = Opponents::SKEW_LIMIT;
    std::vector<int> all(Opponents::SKEW_LIMIT);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(skewSampleOf(c, 3), all);
    c.skewSample = 0;
    EXPECT_EQ(skewSampleOf(c, 3),
              std::vector<int>(std::begin(PERSONALITY_SKEWS), std::end(PERSONALITY_SKEWS)));
    c.skewSample = 4; // uneven stretches of 31 or 32 still cover the range
    const std::vector<int> four = skewSampleOf(c, 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(four[static_cast<size_t>(i)], i * 125 / 4);
        EXPECT_LT(four[static_cast<size_t>(i)], (i + 1) * 125 / 4);
    }
}

TEST(Objective, SkewsThatAllPlayAlikeCostTheirDistanceFromATightAndALooseEnd) {
    // Ten skews whose VPIP runs evenly from `tight` to `loose` (AF 2, PFR 12: inside).
    auto committee = [](double tight, double loose) {
        std::vector<GroupTally> skews(10);
        for (size_t i = 0; i < skews.size(); ++i) {
            GroupTally& t = skews[i];
            t.hands = 1000;
            t.vpipHands = std::lround(10 * (tight + (loose - tight) * i / 9.0));
            t.pfrHands = 120;
            t.betsRaises = 200;
            t.calls = 100;
        }
        return skews;
    };
    struct Case {
        const char* what;
        double tight, loose, expected;
    } cases[] = {
        {"a spread table", 16, 42, 0.0},
        // The fifths' means: (16 + 17.8) / 2 and (30.2 + 32) / 2 (rounded to the hand).
        {"a narrow one", 16, 32, (35 - 31.1) / 30},
        {"all alike", 18, 18, (35 - 18.0) / 30},
        {"too tight at its tight end", 8, 40, (15 - (8 + 11.6) / 2) / 30},
        {"too loose at both", 30, 60, ((30 + 33.3) / 2 - 20) / 30 + ((56.7 + 60) / 2 - 45) / 30},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(spreadShortfall(committee(c.tight, c.loose)), c.expected, 1e-9) << c.what;
        // Every skew inside the ranges: only the spread costs.
        EXPECT_NEAR(personalityPenalty(committee(c.tight, c.loose), 0, 2), 2 * c.expected, 1e-9)
            << c.what;
    }
    // Skews with no hands show nothing; one measured skew shows no spread.
    std::vector<GroupTally> sparse = committee(18, 18);
    for (size_t i = 1; i < sparse.size(); ++i) sparse[i] = {};
    EXPECT_EQ(spreadShortfall(sparse), 0.0);
    EXPECT_EQ(personalityPenalty(sparse, 3, 3), 0.0);
}

TEST(Objective, ThePersonalityCostIsTheMeanOverSkewsAndAimsInsideTheRanges) {
    auto skew = [](int vpip, int bets, int calls) {
        GroupTally t;
        t.hands = 100;
        t.vpipHands = vpip;
        t.pfrHands = 12;
        t.betsRaises = bets;
        t.calls = calls;
        return t;
    };
    // AF 3.8 passes the report's ranges but not the trainer's aim of 3.5 or less.
    const GroupTally nearTheTop = skew(25, 38, 10);
    EXPECT_EQ(rangeViolation(nearTheTop), 0.0);
    const double over = (3.8 - 3.5) / (3.5 - 1.1);
    EXPECT_NEAR(rangeViolation(nearTheTop, TRAINING_RANGES), over, 1e-12);
    // Five skews' cost, whatever the sample's size: weight x 5 x the mean.
    const std::vector<GroupTally> one{nearTheTop, skew(25, 30, 10)};
    EXPECT_NEAR(personalityPenalty(one, 3, 0), 3 * 5 * over / 2, 1e-12);
    std::vector<GroupTally> many(40, skew(25, 30, 10));
    many[0] = many[1] = nearTheTop;
    EXPECT_NEAR(personalityPenalty(many, 3, 0), 3 * 5 * over * 2 / 40, 1e-12);
    // A committee as tight and aggressive at every skew as the rejected run's costs far more
    // than one inside at every skew but narrow.
    const std::vector<GroupTally> collapsed(25, skew(13, 45, 10));
    const std::vector<GroupTally> narrow(25, skew(25, 25, 10));
    EXPECT_GT(personalityPenalty(collapsed, 3, 3), personalityPenalty(narrow, 3, 3) + 1.0);
}

TEST_F(Training, EachSkewPlaysItsOwnPersonalityAndTheCatalogueIsCounted) {
    // A committee that always wants out by a little (s0 = -0.12) and never bets (s1 = -1): a
    // skew's first adjustment of 0.15 or more turns it into a caller, its boost now and then.
    CryptoUtil unused;
    unused.setSeed(1);
    PopulationNN folder(1, 10, 1, 2, unused);
    NN& nn = folder.members[0];
    nn.wHO(1, 0) = -0.12;
    nn.wHO(1, 1) = -1.0;
    nn.timesReproduced = 1;
    StrengthConfig c;
    c.hands = 20;
    c.handsPerRotation = 4;
    c.threads = 2;
    const std::vector<PersonalityLine> lines =
        measurePersonalities(folder, c, Baseline::TightAggressive);
    ASSERT_EQ(lines.size(), size_t{Opponents::SKEW_LIMIT});
    auto at = [&](int skew) { return lines[static_cast<size_t>(skew)].stats; };
    EXPECT_EQ(at(0).vpip(), 0.0);              // folds whatever is bet
    EXPECT_EQ(at(2 * 25 + 4 * 5).vpip(), 0.0); // 0.10 is not enough
    EXPECT_GT(at(3 * 25).vpip(), 50.0);        // 0.15 calls every bet
    EXPECT_GT(at(4).vpip(), 0.0);              // the 16% boost now and then
    EXPECT_LT(at(4).vpip(), at(3 * 25).vpip());
    for (const PersonalityLine& line : lines) {
        EXPECT_EQ(line.stats.pfr(), 0.0) << line.skew; // s1 stays negative with any skew
        EXPECT_GT(line.stats.hands, 0);
    }
    int identities = 0;
    for (const PersonalityLine& line : lines) identities += line.identities;
    EXPECT_EQ(identities, IdentityCatalogue{}.size);
    EXPECT_NE(formatPersonalityLine(lines[0]).find("outside: VPIP, PFR"), std::string::npos);
}
