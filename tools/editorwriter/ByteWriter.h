// editorwriter::ByteWriter: appends values in the byte layouts of the editors' data files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editorwriter {

class ByteWriter {
public:
    void i8(int value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    // Big-endian.
    void i16(int value);
    void i32(int64_t value);
    void i64(int64_t value);
    // Little-endian.
    void le16(int value);
    void le32(int64_t value);
    void le64(int64_t value);
    // Big-endian 16-bit byte count, then the bytes.
    void text(const std::string& value);
    // Big-endian 16-bit byte count, a filler byte, the mask byte, then each byte XOR the mask.
    void maskedText(const std::string& value, uint8_t mask, uint8_t filler = 0);
    // One byte of decimal places, then the big-endian 32-bit mantissa.
    void decimal(uint8_t places, int32_t mantissa);
    void raw(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    void bigEndian(uint64_t value, int count);
    void littleEndian(uint64_t value, int count);
    std::vector<uint8_t> bytes_;
};

}  // namespace editorwriter
