/*
 * Checks the arithmetic, random construction and binary record of a small feed-forward network.
 * Inputs pass through weighted sums and a per-unit activation into the hidden layer, then through
 * plain linear sums to the outputs, with the bias held as the last weight row of each layer.
 * Records are assembled field by field through Message, so the byte layout is checked apart from
 * the network's own writer. A failed load must throw and leave the network unchanged.
 */
#include "engine/NN.h"

#include "engine/CryptoUtil.h"
#include "foundation/Message.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

using namespace marrowby;

namespace {
// Copies the bit pattern into a 64-bit integer without rounding, so loaded values can be compared
// exactly and a NaN can be put in a record.
void writeDouble(Message& m, double d) {
    m.write8Bytes(std::bit_cast<int64_t>(d));
}

// A 2-input, 3-hidden, 2-output network with hand-picked weights.
NN smallNetwork() {
    NN nn(2, 3, 2);
    // Hidden sums for inputs (1, 2): unit 0 = 1*1 + 2*1 - 1 = 2, unit 1 = 1*(-1) + 2*(-1) + 0.5
    // = -2.5, unit 2 = 1*0.5 + 2*(-2) + 1 = -2.5.
    const double ih[] = {1, -1, 0.5, 1, -1, -2, -1, 0.5, 1};
    // The flat array goes row by row: weights 0 to 2 belong to input 0, 3 to 5 to input 1, and 6
    // to 8 are the biases.
    for (int i = 0; i < 9; ++i) nn.weightsIH[static_cast<size_t>(i)] = ih[i];
    // For inputs (1, 2) each kind keeps its sum: 2 is positive, the first -2.5 is negative, and
    // the last unit is linear.
    nn.rectifierTypes = {NN::RECTIFIED, NN::NEGATIVE_RECTIFIED, NN::LINEAR};
    const double ho[] = {1, 2, 1, 0, -1, 1, 0.25, -0.5};
    // Here too the rows are the sources: (1, 2) leaves hidden unit 0, (1, 0) unit 1, (-1, 1) unit
    // 2, and (0.25, -0.5) is the bias row.
    for (int i = 0; i < 8; ++i) nn.weightsHO[static_cast<size_t>(i)] = ho[i];
    return nn;
}
} // namespace

TEST(NN, EachActivationKindShapesTheHiddenSum) {
    struct Case {
        int kind;
        double sum;
        double expected;
    } cases[] = {
        {NN::LINEAR, 1.5, 1.5},
        {NN::LINEAR, -1.5, -1.5},
        {NN::RECTIFIED, 1.5, 1.5},
        {NN::RECTIFIED, -1.5, 0.0},
        {NN::NEGATIVE_RECTIFIED, 1.5, 0.0},
        {NN::NEGATIVE_RECTIFIED, -1.5, -1.5},
        {7, -1.5, -1.5}, // an unknown kind passes the value through
    };
    // For a wanted sum of 1.5 the bias is -0.5, so input 1 gives 1 * 2 - 0.5 = 1.5 before the
    // activation.
    for (const Case& c : cases) {
        NN nn(1, 1, 1);
        nn.rectifierTypes[0] = c.kind;
        nn.wIH(0, 0) = 2.0;         // weight of the one input
        nn.wIH(1, 0) = c.sum - 2.0; // bias, so that input 1 gives the wanted sum
        const double input = 1.0;
        EXPECT_DOUBLE_EQ(nn.calculateHidden(0, &input), c.expected)
            << "kind " << c.kind << " sum " << c.sum;
    }
}

TEST(NN, OutputsAreLinearSumsOfTheHiddenUnitsPlusBias) {
    NN nn = smallNetwork();
    const double inputs[] = {1, 2};
    // hidden = (2, -2.5, -2.5) after the kinds; output 0 = 2*1 + (-2.5)*1 + (-2.5)*(-1) + 0.25
    // = 2.25; output 1 = 2*2 + 0 + (-2.5)*1 - 0.5 = 1.0.
    const std::vector<double>& out = nn.calculateOutput(inputs);
    // The network's own scratch holds the values after activation, not the raw sums.
    EXPECT_DOUBLE_EQ(nn.hidden[0], 2.0);
    EXPECT_DOUBLE_EQ(nn.hidden[1], -2.5);
    EXPECT_DOUBLE_EQ(nn.hidden[2], -2.5);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(out[0], 2.25);
    EXPECT_DOUBLE_EQ(out[1], 1.0);

    // The const form gives the same numbers into the caller's scratch and leaves the
    // network's own scratch alone.
    nn.hidden.assign(3, 99.0);
    // The caller provides one slot for each of the three hidden units and two outputs.
    double hidden[3], output[2];
    std::as_const(nn).evaluate(inputs, hidden, output);
    EXPECT_DOUBLE_EQ(output[0], 2.25);
    EXPECT_DOUBLE_EQ(output[1], 1.0);
    EXPECT_EQ(nn.hidden[0], 99.0);
}

