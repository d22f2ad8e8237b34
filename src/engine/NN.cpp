/*
 * Holds the arithmetic and the stored form of one network. A record is read into local buffers and
 * checked in full before allocate() and the moves replace the members. Writing emits the same
 * fields in the same order, so loadFromMessage, writeToMessage and recordBytes must change
 * together. Evaluation fills the hidden layer through calculateHidden, then sums it into linear
 * outputs; calculateOutput is that same path run over the member scratch.
 */
#include "engine/NN.h"

#include "engine/CryptoUtil.h"
#include "foundation/Message.h"

#include <bit>
#include <cmath>
#include <string>

namespace marrowby {

namespace {
// Far above any network the game could ship, and low enough that no size product overflows.
constexpr int kMaxLayerSize = 1 << 16;

// Sizes take 12 bytes, each weight 8, each kind 1, radiation 8 and timesReproduced 4. For 10
// inputs, 4 hidden units and 2 outputs that is 12 + (44 + 10) * 8 + 4 + 12 = 460.
int64_t recordBytes(int64_t ni, int64_t nh, int64_t no) {
    return 12 + ((ni + 1) * nh + (nh + 1) * no) * 8 + nh + 8 + 4;
}

double readFiniteDouble(Message& m) {
    const double d = m.readDouble();
    // An infinite or NaN weight would turn every signal into NaN; the file is broken.
    if (!std::isfinite(d)) throw MessageError("NN: a weight is not a finite number");
    return d;
}
} // namespace

NN::NN(int numInputs, int numHidden, int numOutputs)
    : NN(numInputs, numHidden, numOutputs, CryptoUtil::singleton()) {}

NN::NN(int numInputs, int numHidden, int numOutputs, CryptoUtil& random) {
    allocate(numInputs, numHidden, numOutputs);
    // One draw per hidden unit, in unit order; a draw of 0.5 gives 1, RECTIFIED.
    for (int& kind : rectifierTypes) kind = static_cast<int>(random.random0() * 3);
}

// Negative sizes become 0. The extra row in each weight array is the bias row, and hidden and
// output are sized here so that calculateOutput needs no allocation.
void NN::allocate(int ni, int nh, int no) {
    numInputs = ni < 0 ? 0 : ni;
    numHidden = nh < 0 ? 0 : nh;
    numOutputs = no < 0 ? 0 : no;
    // In size_t: two layers of 2^16 units already pass what an int can count.
    weightsIH.assign((static_cast<size_t>(numInputs) + 1) * static_cast<size_t>(numHidden), 0.0);
    weightsHO.assign((static_cast<size_t>(numHidden) + 1) * static_cast<size_t>(numOutputs), 0.0);
    rectifierTypes.assign(static_cast<size_t>(numHidden), 0);
    hidden.assign(static_cast<size_t>(numHidden), 0.0);
    output.assign(static_cast<size_t>(numOutputs), 0.0);
}

void NN::loadFromMessage(Message& m) {
    const int ni = m.read4Bytes();
    const int nh = m.read4Bytes();
    const int no = m.read4Bytes();
    if (ni < 0 || nh < 0 || no < 0 || ni > kMaxLayerSize || nh > kMaxLayerSize ||
        no > kMaxLayerSize) {
        throw MessageError("NN: impossible layer sizes " + std::to_string(ni) + " " +
                           std::to_string(nh) + " " + std::to_string(no));
    }
    // Check the whole record is there before allocating anything for it.
    const int64_t rest = recordBytes(ni, nh, no) - 12;
    // The three sizes are already consumed, so only the remainder is compared. Two layers at the
    // size limit would ask for about 34 GB of weights.
    if (m.index + rest > m.maxIndex) {
        throw MessageError("NN: member record of " + std::to_string(recordBytes(ni, nh, no)) +
                           " bytes is cut short");
    }

    std::vector<double> ih((static_cast<size_t>(ni) + 1) * static_cast<size_t>(nh));
    std::vector<double> ho((static_cast<size_t>(nh) + 1) * static_cast<size_t>(no));
    std::vector<int> kinds(static_cast<size_t>(nh));
    for (double& w : ih) w = readFiniteDouble(m);
    for (double& w : ho) w = readFiniteDouble(m);
    for (int& kind : kinds) kind = m.readByte();
    const double rad = m.readDouble();
    const int reproduced = m.read4Bytes();

    // No read follows, so a MessageError can't leave the members half replaced. allocate() also
    // resizes the scratch to the new layers.
    allocate(ni, nh, no);
    weightsIH = std::move(ih);
    weightsHO = std::move(ho);
    rectifierTypes = std::move(kinds);
    radiation = rad;
    timesReproduced = reproduced;
}

void NN::writeToMessage(Message& m) const {
    m.write4Bytes(numInputs);
    m.write4Bytes(numHidden);
    m.write4Bytes(numOutputs);
    for (double w : weightsIH) m.write8Bytes(std::bit_cast<int64_t>(w));
    for (double w : weightsHO) m.write8Bytes(std::bit_cast<int64_t>(w));
    for (int kind : rectifierTypes) m.writeByte(kind);
    m.write8Bytes(std::bit_cast<int64_t>(radiation));
    m.write4Bytes(timesReproduced);
}

// Weighted sum plus bias, then the unit's kind: a sum of -0.7 becomes 0 when RECTIFIED and stays
// -0.7 when NEGATIVE_RECTIFIED.
double NN::calculateHidden(int h, const double* inputs) const {
    double x = 0;
    for (int i = 0; i < numInputs; ++i) x += wIH(i, h) * inputs[i];
    x += wIH(numInputs, h);
    switch (rectifierTypes[static_cast<size_t>(h)]) {
    case RECTIFIED:
        if (x < 0) x = 0;
        break;
    case NEGATIVE_RECTIFIED:
        if (x > 0) x = 0;
        break;
    default: break;
    }
    return x;
}

const std::vector<double>& NN::calculateOutput(const double* inputs) {
    evaluate(inputs, hidden, output);
    return output;
}

// The hidden loop must finish first, since each output reads every hidden value. Span sizes are
// not checked, and outputs are not clamped, so they may be negative or above 1.
void NN::evaluate(const double* inputs, std::span<double> hid, std::span<double> out) const {
    for (int h = 0; h < numHidden; ++h) hid[static_cast<size_t>(h)] = calculateHidden(h, inputs);
    for (int o = 0; o < numOutputs; ++o) {
        double x = 0;
        for (int j = 0; j < numHidden; ++j) x += wHO(j, o) * hid[static_cast<size_t>(j)];
        out[static_cast<size_t>(o)] = x + wHO(numHidden, o);
    }
}

} // namespace marrowby
