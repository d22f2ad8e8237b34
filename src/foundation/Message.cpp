/*
 * Packs numbers, strings and byte arrays one after another into a growing buffer, highest byte
 * first, and reads them back in the same order. Reads and writes share one index, and maxIndex
 * bounds what may be read. Fixed-size fields go through put and get; strings and arrays carry a
 * byte count in front, which readCounted checks before taking the content. The first get on a
 * message that was filled rewinds to the start, so writing comes first and reading after. Fields
 * carry no type marks, so the reader must ask for them in the order written.
 */
#include "foundation/Message.h"

#include "foundation/Utf.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace marrowby {

Message::Message() : buffer(1024, 0) {}

// The flag starts true because these bytes are there to be read: the first get must not rewind.
// All of them count as content.
Message::Message(std::vector<uint8_t> bytes) : buffer(std::move(bytes)), alreadyAtIndexZero(true) {
    if (buffer.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw MessageError("Message: more than 2^31 - 1 bytes cannot be indexed");
    maxIndex = static_cast<int>(buffer.size());
}

// ---- low level -------------------------------------------------------------------------

void Message::checkSpace(int size) {
    if (index < 0 || size < 0) throw MessageError("Message: write at a negative index or size");
    const int64_t capacity = static_cast<int64_t>(buffer.size());
    // The comparison is strict, so a write that would exactly fill the buffer grows it too: at
    // index 1020 of 1024, 4 more bytes want 1028 and the size doubles to 2048.
    if (size < capacity - index) return;
    // Room for size more bytes past index even if index was moved beyond the capacity.
    const int64_t wanted = std::max(capacity + size, static_cast<int64_t>(index) + size);
    // A buffer wrapped around no bytes has nothing to double.
    int64_t grown = std::max<int64_t>(capacity, 1);
    while (grown < wanted) grown *= 2;
    // The test is on the doubled size, not the wanted one. From the initial 1024 bytes the largest
    // size that passes is 2^30.
    if (grown > std::numeric_limits<int>::max())
        throw MessageError("Message: growing past 2^31 - 1 bytes");
    buffer.resize(static_cast<size_t>(grown), 0);
}

// Stores the low size bytes of value, highest first, and drops the bits above: 0x012345 in 3 bytes
// becomes 01 23 45.
void Message::put(uint64_t value, int size) {
    checkSpace(size);
    for (int i = size - 1; i >= 0; --i) {
        buffer[static_cast<size_t>(index++)] = static_cast<uint8_t>(value >> (8 * i));
    }
    wroteUpTo();
}

// Sizes are 64-bit so that index + size cannot overflow, and a negative length taken from the data
// is refused here.
void Message::requireAvailable(int64_t size) const {
    const int64_t end = std::min<int64_t>(maxIndex, static_cast<int64_t>(buffer.size()));
    if (size < 0 || index < 0 || index + size > end) {
        throw MessageError("Message: read of " + std::to_string(size) + " bytes at index " +
                           std::to_string(index) + " runs past the end (" + std::to_string(end) +
                           " bytes)");
    }
}

uint64_t Message::get(int size) {
    // A message that was filled and is now being read starts again at its first byte.
    if (!alreadyAtIndexZero) {
        index = 0;
        alreadyAtIndexZero = true;
    }
    requireAvailable(size);
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | buffer[static_cast<size_t>(index++)];
    return value;
}

// The count is read through get, so any rewind has happened before the content is taken. The
// length is checked before readBytes allocates for it.
std::vector<uint8_t> Message::readCounted(int countSize) {
    const int64_t length = countSize == 4 ? read4Bytes() : read3Bytes();
    try {
        requireAvailable(length);
    } catch (const MessageError&) {
        index -= countSize; // a failed read consumes nothing, not even the count
        throw;
    }
    return readBytes(static_cast<int>(length));
}

// ---- fixed-size fields ---------------------------------------------------------------

void Message::writeByte(int value) {
    // Only the low 8 bits survive, and readByte gives them back unsigned: -1 is stored as FF and
    // read as 255.
    put(static_cast<uint32_t>(value), 1);
}
int Message::readByte() {
    return static_cast<int>(get(1));
}

void Message::writeBoolean(bool value) {
    put(value ? 1 : 0, 1);
}
bool Message::readBoolean() {
    // Only the byte 1 is true; 2 reads as false.
    return get(1) == 1;
}

void Message::write2Bytes(int value) {
    put(static_cast<uint32_t>(value), 2);
}
int Message::read2Bytes() {
    return static_cast<int>(get(2));
}

void Message::write3Bytes(int value) {
    put(static_cast<uint32_t>(value), 3);
}
int Message::read3Bytes() {
    // Unsigned, from 0 to 16777215, so a negative value does not come back as written.
    return static_cast<int>(get(3));
}

void Message::write4Bytes(int value) {
    put(static_cast<uint32_t>(value), 4);
}
int Message::read4Bytes() {
    // The 32 bits are reinterpreted as signed, so FFFFFFFF gives -1 and negative values survive
    // the round trip.
    return static_cast<int32_t>(static_cast<uint32_t>(get(4)));
}

void Message::write8Bytes(int64_t value) {
    put(static_cast<uint64_t>(value), 8);
}
int64_t Message::read8Bytes() {
    return static_cast<int64_t>(get(8));
}

void Message::writeFloat10000(float value) {
    // Keeps four decimals: 1.5 travels as 15000, and 0.00019 becomes 1 and is read as 0.0001.
    const float scaled = value * 10000.0f;
    // The cast truncates toward zero; values no int can hold saturate (NaN becomes 0) instead
    // of being undefined.
    int field;
    // NaN is tested first because it fails both comparisons below and would reach the cast. The
    // lower bound is strict since -2^31 itself fits an int.
    if (std::isnan(scaled))
        field = 0;
    else if (scaled >= 2147483648.0f)
        field = std::numeric_limits<int>::max();
    else if (scaled < -2147483648.0f)
        field = std::numeric_limits<int>::min();
    else
        field = static_cast<int>(scaled);
    write4Bytes(field);
}

float Message::readFloat10000() {
    return static_cast<float>(read4Bytes()) / 10000.0f;
}

double Message::readDouble() {
    // Takes the 8 bytes as the bit pattern of the double, with no scaling or rounding.
    return std::bit_cast<double>(get(8));
}

// ---- strings -------------------------------------------------------------------------

void Message::writeString(std::string_view utf8) {
    // Ill-formed text is converted to UTF-16 and back, then written by a second call. That call
    // ends only because toUtf8 yields valid UTF-8.
    if (!isValidUtf8(utf8)) {
        writeString(std::string_view(toUtf8(toUtf16(utf8))));
        return;
    }
    if (utf8.size() > static_cast<size_t>(MAX_STRING_BYTES)) {
        Log::line("TRYING TO WRITE A STRING OF MORE THAN 16777215 BYTES TO A MESSAGE");
        // A zero count still fills the field, so the reader gets an empty string and the fields
        // after it stay aligned.
        write3Bytes(0);
        return;
    }
    // The count is in bytes, not characters: "é" is written with a count of 2.
    write3Bytes(static_cast<int>(utf8.size()));
    writeBytesWithoutLength(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

void Message::writeString(std::u16string_view utf16) {
    writeString(std::string_view(toUtf8(utf16)));
}

void Message::writeString(const char* utf8) {
    // A null pointer is written as an empty string.
    writeString(utf8 ? std::string_view(utf8) : std::string_view());
}

std::string Message::readString() {
    std::vector<uint8_t> bytes = readCounted(3);
    std::string text(bytes.begin(), bytes.end());
    if (!isValidUtf8(text)) return toUtf8(toUtf16(text));
    return text;
}

std::u16string Message::readString16() {
    std::vector<uint8_t> bytes = readCounted(3);
    return toUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// ---- byte arrays ---------------------------------------------------------------------

void Message::writeBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() > static_cast<size_t>(MAX_BYTE_ARRAY)) {
        Log::line("TRYING TO WRITE MORE THAN 1000000 BYTES TO A MESSAGE");
        return;
    }
    write4Bytes(static_cast<int>(bytes.size()));
    writeBytesWithoutLength(bytes);
}

std::vector<uint8_t> Message::readBytes() {
    return readCounted(4);
}

void Message::writeBytesWithoutLength(std::span<const uint8_t> bytes) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw MessageError("Message: more than 2^31 - 1 bytes in one write");
    const int size = static_cast<int>(bytes.size());
    checkSpace(size);
    // The position is taken only after checkSpace, because growing the buffer invalidates
    // iterators.
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + index);
    index += size;
    wroteUpTo();
}

// Reads from the current index and, unlike get, never rewinds.
std::vector<uint8_t> Message::readBytes(int length) {
    requireAvailable(length);
    auto first = buffer.begin() + index;
    std::vector<uint8_t> out(first, first + length);
    index += length;
    return out;
}

// ---- buffer --------------------------------------------------------------------------

std::vector<uint8_t> Message::returnBytes() const {
    const size_t n = std::min(static_cast<size_t>(std::max(maxIndex, 0)), buffer.size());
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
}

void Message::moveIndexToEndOfMessage() {
    // Writes land at index, so after reading this makes further ones append instead of
    // overwriting.
    index = maxIndex;
}

} // namespace marrowby
