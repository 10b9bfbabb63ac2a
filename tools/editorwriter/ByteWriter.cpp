/*
 * Appends values to one growing byte vector. The fixed-width methods widen their value to 64 bits
 * and pass it with a byte count to one of two loops, and the text and decimal methods are built
 * from those.
 */
#include "editorwriter/ByteWriter.h"

namespace editorwriter {

void ByteWriter::bigEndian(uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::littleEndian(uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Widening a negative value extends its sign, so the low bytes are its two's complement: -2 gives
// FF FE.
void ByteWriter::i16(int value) {
    bigEndian(static_cast<uint64_t>(value), 2);
}
void ByteWriter::i32(int64_t value) {
    bigEndian(static_cast<uint64_t>(value), 4);
}
void ByteWriter::i64(int64_t value) {
    bigEndian(static_cast<uint64_t>(value), 8);
}
void ByteWriter::le16(int value) {
    littleEndian(static_cast<uint64_t>(value), 2);
}
void ByteWriter::le32(int64_t value) {
    littleEndian(static_cast<uint64_t>(value), 4);
}
void ByteWriter::le64(int64_t value) {
    littleEndian(static_cast<uint64_t>(value), 8);
}

void ByteWriter::text(const std::string& value) {
    i16(static_cast<int>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
}

// The count is that of the unmasked text, and neither it, the filler nor the mask byte is XORed.
void ByteWriter::maskedText(const std::string& value, uint8_t mask, uint8_t filler) {
    i16(static_cast<int>(value.size()));
    i8(filler);
    i8(mask);
    for (char c : value)
        bytes_.push_back(static_cast<uint8_t>(c) ^ mask);
}

void ByteWriter::decimal(uint8_t places, int32_t mantissa) {
    i8(places);
    i32(mantissa);
}

}  // namespace editorwriter
