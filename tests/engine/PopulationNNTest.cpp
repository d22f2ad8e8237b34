#include "engine/PopulationNN.h"

#include "engine/CryptoUtil.h"
#include "foundation/Message.h"
#include "platform/core/Resources.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

using namespace marrowby;
using marrowby::test::LogCapture;

namespace {
void writeDouble(Message& m, double d) {
    m.write8Bytes(std::bit_cast<int64_t>(d));
}

// A member whose outputs ignore the inputs: all weights 0, output biases (b0, b1).
void writeConstantMember(Message& m, int ni, int nh, double b0, double b1, int reproduced) {
    m.write4Bytes(ni);
    m.write4Bytes(nh);
    m.write4Bytes(2);
    for (int i = 0; i < (ni + 1) * nh; ++i) writeDouble(m, 0.0);
    for (int j = 0; j < nh * 2; ++j) writeDouble(m, 0.0);
    writeDouble(m, b0);
    writeDouble(m, b1);
    for (int h = 0; h < nh; ++h) m.writeByte(h % 3);
    writeDouble(m, 0.01 * reproduced); // radiation
    m.write4Bytes(reproduced);
}

struct Member {
    double b0, b1;
    int reproduced;
};

std::vector<uint8_t> populationBytes(const std::vector<Member>& members, int ni = 10, int nh = 3) {
    Message m;
    m.write4Bytes(static_cast<int>(members.size()));
    m.write4Bytes(ni);
    m.write4Bytes(nh);
    m.write4Bytes(2);
    for (const Member& mem : members)
        writeConstantMember(m, ni, nh, mem.b0, mem.b1, mem.reproduced);
    return m.returnBytes();
}

const double kInputs[10] = {0.5, 0.1, 1, 0.2, 0.3, 0.4, 0.5, 1, 0.33, 0.5};
} // namespace

TEST(PopulationNN, OnlyReproducedMembersVote) {
    // The unreproduced member would pull the average far off if it voted.
    auto pop = PopulationNN::loadFromBytes(
        populationBytes({{0.2, -0.4, 1}, {50.0, 50.0, 0}, {0.6, 0.0, 3}}));
    ASSERT_TRUE(pop);
    const std::vector<double> out = pop->calculateGroupOutput(kInputs);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(out[0], 0.4);
    EXPECT_DOUBLE_EQ(out[1], -0.2);

    PopulationNN::Scratch scratch;
    double shared[2];
    std::as_const(*pop).calculateGroupOutput(kInputs, scratch, shared);
    EXPECT_DOUBLE_EQ(shared[0], 0.4);
    EXPECT_DOUBLE_EQ(shared[1], -0.2);
}

TEST(PopulationNN, WithNoReproducedMemberEveryMemberVotes) {
    auto pop = PopulationNN::loadFromBytes(
        populationBytes({{0.2, -0.4, 0}, {0.6, 0.0, 0}, {1.0, 0.1, -2}}));
    ASSERT_TRUE(pop);
    const std::vector<double> out = pop->calculateGroupOutput(kInputs);
    EXPECT_DOUBLE_EQ(out[0], 0.6);
    EXPECT_DOUBLE_EQ(out[1], -0.1);
    PopulationNN::Scratch scratch;
    double shared[2];
    std::as_const(*pop).calculateGroupOutput(kInputs, scratch, shared);
    EXPECT_DOUBLE_EQ(shared[0], 0.6);
    EXPECT_DOUBLE_EQ(shared[1], -0.1);
}

