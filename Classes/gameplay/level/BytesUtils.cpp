/*
 * Turns integers, bools and strings into bytes of a growing vector and back, lowest byte first
 * whatever the host's byte order. The integer overloads share two templates, one for reading and
 * one for writing, so the byte order is set in those alone. Each read or skip first passes one
 * bounds check, which either leaves the position alone or sets it to npos; the position moves
 * forward only after the bytes are taken. Writes append at the end and keep no position.
 */
#include "gameplay/level/BytesUtils.h"

#include <type_traits>

namespace {

// True when width bytes are left at position; else marks the failure.
bool take(BytesUtils::Bytes bytes, uint64_t width, uint64_t& position) {
    // The position is tested first so that the subtraction cannot wrap; adding width to position
    // instead could overflow for a huge width or npos. With 10 bytes, position 8 and width 4, 2 <
    // 4 fails.
    if (position > bytes.size() || bytes.size() - position < width) {
        position = BytesUtils::npos;
        return false;
    }
    return true;
}

template <class T>
bool readInteger(BytesUtils::Bytes bytes, T& value, uint64_t& position) {
    using U = std::make_unsigned_t<T>;
    if (!take(bytes, sizeof(T), position)) {
        value = 0;
        return false;
    }
    // Assembled unsigned, so that no sign bit spreads while shifting: bytes 34 12 (hex) give 0x34
    // | 0x12 << 8 = 0x1234.
    U result = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        result = static_cast<U>(result | (static_cast<U>(bytes[position + i]) << (8 * i)));
    }
    value = static_cast<T>(result);
    position += sizeof(T);
    return true;
}

template <class T>
void writeInteger(std::vector<uint8_t>& bytes, T value) {
    using U = std::make_unsigned_t<T>;
    // Unsigned here too, so negative values go out as two's complement: int16_t -2 is 0xFFFE,
    // written as FE FF.
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}

}  // namespace

// Any nonzero byte counts as true, though write stores only 0 or 1.
bool BytesUtils::read(Bytes bytes, bool& value, uint64_t& position) {
    uint8_t byte = 0;
    bool ok = readInteger(bytes, byte, position);
    value = byte != 0;
    return ok;
}

bool BytesUtils::read(Bytes bytes, int8_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}
bool BytesUtils::read(Bytes bytes, uint8_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}
bool BytesUtils::read(Bytes bytes, int16_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}
bool BytesUtils::read(Bytes bytes, uint16_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}
bool BytesUtils::read(Bytes bytes, int32_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}
bool BytesUtils::read(Bytes bytes, uint32_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}
bool BytesUtils::read(Bytes bytes, int64_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}
bool BytesUtils::read(Bytes bytes, uint64_t& value, uint64_t& position) {
    return readInteger(bytes, value, position);
}

// The caller sizes the string beforehand, as no length is read from the data. A failure empties
// it, so that length is lost for a retry.
bool BytesUtils::read(Bytes bytes, std::string& value, uint64_t& position) {
    if (!take(bytes, value.size(), position)) {
        value.clear();
        return false;
    }
    value.assign(reinterpret_cast<const char*>(bytes.data() + position), value.size());
    position += value.size();
    return true;
}

bool BytesUtils::skip(Bytes bytes, uint64_t count, uint64_t& position) {
    if (!take(bytes, count, position)) return false;
    position += count;
    return true;
}

void BytesUtils::write(std::vector<uint8_t>& bytes, bool value) {
    bytes.push_back(value ? 1 : 0);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, int8_t value) {
    writeInteger(bytes, value);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, uint8_t value) {
    writeInteger(bytes, value);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, int16_t value) {
    writeInteger(bytes, value);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, uint16_t value) {
    writeInteger(bytes, value);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, int32_t value) {
    writeInteger(bytes, value);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, uint32_t value) {
    writeInteger(bytes, value);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, int64_t value) {
    writeInteger(bytes, value);
}
void BytesUtils::write(std::vector<uint8_t>& bytes, uint64_t value) {
    writeInteger(bytes, value);
}

// Neither length nor terminator is written; a reader must learn the length some other way.
void BytesUtils::write(std::vector<uint8_t>& bytes, const std::string& value) {
    bytes.insert(bytes.end(), value.begin(), value.end());
}
