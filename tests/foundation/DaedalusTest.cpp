// The points report's cipher: the keystream of the xorshift states, run forwards then backwards.
#include "foundation/Daedalus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace marrowby {
namespace {

// The xorshift states from 1, written out from the generator's formula.
uint64_t next(uint64_t s) {
    s ^= s << 21;
    s ^= s >> 35;
    s ^= s << 4;
    return s;
}

TEST(Daedalus, EmptyArrayIsLeftAsItIs) {
    std::vector<uint8_t> bytes;
    Daedalus::encryptDecrypt(bytes, 12345);
    EXPECT_TRUE(bytes.empty());
}

TEST(Daedalus, OneByteWithKeyZeroIsXoredWithTheFirstTwoStatesFromOne) {
    const uint64_t first = next(1);
    const uint64_t second = next(first);
    const auto expected = static_cast<uint8_t>(0x5a ^ (first & 0xff) ^ (second & 0xff));
    std::vector<uint8_t> bytes{0x5a};
    Daedalus::encryptDecrypt(bytes, 0);
    EXPECT_EQ(bytes[0], expected);
    // Key 1 starts from the same state as key 0.
    std::vector<uint8_t> one{0x5a};
    Daedalus::encrypt(one, 1);
    EXPECT_EQ(one, bytes);
}

TEST(Daedalus, SecondPassRunsBackwardsOverTheSameStream) {
    // Three bytes: forward states 1..3 go to bytes 0,1,2, then states 4..6 to bytes 2,1,0.
    uint64_t s = 7;
    std::vector<uint64_t> states;
    for (int i = 0; i < 6; ++i) states.push_back(s = next(s));
    std::vector<uint8_t> bytes{0, 0, 0};
    Daedalus::encryptDecrypt(bytes, 7);
    EXPECT_EQ(bytes[0], static_cast<uint8_t>((states[0] ^ states[5]) & 0xff));
    EXPECT_EQ(bytes[1], static_cast<uint8_t>((states[1] ^ states[4]) & 0xff));
    EXPECT_EQ(bytes[2], static_cast<uint8_t>((states[2] ^ states[3]) & 0xff));
}

TEST(Daedalus, ApplyingItTwiceRestoresTheBytes) {
    const std::string text = "a points report, sealed and opened";
    for (int64_t key : {int64_t{0}, int64_t{1}, int64_t{0x2f6b1d93a4c8e057}, INT64_MAX}) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        Daedalus::encrypt(bytes, key);
        EXPECT_NE(std::string(bytes.begin(), bytes.end()), text) << key;
        Daedalus::decrypt(bytes, key);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << key;
    }
}

TEST(Daedalus, NegativeKeyIsRefusedAndTheBytesStayUntouched) {
    std::vector<uint8_t> bytes{1, 2, 3};
    try {
        Daedalus::encryptDecrypt(bytes, -1);
        FAIL() << "a negative key was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "KEY CANNOT BE NEGATIVE");
    }
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
}

} // namespace
} // namespace marrowby
