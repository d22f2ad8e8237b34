#include "engine/Opponents.h"

#include "engine/CryptoUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

#include <string>

namespace marrowby {

// ================= AI skew =================

namespace {
// Indexed by one base-5 digit of the skew number each.
constexpr std::array<float, 5> kFirst = {0.0f, 0.05f, 0.10f, 0.15f, 0.20f};
constexpr std::array<float, 5> kSecond = {0.0f, -0.07f, 0.07f, 0.14f, 0.21f};
constexpr std::array<float, 5> kThird = {0.0f, 0.04f, 0.08f, 0.12f, 0.16f};

const bool registered = Statics::add([] { Opponents::numOpponents = 0; });
} // namespace

std::array<float, 3> Opponents::aiSkew(int n) {
    if (n < 0) return {0.0f, 0.0f, 0.0f};
    if (n >= SKEW_LIMIT) {
        // A catalogue of more than 125 identities would reach here; playing without a skew
        // keeps the seat playable.
        Log::line("AI SKEW OUT OF RANGE: " + std::to_string(n));
        return {0.0f, 0.0f, 0.0f};
    }
    return {kFirst[static_cast<size_t>(n / 25)], kSecond[static_cast<size_t>(n / 5 % 5)],
            kThird[static_cast<size_t>(n % 5)]};
}

int Opponents::skewNumberOf(int identityIndex) {
    (void)registered;
    if (numOpponents <= 0) return 0;
    return static_cast<int>(CryptoUtil::hash64(int64_t{identityIndex}) % numOpponents);
}

// ================= Identity catalogue =================

int Opponents::numOpponents = 0;

} // namespace marrowby
