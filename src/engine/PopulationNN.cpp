/*
 * Builds, decodes, encodes and evaluates a set of equally shaped networks whose outputs are
 * averaged into one vector. Decoding goes from loadResource to loadFromBytes, which checks the
 * header and the exact length before it builds a member, then lets the members read their records
 * in turn from one Message. A refusal goes through fail and yields no population. writeToMessage
 * produces the same layout, header first. Both forms of calculateGroupOutput choose the same
 * voters and differ in whose working memory they use.
 */
#include "engine/PopulationNN.h"

#include "engine/CryptoUtil.h"
#include "foundation/Message.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <cstdint>

namespace marrowby {

namespace {
// Four 4-byte integers: the member count, then the input, hidden and output sizes.
constexpr uint64_t kHeaderBytes = 16;

// The log line must come before the move, which leaves reason without its text.
std::optional<PopulationNN> fail(std::string reason, std::string* error) {
    Log::line("POPULATION NOT LOADED: " + reason);
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
}
} // namespace

PopulationNN::PopulationNN(int populationSize, int numInputs, int numHidden, int numOutputs)
    : PopulationNN(populationSize, numInputs, numHidden, numOutputs, CryptoUtil::singleton()) {}

PopulationNN::PopulationNN(int populationSize, int ni, int nh, int no, CryptoUtil& random)
    : numInputs(ni), numHidden(nh), numOutputs(no) {
    // A negative size would turn into a huge size_t in the cast, so it is raised to 0 and the loop
    // then adds no members. The members share one generator, so the order of construction decides
    // which draws each one gets.
    members.reserve(static_cast<size_t>(std::max(populationSize, 0)));
    for (int i = 0; i < populationSize; ++i) members.emplace_back(ni, nh, no, random);
}

std::optional<PopulationNN> PopulationNN::loadFromBytes(std::span<const uint8_t> bytes,
                                                        std::string* error) {
    return loadFromBytes(bytes, CryptoUtil::singleton(), error);
}

std::optional<PopulationNN> PopulationNN::loadFromBytes(std::span<const uint8_t> bytes,
                                                        CryptoUtil& random, std::string* error) {
    // Message gets its own copy of the bytes. Its read position is shared by the header reads and
    // the members' loadFromMessage, so every read has to happen in file order.
    Message m(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    try {
        const int size = m.read4Bytes();
        const int ni = m.read4Bytes();
        const int nh = m.read4Bytes();
        const int no = m.read4Bytes();
        // A network without a hidden layer (nh 0) is accepted, while no inputs, no outputs or no
        // members are not. The cap of 65536 per layer also keeps the 64-bit record arithmetic
        // below from overflowing.
        if (size <= 0 || ni <= 0 || nh < 0 || no <= 0 || ni > 1 << 16 || nh > 1 << 16 ||
            no > 1 << 16) {
            return fail("impossible header: " + std::to_string(size) + " members of " +
                            std::to_string(ni) + "-" + std::to_string(nh) + "-" +
                            std::to_string(no),
                        error);
        }
        // The header fixes the length of the whole file; checking it first keeps a corrupt
        // count from allocating thousands of networks. One record is at most some 2^37 bytes
        // (the layer sizes are capped above), but the count times the record can pass 2^63: the
        // count is compared by division with what the file holds, so no product can wrap round
        // to the file's own length.
        const int64_t record = 12 + ((int64_t{ni} + 1) * nh + (int64_t{nh} + 1) * no) * 8 + nh + 12;
        // The four header fields were read, so the file holds at least the header.
        const uint64_t body = bytes.size() - kHeaderBytes;
        // A 2-3-1 network has 3 * 3 + 4 * 1 = 13 weights, so its record takes 12 + 104 + 3 + 12 =
        // 131 bytes and ten members need a body of exactly 1310. The record is at least 24 bytes
        // before any weight is counted, so the divisor is never 0.
        const auto recordBytes = static_cast<uint64_t>(record);
        if (body % recordBytes != 0 || body / recordBytes != static_cast<uint64_t>(size)) {
            // Serves only the wording of the message: the expected length is multiplied out when
            // it fits in 64 bits.
            const bool fits =
                static_cast<uint64_t>(size) <= (UINT64_MAX - kHeaderBytes) / recordBytes;
            return fail("the header promises " + std::to_string(size) + " members of " +
                            std::to_string(ni) + "-" + std::to_string(nh) + "-" +
                            std::to_string(no) + " (" +
                            (fits ? std::to_string(kHeaderBytes + recordBytes * size)
                                  : std::string("over 2^64")) +
                            " bytes) but the file has " + std::to_string(bytes.size()) + " bytes",
                        error);
        }
        // The members are constructed with random values first and decoded over them afterwards,
        // so a load that gets this far moves the generator. One refused for its header or length
        // does not draw from it.
        PopulationNN pop(size, ni, nh, no, random);
        for (int i = 0; i < size; ++i) {
            NN& member = pop.members[static_cast<size_t>(i)];
            member.loadFromMessage(m);
            // Each record carries its own sizes. They must equal the header's, because
            // calculateGroupOutput takes its buffer and loop lengths from the population's sizes
            // and applies them to every member.
            if (member.numInputs != ni || member.numHidden != nh || member.numOutputs != no) {
                return fail(
                    "member " + std::to_string(i) + " has sizes " +
                        std::to_string(member.numInputs) + "-" + std::to_string(member.numHidden) +
                        "-" + std::to_string(member.numOutputs) + ", the header " +
                        std::to_string(ni) + "-" + std::to_string(nh) + "-" + std::to_string(no),
                    error);
            }
        }
        return pop;
    } catch (const MessageError& e) {
        // Only MessageError becomes a refusal; anything else, such as a failed allocation, passes
        // on to the caller. The half-read population is destroyed on the way out.
        return fail(std::string("the file cannot be decoded (") + e.what() + ")", error);
    }
}

std::optional<PopulationNN> PopulationNN::loadResource(const Resources& resources,
                                                       std::string_view name, std::string* error) {
    std::optional<Bytes> bytes = resources.Load(name);
    if (!bytes) return fail("resource \"" + std::string(name) + "\" is missing", error);
    return loadFromBytes(*bytes, error);
}

// The count is taken from members as it stands now. An empty population can be written but not
// read back, since loadFromBytes refuses a count of 0.
void PopulationNN::writeToMessage(Message& m) const {
    m.write4Bytes(static_cast<int>(members.size()));
    m.write4Bytes(numInputs);
    m.write4Bytes(numHidden);
    m.write4Bytes(numOutputs);
    for (const NN& member : members) member.writeToMessage(m);
}

std::vector<uint8_t> PopulationNN::toBytes() const {
    Message m;
    writeToMessage(m);
    return m.returnBytes();
}

// With timesReproduced of 2, 0 and 1 and first outputs of 0.2, 0.9 and 0.6, the second member is
// passed over and the result is (0.2 + 0.6) / 2 = 0.4.
std::vector<double> PopulationNN::calculateGroupOutput(const double* input) {
    std::vector<double> sum(static_cast<size_t>(numOutputs), 0.0);
    int count = 0;
    for (NN& member : members) {
        if (member.timesReproduced <= 0) continue;
        const std::vector<double>& out = member.calculateOutput(input);
        for (size_t o = 0; o < sum.size(); ++o) sum[o] += out[o];
        ++count;
    }
    // Nobody qualified, so sum is still all zeros and can be reused for a vote of all members. An
    // empty population returns those zeros.
    if (count == 0) {
        for (NN& member : members) {
            const std::vector<double>& out = member.calculateOutput(input);
            for (size_t o = 0; o < sum.size(); ++o) sum[o] += out[o];
            ++count;
        }
    }
    if (count > 0)
        for (double& s : sum) s /= count;
    return sum;
}

// input must hold numInputs values and out at least numOutputs. The members are only read;
// everything written goes to scratch and out.
void PopulationNN::calculateGroupOutput(const double* input, Scratch& scratch,
                                        std::span<double> out) const {
    const auto nh = static_cast<size_t>(numHidden);
    const auto no = static_cast<size_t>(numOutputs);
    // The buffers grow but never shrink, so one Scratch can serve populations of different shapes.
    // That is why evaluate is handed only the first nh and no elements.
    if (scratch.hidden.size() < nh) scratch.hidden.resize(nh);
    if (scratch.output.size() < no) scratch.output.resize(no);
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(no), 0.0);

    bool anyReproduced = false;
    // Settled before the sum begins, so a single voting loop covers both the usual case and the
    // one where no member has reproduced.
    for (const NN& member : members) anyReproduced |= member.timesReproduced > 0;
    int count = 0;
    for (const NN& member : members) {
        if (anyReproduced && member.timesReproduced <= 0) continue;
        member.evaluate(input, std::span(scratch.hidden).first(nh),
                        std::span(scratch.output).first(no));
        for (size_t o = 0; o < no; ++o) out[o] += scratch.output[o];
        ++count;
    }
    if (count > 0)
        for (size_t o = 0; o < no; ++o) out[o] /= count;
}

} // namespace marrowby
