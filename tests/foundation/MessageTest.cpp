/*
 * Pins down the byte format of Message and the rules for its cursor. Writers are checked against
 * literal bytes and readers against literal input before the two are run against each other, so a
 * mistake made the same way in both directions still shows. Writes append to buffer, returnBytes
 * hands out what was written, and a second Message built from those bytes reads them from index 0.
 * Fields carry no tags, so reads have to follow the order of the writes. The later tests cover the
 * state that reading and writing share (index, maxIndex, alreadyAtIndexZero, the capacity of
 * buffer) and the size limits.
 */
#include "foundation/Message.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace marrowby;
using marrowby::test::LogCapture;

namespace {

using Bytes = std::vector<uint8_t>;

// Runs one write on a new message, so the expected bytes start at position 0. The result comes
// from returnBytes and not from buffer, which would also hold the spare capacity.
Bytes written(const std::function<void(Message&)>& write) {
    Message m;
    write(m);
    return m.returnBytes();
}

} // namespace

TEST(Message, FieldsAreWrittenBigEndianByteForByte) {
    struct Case {
        const char* what;
        std::function<void(Message&)> write;
        Bytes expected;
    };
    // Fixed point is the value times 10000 cut to an int: 0.12345 gives 1234.5, then 1234, which
    // is 0x04D2. The negative twin gives -1234, 0xFFFFFB2E; rounding down would have given -1235.
    // Strings start with a three-byte count of UTF-8 bytes, so the single character U+00E9 has
    // count 2.
    const std::vector<Case> cases = {
        {"4 bytes of -2", [](Message& m) { m.write4Bytes(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"2 bytes of -2", [](Message& m) { m.write2Bytes(-2); }, {0xFF, 0xFE}},
        {"3 bytes keep the low 24 bits",
         [](Message& m) { m.write3Bytes(0x12345678); },
         {0x34, 0x56, 0x78}},
        {"byte keeps the low 8 bits", [](Message& m) { m.writeByte(0x1FF); }, {0xFF}},
        {"true", [](Message& m) { m.writeBoolean(true); }, {0x01}},
        {"false", [](Message& m) { m.writeBoolean(false); }, {0x00}},
        {"8 bytes",
         [](Message& m) { m.write8Bytes(0x0102030405060708LL); },
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"8 bytes of the lowest long",
         [](Message& m) { m.write8Bytes(std::numeric_limits<int64_t>::min()); },
         {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"fixed point truncates",
         [](Message& m) { m.writeFloat10000(0.12345f); },
         {0x00, 0x00, 0x04, 0xD2}},
        {"negative fixed point truncates toward zero",
         [](Message& m) { m.writeFloat10000(-0.12345f); },
         {0xFF, 0xFF, 0xFB, 0x2E}},
        {"string counts UTF-8 bytes",
         [](Message& m) { m.writeString("\xC3\xA9"); },
         {0x00, 0x00, 0x02, 0xC3, 0xA9}},
        {"UTF-16 string goes out as UTF-8",
         [](Message& m) { m.writeString(u"\u00E9"); },
         {0x00, 0x00, 0x02, 0xC3, 0xA9}},
        {"missing string is the empty string",
         [](Message& m) { m.writeString(static_cast<const char*>(nullptr)); },
         {0, 0, 0}},
        {"lone surrogate becomes U+FFFD",
         [](Message& m) { m.writeString(std::u16string(1, char16_t(0xD800))); },
         {0, 0, 3, 0xEF, 0xBF, 0xBD}},
        {"malformed UTF-8 becomes U+FFFD",
         [](Message& m) { m.writeString("a\xFF"); },
         {0, 0, 4, 'a', 0xEF, 0xBF, 0xBD}},
        {"byte array has a 32-bit count",
         [](Message& m) {
             // The count here takes four bytes where a string's takes three, so a byte array can't
             // be read back with readString.
             m.writeBytes(Bytes{7, 8});
         },
         {0, 0, 0, 2, 7, 8}},
        {"raw bytes have no count",
         [](Message& m) {
             // With no count in the data, the reader must know the length from elsewhere and pass
             // it to readBytes(n).
             m.writeBytesWithoutLength(Bytes{7, 8});
         },
         {7, 8}},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.write), c.expected) << c.what;
}

// Small integers come back unsigned, unlike the 32-bit field: the bytes FF FE that write2Bytes(-2)
// produces read as 255 * 256 + 254 = 65534. A boolean is true for the byte 1 alone, not for other
// nonzero bytes.
TEST(Message, ReadsInterpretBytesByFieldKind) {
    struct Case {
        const char* what;
        Bytes bytes;
        // A double can hold each result type used here exactly, 32-bit integers and floats
        // included, so one signature serves the whole table and EXPECT_EQ can compare without a
        // tolerance.
        std::function<double(Message&)> read;
        double expected;
    };
    const std::vector<Case> cases = {
        {"16-bit is unsigned", {0xFF, 0xFE}, [](Message& m) { return m.read2Bytes(); }, 65534},
        {"24-bit is unsigned",
         {0xFF, 0xFF, 0xFF},
         [](Message& m) { return m.read3Bytes(); },
         16777215},
        {"32-bit is signed",
         {0xFF, 0xFF, 0xFF, 0xFE},
         [](Message& m) { return m.read4Bytes(); },
         -2},
        {"byte is unsigned", {0x80}, [](Message& m) { return m.readByte(); }, 128},
        {"boolean 1", {1}, [](Message& m) { return m.readBoolean(); }, 1},
        {"boolean 2 is false", {2}, [](Message& m) { return m.readBoolean(); }, 0},
        {"boolean 255 is false", {255}, [](Message& m) { return m.readBoolean(); }, 0},
        {"fixed point reads the field / 10000",
         {0x00, 0x00, 0x04, 0xD2},
         [](Message& m) { return m.readFloat10000(); },
         static_cast<double>(1234.0f / 10000.0f)},
        {"double 1.0",
         {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
         [](Message& m) { return m.readDouble(); },
         1.0},
        {"double pi",
         {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18},
         [](Message& m) { return m.readDouble(); },
         3.141592653589793},
        {"double -0.5",
         {0xBF, 0xE0, 0, 0, 0, 0, 0, 0},
         [](Message& m) { return m.readDouble(); },
         -0.5},
    };
    for (const Case& c : cases) {
        Message m(c.bytes);
        EXPECT_EQ(c.read(m), c.expected) << c.what;
        // Each case holds exactly one field, so a reader that takes too few or too many bytes is
        // caught here even when its value is right.
        EXPECT_EQ(m.index, static_cast<int>(c.bytes.size())) << c.what;
    }
    EXPECT_FLOAT_EQ(Message(Bytes{0, 0, 4, 0xD2}).readFloat10000(), 0.1234f);
}

TEST(Message, EveryFieldKindRoundTripsAtItsBoundaries) {
    const int32_t i32[] = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max()};
    // The last value has only bit 32 set, so it would come back as 0 if the upper half were
    // dropped.
    const int64_t i64[] = {0, -1, std::numeric_limits<int64_t>::min(),
                           std::numeric_limits<int64_t>::max(), 0x0000000100000000LL};
    // The range stops at 2^24 - 1 because the field keeps 24 bits and reads as unsigned; a
    // negative number would not come back as itself.
    const int u24[] = {0, 1, 65536, 16777215};
    const int u16[] = {0, 255, 65535};
    const int u8[] = {0, 127, 255};
    // -214748 becomes -2147480000 in the field, just above the lowest int of -2147483648. A whole
    // number further down would saturate and fail the round trip.
    const float fixed[] = {0.0f, 1.0f, -1.0f, 0.5f, 123.4567f, -214748.0f};
    // 70000 is 0x011170, so this length needs the third byte of the string count; with two bytes
    // it would read as 4464.
    const std::string texts[] = {"", "a", "caf\xC3\xA9", "\xF0\x9F\x91\x8D thumbs",
                                 std::string(70000, 'x')};
    const Bytes arrays[] = {{}, {0}, Bytes(2000, 0xAB)};

    // Written as one message and read back in the same order, like a file or a request.
    Message m;
    for (int v : i32) m.write4Bytes(v);
    for (int64_t v : i64) m.write8Bytes(v);
    for (int v : u24) m.write3Bytes(v);
    for (int v : u16) m.write2Bytes(v);
    for (int v : u8) m.writeByte(v);
    for (float v : fixed) m.writeFloat10000(v);
    for (const auto& s : texts) m.writeString(s);
    for (const auto& a : arrays) m.writeBytes(a);
    m.writeBoolean(true);
    m.writeBoolean(false);

    // Reading happens in a second message, so nothing but the bytes themselves can carry a value
    // across. The loops below must keep the order of the writes above.
    Message r(m.returnBytes());
    for (int v : i32) EXPECT_EQ(r.read4Bytes(), v);
    for (int64_t v : i64) EXPECT_EQ(r.read8Bytes(), v);
    for (int v : u24) EXPECT_EQ(r.read3Bytes(), v);
    for (int v : u16) EXPECT_EQ(r.read2Bytes(), v);
    for (int v : u8) EXPECT_EQ(r.readByte(), v);
    // Compared with a tolerance because the value went through an integer and a division by 10000.
    for (float v : fixed) EXPECT_FLOAT_EQ(r.readFloat10000(), v);
    for (const auto& s : texts) EXPECT_EQ(r.readString(), s);
    for (const auto& a : arrays) EXPECT_EQ(r.readBytes(), a);
    EXPECT_TRUE(r.readBoolean());
    EXPECT_FALSE(r.readBoolean());
    // Index meeting maxIndex shows that the reads used up exactly what the writes produced, and
    // one more read must throw.
    EXPECT_EQ(r.index, r.maxIndex);
    EXPECT_THROW(r.readByte(), MessageError);
}

// Both string types share one form in the bytes. The text is 6 UTF-16 units but 10 UTF-8 bytes,
// and it is the 10 that the count holds.
TEST(Message, Utf16StringsRoundTripThroughUtf8) {
    const std::u16string text = u"\u00E9t\u00E9 \U0001F44D";
    Message m;
    m.writeString(text);
    Message r(m.returnBytes());
    EXPECT_EQ(r.readString16(), text);
    // Going back to 0 puts the cursor on the count again, so the same field can be read a second
    // time as UTF-8.
    r.index = 0;
    EXPECT_EQ(r.readString(), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x91\x8D");
}

TEST(Message, MalformedStringBytesReadAsReplacementCharacters) {
    // 0xC3 opens a two-byte character, but the count of 3 ends the string there. The broken tail
    // turns into U+FFFD; bad text does not throw, only missing bytes do.
    Message m(Bytes{0, 0, 3, 'o', 'k', 0xC3});
    EXPECT_EQ(m.readString(), "ok\xEF\xBF\xBD");
    Message m16(Bytes{0, 0, 2, 0xC0, 0x80});
    EXPECT_EQ(m16.readString16(), u"\uFFFD\uFFFD");
}

// Converting a float that doesn't fit to int is undefined in C++, so these inputs need a defined
// outcome: 1e10 * 10000 is far above the int range and becomes the highest int, and NaN becomes 0.
TEST(Message, FixedPointSaturatesWhereNoIntCanHoldTheValue) {
    const std::pair<float, int> cases[] = {
        {std::nanf(""), 0},
        {1e10f, std::numeric_limits<int>::max()},
        {-1e10f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
    };
    for (auto [value, field] : cases) {
        Message m;
        m.writeFloat10000(value);
        // Read as a plain integer, because readFloat10000 would divide the field and blur the
        // exact limit.
        EXPECT_EQ(Message(m.returnBytes()).read4Bytes(), field) << value;
    }
}

// After two 4-byte writes the cursor stands at 8. The first read moves it to 0 and sets
// alreadyAtIndexZero; without that flag the second read would rewind too and return 7 again.
TEST(Message, FirstSingleByteReadOfAFilledMessageRewindsOnce) {
    Message m;
    m.write4Bytes(7);
    m.write4Bytes(8);
    EXPECT_FALSE(m.alreadyAtIndexZero);
    EXPECT_EQ(m.read4Bytes(), 7);
    EXPECT_TRUE(m.alreadyAtIndexZero);
    // The rewind happened once; later reads carry on.
    EXPECT_EQ(m.read4Bytes(), 8);

    // A message built from bytes never rewinds: after skipping ahead it reads from there.
    Message fromBytes(Bytes{1, 2, 3});
    EXPECT_TRUE(fromBytes.alreadyAtIndexZero);
    // A position set by hand has to survive, so a message made from bytes starts with the flag
    // already set.
    fromBytes.index = 2;
    EXPECT_EQ(fromBytes.readByte(), 3);
}

// On a message that was just filled, readBytes(n) can't be the first read: it uses index as it
// stands and throws at the end of the data.
TEST(Message, RawByteReadDoesNotRewindButCountedReadsDo) {
    Message m;
    m.writeByte(1);
    m.writeByte(2);
    // index is at the end of what was written, so a raw read there has nothing to read.
    EXPECT_THROW(m.readBytes(1), MessageError);
    EXPECT_EQ(m.index, 2);
    // readByte does rewind, and from then on the raw read works, picking up the second byte at
    // index 1.
    EXPECT_EQ(m.readByte(), 1);
    EXPECT_EQ(m.readBytes(1), Bytes{2});

    Message s;
    s.writeString("hi");
    EXPECT_EQ(s.readString(), "hi");
}

TEST(Message, BufferGrowsByDoublingAndReturnsOnlyWhatWasWritten) {
    Message m;
    EXPECT_EQ(m.buffer.size(), 1024u);
    for (int i = 0; i < 1023; ++i) m.writeByte(i);
    EXPECT_EQ(m.buffer.size(), 1024u) << "1023 bytes still leave one spare byte";
    for (int i = 1023; i < 1030; ++i) m.writeByte(i);
    EXPECT_EQ(m.buffer.size(), 2048u);
    Bytes out = m.returnBytes();
    ASSERT_EQ(out.size(), 1030u);
    // writeByte keeps the low 8 bits, so the pattern starts again at 0 after 255.
    for (int i = 0; i < 1030; ++i) ASSERT_EQ(out[i], static_cast<uint8_t>(i));

    // One block doubles until the capacity covers the old capacity plus the block.
    Message block;
    // 1024 + 1030 is 2054, which 2048 does not cover, so the buffer goes on to 4096 although the
    // block itself would have fitted in 2048.
    block.writeBytesWithoutLength(Bytes(1030, 1));
    EXPECT_EQ(block.buffer.size(), 4096u);
    EXPECT_EQ(block.returnBytes(), Bytes(1030, 1));
}

TEST(Message, BytesAreWrappedNotCopiedAndCanBeAppendedTo) {
    Bytes bytes{1, 2};
    // Taken before the move, since afterwards the vector no longer owns this storage. Finding the
    // same address in the message shows that nothing was copied.
    const uint8_t* storage = bytes.data();
    Message m(std::move(bytes));
    EXPECT_EQ(m.buffer.data(), storage);
    EXPECT_EQ(m.index, 0);
    EXPECT_EQ(m.maxIndex, 2);

    // A message made from bytes starts at index 0, ready to be read, so the cursor must go to the
    // end before anything is appended.
    m.moveIndexToEndOfMessage();
    m.writeByte(3);
    EXPECT_EQ(m.returnBytes(), (Bytes{1, 2, 3}));
    // The two wrapped bytes filled the buffer, so the third doubled it from 2 to 4.
    EXPECT_EQ(m.buffer.size(), 4u);
}

// The buffer starts with no capacity here, and doubling 0 gives 0, so growth can't rely on
// doubling alone. The failed read beforehand must not get in the way of the write.
TEST(Message, MessageBuiltFromNoBytesCanStillBeWritten) {
    Message m(Bytes{});
    EXPECT_THROW(m.readByte(), MessageError);
    m.write4Bytes(5);
    EXPECT_EQ(m.returnBytes(), (Bytes{0, 0, 0, 5}));
}

// A failed read leaves the cursor where it was, even when the count was read before the shortage
// showed: the string with count 5 and two bytes ends at index 0, not at 3.
TEST(Message, ReadingPastTheEndThrowsAndConsumesNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(Message&)> read;
    };
    // The huge count is the highest int, so a check that added it to index would overflow, and FF
    // FF FF FF reads as -1. Neither may reach an allocation or a copy.
    const std::vector<Case> cases = {
        {"byte of nothing", {}, [](Message& m) { m.readByte(); }},
        {"4 bytes of 3", {1, 2, 3}, [](Message& m) { m.read4Bytes(); }},
        {"8 bytes of 7", Bytes(7, 0), [](Message& m) { m.readDouble(); }},
        {"string longer than the data", {0, 0, 5, 'a', 'b'}, [](Message& m) { m.readString(); }},
        {"UTF-16 string longer than the data",
         {0, 0, 5, 'a'},
         [](Message& m) { m.readString16(); }},
        {"string count cut short", {0, 0}, [](Message& m) { m.readString(); }},
        {"huge byte array count", {0x7F, 0xFF, 0xFF, 0xFF, 1}, [](Message& m) { m.readBytes(); }},
        {"negative byte array count",
         {0xFF, 0xFF, 0xFF, 0xFF, 1},
         [](Message& m) { m.readBytes(); }},
        {"raw bytes beyond the data", {1, 2}, [](Message& m) { m.readBytes(3); }},
        {"negative raw length", {1, 2}, [](Message& m) { m.readBytes(-1); }},
    };
    for (const Case& c : cases) {
        Message m(c.bytes);
        EXPECT_THROW(c.read(m), MessageError) << c.what;
        EXPECT_EQ(m.index, 0) << c.what;
    }

    // The data ends at maxIndex, not at the end of the spare capacity.
    Message fresh;
    // buffer has 1024 bytes but only one was written; reading against the capacity would return
    // spare bytes as if they were data.
    fresh.writeByte(9);
    EXPECT_EQ(fresh.readByte(), 9);
    EXPECT_THROW(fresh.readByte(), MessageError);
    EXPECT_EQ(fresh.index, 1);
}

TEST(Message, ByteArrayOverTheLimitIsLoggedAndNothingIsWritten) {
    LogCapture log;
    Message m;
    m.writeByte(42);
    // A refused array leaves no trace, not even a count, so index stays just behind the 42.
    m.writeBytes(Bytes(1000001, 1));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"TRYING TO WRITE MORE THAN 1000000 BYTES TO A MESSAGE"});
    EXPECT_EQ(m.index, 1);
    EXPECT_EQ(m.returnBytes(), Bytes{42});

    m.writeBytes(Bytes(1000000, 1));
    EXPECT_EQ(log.size(), 1u) << "exactly the limit is allowed";
    // The leading byte, the four-byte count, then the data. The message is still usable after the
    // refusal.
    EXPECT_EQ(m.maxIndex, 1 + 4 + 1000000);
    Message r(m.returnBytes());
    EXPECT_EQ(r.readByte(), 42);
    EXPECT_EQ(r.readBytes().size(), 1000000u);
}

TEST(Message, StringTooLongForItsCountIsLoggedAndWrittenEmpty) {
    LogCapture log;
    Message m;
    // Unlike a byte array over the limit, this still writes a count, of zero. The field stays in
    // place, so a reader that expects a string here finds the 7 after it.
    m.writeString(std::string(Message::MAX_STRING_BYTES + 1, 'x'));
    m.writeByte(7);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(m.returnBytes(), (Bytes{0, 0, 0, 7}));

    Message atLimit;
    atLimit.writeString(std::string(Message::MAX_STRING_BYTES, 'y'));
    // The capture covers both messages, so an unchanged size means that the string at the limit
    // logged nothing.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(Message(atLimit.returnBytes()).readString().size(),
              static_cast<size_t>(Message::MAX_STRING_BYTES));
}
