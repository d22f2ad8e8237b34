// The game's xorshift pseudo-random generator and its 64-bit hashes.
// Not cryptographic: every draw is a handful of register operations. `singleton` is the
// shared stream behind the static draws; `Game::random()` is the table's own stream.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace marrowby {

class CryptoUtil {
public:
    // Seeds from the time-seeded source (see seedSource).
    CryptoUtil();

    void setSeed(int64_t seed);

    // Draw from this instance's own stream: a double in [0, 1] (exactly 1.0 is possible).
    double random0();
    // These three draw from the shared singleton stream, whichever instance they are called on.
    double random0(float min, float max);
    float randomFloat0();
    int randomSign0();

    static double random();
    static double random(float min, float max);
    static float randomFloat();
    static int randomSign();

    static int64_t hash64(int64_t x);
    static int64_t hash64(std::string_view utf8);
    static float hashFloat(std::string_view utf8);

    static CryptoUtil& singleton();

    // The time-seeded uniform source in [0, 1) used to seed new instances. By default it asks
    // the running engine (a fixed sequence under the test harness), or std::random_device when
    // no engine runs (command-line tools).
    static std::function<double()> seedSource;

    int64_t nextRandom = 0;

private:
    friend class RunWideCrypto;
    // An unseeded state for RunWideCrypto's storage, filled on first use.
    explicit CryptoUtil(int64_t state) : nextRandom(state) {}

    static uint64_t step(uint64_t x) {
        x ^= x << 21;
        x ^= x >> 35;
        x ^= x << 4;
        return x;
    }
    // Two's complement absolute value; the lone sign-bit value stays negative.
    static int64_t abs64(uint64_t x) {
        return static_cast<int64_t>(static_cast<int64_t>(x) < 0 ? ~x + 1 : x);
    }
};

// A generator that lives for the whole run and is seeded on first use, and again on the first
// use after Statics::resetAll(), so a fresh test engine gets its own seed sequence.
class RunWideCrypto {
public:
    RunWideCrypto();
    CryptoUtil& get() {
        if (!seeded_) {
            generator_ = CryptoUtil();
            seeded_ = true;
        }
        return generator_;
    }

private:
    CryptoUtil generator_{0};
    bool seeded_ = false;
};

} // namespace marrowby
