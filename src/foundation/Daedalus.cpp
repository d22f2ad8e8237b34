#include "foundation/Daedalus.h"

namespace marrowby {

namespace {

// One step of the 64-bit xorshift generator with shifts 21, 35 and 4 (logical right shift).
uint64_t step(uint64_t s) {
    s ^= s << 21;
    s ^= s >> 35;
    s ^= s << 4;
    return s;
}

} // namespace

void Daedalus::encryptDecrypt(std::span<uint8_t> bytes, int64_t key) {
    if (key < 0) throw std::invalid_argument("KEY CANNOT BE NEGATIVE");
    // The xorshift state must never be zero, or it would stay zero.
    uint64_t s = key == 0 ? 1 : static_cast<uint64_t>(key);
    for (auto& b : bytes) {
        s = step(s);
        b ^= static_cast<uint8_t>(s & 0xff);
    }
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        s = step(s);
        *it ^= static_cast<uint8_t>(s & 0xff);
    }
}

} // namespace marrowby
