/*
 * Produces pseudo-random numbers and hashes by repeating one xorshift step three times and
 * dropping the sign. An instance's whole state is nextRandom, so equal states give equal
 * sequences. The static draws and the ranged, float and sign draws advance one shared generator;
 * only random0() without arguments advances the instance's own.
 */
#include "engine/CryptoUtil.h"

#include "platform/core/Engine.h"
#include "platform/core/Statics.h"

#include <mutex>
#include <random>

namespace marrowby {

namespace {
double defaultSeedSource() {
    // Generators may be made on worker threads (simulators, the trainer).
    static std::mutex lock;
    // Guards the function-local engine below, whose state changes with each draw.
    std::lock_guard guard(lock);
    if (Engine* running = Engine::find()) return running->randomSeed();
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}
} // namespace

std::function<double()> CryptoUtil::seedSource = defaultSeedSource;

CryptoUtil::CryptoUtil() {
    double u = seedSource ? seedSource() : defaultSeedSource();
    // Scales the fraction to the 63 bits below the sign: 0.5 becomes 2 to the power 62.
    nextRandom = static_cast<int64_t>(u * 0x1p63);
}

void CryptoUtil::setSeed(int64_t seed) {
    // The sign is dropped first, so seeds 5 and -5 start the same sequence.
    uint64_t x = static_cast<uint64_t>(abs64(static_cast<uint64_t>(seed)));
    // The many rounds spread a small seed over the whole word, so neighbouring seeds do not begin
    // with similar draws.
    for (int i = 0; i < 100; ++i) x = static_cast<uint64_t>(abs64(step(step(step(x)))));
    nextRandom = static_cast<int64_t>(x);
}

double CryptoUtil::random0() {
    nextRandom = abs64(step(step(step(static_cast<uint64_t>(nextRandom)))));
    // A double holds 53 significant bits, so states close to 2 to the power 63 round up to it and
    // give exactly 1.0.
    return static_cast<double>(nextRandom) * 0x1p-63;
}

double CryptoUtil::random0(float min, float max) {
    float width = max - min;
    return random() * static_cast<double>(width) + static_cast<double>(min);
}

float CryptoUtil::randomFloat0() {
    return static_cast<float>(random());
}

int CryptoUtil::randomSign0() {
    return random() < 0.5 ? -1 : 1;
}

double CryptoUtil::random() {
    return singleton().random0();
}
double CryptoUtil::random(float min, float max) {
    return singleton().random0(min, max);
}
float CryptoUtil::randomFloat() {
    return singleton().randomFloat0();
}
int CryptoUtil::randomSign() {
    return singleton().randomSign0();
}

int64_t CryptoUtil::hash64(int64_t x) {
    return abs64(step(step(step(static_cast<uint64_t>(x)))));
}

int64_t CryptoUtil::hash64(std::string_view utf8) {
    uint64_t h = 1;
    for (int pass = 0; pass < 3; ++pass) {
        // Bytes are read as unsigned, so text beyond ASCII hashes the same whether or not plain
        // char is signed.
        for (unsigned char b : utf8) {
            h ^= b;
            h = step(h);
        }
    }
    return abs64(h);
}

float CryptoUtil::hashFloat(std::string_view utf8) {
    return static_cast<float>(hash64(utf8)) * 0x1p-63f;
}

RunWideCrypto::RunWideCrypto() {
    // The callback keeps this pointer, so the object must live as long as the registration; the
    // static in singleton() does.
    Statics::add([this] { seeded_ = false; });
}

CryptoUtil& CryptoUtil::singleton() {
    static RunWideCrypto shared;
    return shared.get();
}

} // namespace marrowby
