// The small stream cipher that seals the points report: a keystream XOR over the bytes, first
// forwards and then backwards, from a 64-bit xorshift state seeded with the key. The keystream
// depends only on the key and the length, so the same call both seals and opens; client and
// server share it (and the key) from here.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace marrowby {

class Daedalus {
public:
    // Transforms bytes in place. A negative key throws std::invalid_argument with the text
    // "KEY CANNOT BE NEGATIVE" and leaves the bytes untouched.
    static void encryptDecrypt(std::span<uint8_t> bytes, int64_t key);
    static void encrypt(std::span<uint8_t> bytes, int64_t key) { encryptDecrypt(bytes, key); }
    static void decrypt(std::span<uint8_t> bytes, int64_t key) { encryptDecrypt(bytes, key); }
};

} // namespace marrowby