TEST(PopulationNN, LoadingReadsTheHeaderThenEveryRecordAndDrawsKindsFirst) {
    const std::vector<uint8_t> bytes = populationBytes({{0.2, -0.4, 1}, {0.6, 0.0, 2}}, 10, 4);
    // Header: four big-endian 32-bit fields with no leading length.
    const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 16);
    EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 4, 0, 0, 0, 2}));

    // Constructing the members draws numHidden kinds each from the given stream before the
    // records overwrite them.
    CryptoUtil random, twin;
    random.setSeed(99);
    twin.setSeed(99);
    auto pop = PopulationNN::loadFromBytes(bytes, random);
    ASSERT_TRUE(pop);
    for (int i = 0; i < 2 * 4; ++i) twin.random0();
    EXPECT_EQ(random.nextRandom, twin.nextRandom);

    EXPECT_EQ(pop->members.size(), 2u);
    EXPECT_EQ(pop->numInputs, 10);
    EXPECT_EQ(pop->numHidden, 4);
    EXPECT_EQ(pop->numOutputs, 2);
    EXPECT_EQ(pop->members[1].timesReproduced, 2);
    EXPECT_EQ(pop->members[1].radiation, 0.02);
    EXPECT_EQ(pop->members[0].rectifierTypes, (std::vector<int>{0, 1, 2, 0}));

    // And the population writes itself back to the same bytes.
    EXPECT_EQ(pop->toBytes(), bytes);
}

TEST(PopulationNN, BrokenFilesAreClearLoadFailures) {
    const std::vector<uint8_t> good = populationBytes({{0.2, -0.4, 1}, {0.6, 0.0, 2}});
    auto cut = [&](size_t n) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n));
    };

    Message disagreeing; // the second member claims another hidden size
    disagreeing.write4Bytes(2);
    disagreeing.write4Bytes(10);
    disagreeing.write4Bytes(3);
    disagreeing.write4Bytes(2);
    writeConstantMember(disagreeing, 10, 3, 0, 0, 1);
    writeConstantMember(disagreeing, 10, 2, 0, 0, 1);
    // Pad to the length the header promises, so only the member's own sizes disagree.
    std::vector<uint8_t> disagreeingBytes = disagreeing.returnBytes();
    disagreeingBytes.resize(good.size(), 0);

    std::vector<uint8_t> tooLong = good;
    tooLong.push_back(0);
    std::vector<uint8_t> noMembers = populationBytes({});
    std::vector<uint8_t> hugeCount = good;
    hugeCount[0] = 0x7f; // 2 billion members in a file of a few hundred bytes

    // 2^30 members of 64882-16496-65295: each record is exactly 2^34 bytes, so the file's
    // length in 64 bits wraps round to the 16 bytes of the header alone.
    Message wrapping;
    for (int field : {1 << 30, 64882, 16496, 65295}) wrapping.write4Bytes(field);

    std::vector<uint8_t> nanWeight = good;
    // The first weight of the first member: after the 16-byte header and 12 size bytes.
    const uint64_t nan = std::bit_cast<uint64_t>(std::nan(""));
    for (int i = 0; i < 8; ++i)
        nanWeight[28 + static_cast<size_t>(i)] = static_cast<uint8_t>(nan >> (56 - 8 * i));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "cannot be decoded"},
        {"header cut", cut(10), "cannot be decoded"},
        {"cut inside a record", cut(good.size() - 30), "the header promises"},
        {"last byte missing", cut(good.size() - 1), "the header promises"},
        {"trailing byte", tooLong, "the header promises"},
        {"sizes disagree", disagreeingBytes, "member 1 has sizes 10-2-2"},
        {"no members", noMembers, "impossible header"},
        {"huge member count", hugeCount, "the header promises"},
        {"length that wraps round", wrapping.returnBytes(), "over 2^64 bytes"},
        {"NaN weight", nanWeight, "not a finite number"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        auto pop = PopulationNN::loadFromBytes(c.bytes, &error);
        EXPECT_FALSE(pop) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(log.startsWith("POPULATION NOT LOADED: ")) << c.what;
    }
}

TEST(PopulationNN, AMissingResourceIsALoadFailure) {
    MemoryResources resources;
    LogCapture log;
    std::string error;
    EXPECT_FALSE(PopulationNN::loadResource(resources, PopulationNN::RESOURCE, &error));
    EXPECT_NE(error.find("population_10_best"), std::string::npos);
    EXPECT_TRUE(log.startsWith("POPULATION NOT LOADED: "));

    resources.Add(PopulationNN::RESOURCE, populationBytes({{0.2, -0.4, 1}}));
    auto pop = PopulationNN::loadResource(resources);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->members.size(), 1u);
}
