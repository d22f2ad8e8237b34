// The one binary format of the game: resources, files and the wire all use it.
// Big-endian numbers with no tags, so reader and writer must agree on the order of fields.
// A Message owns its buffer; it is filled or read by one thread at a time.
//
// Reading past the end of the data throws MessageError. The format has no checksum or
// recovery marks, so a caller decoding a resource, a file or a server reply catches the error
// and treats the whole message as unusable. A failed read consumes nothing: `index` stays at
// the start of the field (after the rewind of a fresh message).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class MessageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Message {
public:
    // Empty: a 1024-byte buffer, nothing written yet. The first single-byte read rewinds to 0.
    Message();
    // Wraps bytes (moved in, not copied) for reading from the start.
    explicit Message(std::vector<uint8_t> bytes);

    // ---- fixed-size fields ---------------------------------------------------------------
    void writeByte(int value);         // low 8 bits
    int readByte();                    // 0..255
    void writeBoolean(bool value);     // 1 or 0
    bool readBoolean();                // true only for the byte 1
    void write2Bytes(int value);       // low 16 bits
    int read2Bytes();                  // 0..65535
    void write3Bytes(int value);       // low 24 bits
    int read3Bytes();                  // 0..16777215
    void write4Bytes(int value);       // two's complement
    int read4Bytes();                  // signed
    void write8Bytes(int64_t value);   // two's complement
    int64_t read8Bytes();              // signed
    void writeFloat10000(float value); // value * 10000 truncated toward zero, as 4 bytes
    float readFloat10000();
    double readDouble(); // IEEE 754 bit pattern in 8 bytes

    // ---- strings: a 24-bit UTF-8 byte count, then the bytes -------------------------------
    static constexpr int MAX_STRING_BYTES = 16777215;
    // Malformed UTF-8 is written with U+FFFD in place of the bad sequences. A string longer
    // than MAX_STRING_BYTES cannot be described by its count: it is logged and written empty.
    void writeString(std::string_view utf8);
    void writeString(std::u16string_view utf16);
    // A null pointer is a missing string and is written as the empty string.
    void writeString(const char* utf8);
    std::string readString(); // UTF-8; malformed bytes come back as U+FFFD
    std::u16string readString16();

    // ---- byte arrays ---------------------------------------------------------------------
    static constexpr int MAX_BYTE_ARRAY = 1000000;
    // A 32-bit count, then the bytes. Over MAX_BYTE_ARRAY: logged, and nothing is written.
    void writeBytes(std::span<const uint8_t> bytes);
    std::vector<uint8_t> readBytes();
    // The bytes alone; the reader must know how many.
    void writeBytesWithoutLength(std::span<const uint8_t> bytes);
    // Copies length bytes at index. Unlike every other read it does not rewind a fresh message.
    std::vector<uint8_t> readBytes(int length);

    // ---- buffer --------------------------------------------------------------------------
    // Makes room for size more bytes at index, doubling the capacity as often as needed.
    void checkSpace(int size);
    // What was written: the first maxIndex bytes, without the spare capacity.
    std::vector<uint8_t> returnBytes() const;
    // Further writes append after the existing data.
    void moveIndexToEndOfMessage();

    int index = 0;
    int maxIndex = 0;
    std::vector<uint8_t> buffer;
    bool alreadyAtIndexZero = false;

private:
    void put(uint64_t value, int size);
    uint64_t get(int size);
    void requireAvailable(int64_t size) const;
    std::vector<uint8_t> readCounted(int countSize);
    void wroteUpTo() {
        if (index > maxIndex) maxIndex = index;
    }
};

} // namespace marrowby