TEST(NN, ConstructionDrawsOneKindPerHiddenUnitFromTheGivenStream) {
    CryptoUtil a, b;
    a.setSeed(7);
    b.setSeed(7);
    NN nn(3, 5, 2, a);
    for (int h = 0; h < 5; ++h) {
        // Truncation turns a draw into a kind from 0 to 2: a draw of 0.5 gives 1.5, hence kind 1.
        EXPECT_EQ(nn.rectifierTypes[static_cast<size_t>(h)], static_cast<int>(b.random0() * 3));
        EXPECT_EQ(nn.wIH(0, h), 0.0);
    }
    // Equal states show that the constructor made exactly five draws; an extra one would shift
    // whatever else is drawn from the same stream.
    EXPECT_EQ(a.nextRandom, b.nextRandom);
}

TEST(NN, LoadsTheMemberRecordByteForByte) {
    Message m;
    m.write4Bytes(2);                                         // inputs
    m.write4Bytes(1);                                         // hidden
    m.write4Bytes(2);                                         // outputs
    for (double w : {0.5, -0.25, 0.125}) writeDouble(m, w);   // inputs 0, 1, then the bias row
    for (double w : {3.0, -3.0, 1.0, 2.0}) writeDouble(m, w); // hidden 0, then the bias row
    m.writeByte(NN::NEGATIVE_RECTIFIED);
    writeDouble(m, 0.0625); // radiation
    m.write4Bytes(4);       // timesReproduced
    const std::vector<uint8_t> bytes = m.returnBytes();
    // Three counts take 12 bytes, seven weights 56, the kind 1, radiation 8 and the last count 4:
    // 81 in all.
    ASSERT_EQ(bytes.size(), 12u + 7 * 8 + 1 + 8 + 4);

    // The starting shape differs in every count, so the load has to resize the weights, kinds and
    // scratch vectors as well as fill them.
    NN nn(5, 5, 5);
    Message in(bytes);
    nn.loadFromMessage(in);
    EXPECT_EQ(nn.numInputs, 2);
    EXPECT_EQ(nn.numHidden, 1);
    EXPECT_EQ(nn.numOutputs, 2);
    EXPECT_EQ(nn.wIH(0, 0), 0.5);
    EXPECT_EQ(nn.wIH(1, 0), -0.25);
    EXPECT_EQ(nn.wIH(2, 0), 0.125);
    EXPECT_EQ(nn.wHO(0, 0), 3.0);
    EXPECT_EQ(nn.wHO(0, 1), -3.0);
    EXPECT_EQ(nn.wHO(1, 0), 1.0);
    EXPECT_EQ(nn.wHO(1, 1), 2.0);
    EXPECT_EQ(nn.rectifierTypes, std::vector<int>{NN::NEGATIVE_RECTIFIED});
    EXPECT_EQ(nn.radiation, 0.0625);
    EXPECT_EQ(nn.timesReproduced, 4);
    EXPECT_EQ(nn.hidden.size(), 1u);
    EXPECT_EQ(nn.output.size(), 2u);

    // Writing it back gives the same bytes.
    Message out;
    nn.writeToMessage(out);
    EXPECT_EQ(out.returnBytes(), bytes);
}

TEST(NN, ACutOrBrokenRecordLeavesTheNetworkAsItWas) {
    NN original = smallNetwork();
    Message whole;
    original.writeToMessage(whole);
    const std::vector<uint8_t> bytes = whole.returnBytes();

    // The cuts fall before any data, inside the second count, right after the counts, inside the
    // fourth weight (12 + 3.5 * 8 = 40) and one byte short of the end.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{12}, size_t{40}, bytes.size() - 1}) {
        NN nn = smallNetwork();
        nn.timesReproduced = 3;
        Message in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_THROW(nn.loadFromMessage(in), MessageError) << "cut at " << cut;
        EXPECT_EQ(nn.weightsIH, original.weightsIH);
        EXPECT_EQ(nn.timesReproduced, 3);
    }

    // This 1-1-1 record has its full length, with two weights per layer, so only the NaN can be
    // the reason to refuse it.
    Message nan;
    nan.write4Bytes(1);
    nan.write4Bytes(1);
    nan.write4Bytes(1);
    writeDouble(nan, std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i < 3; ++i) writeDouble(nan, 1.0);
    nan.writeByte(0);
    writeDouble(nan, 0.0);
    nan.write4Bytes(1);
    NN nn = smallNetwork();
    Message in(nan.returnBytes());
    EXPECT_THROW(nn.loadFromMessage(in), MessageError);
    // Still 2 and not the record's 1: the counts must not be stored before the weights have been
    // checked.
    EXPECT_EQ(nn.numInputs, 2);

    Message negative;
    negative.write4Bytes(-1);
    negative.write4Bytes(1);
    negative.write4Bytes(1);
    Message in2(negative.returnBytes());
    EXPECT_THROW(nn.loadFromMessage(in2), MessageError);
}
