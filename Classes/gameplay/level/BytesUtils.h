// BytesUtils: little-endian reads and writes of the fixed-width values of binary data files.
//
//   uint64_t pos = 0;
//   uint32_t count = 0;
//   BytesUtils::read(bytes, count, pos);   // false, count 0 and pos == BytesUtils::npos past the end
//
// Every read checks the bytes left. A read past the end yields 0 (or "") and moves the position to
// npos, so every later read fails as well: a caller may read a whole record and check once at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class BytesUtils {
public:
    using Bytes = std::span<const uint8_t>;

    // The position after a failed read; sticky, since no read succeeds from it.
    static constexpr uint64_t npos = UINT64_MAX;

    static bool read(Bytes bytes, bool& value, uint64_t& position);
    static bool read(Bytes bytes, int8_t& value, uint64_t& position);
    static bool read(Bytes bytes, uint8_t& value, uint64_t& position);
    static bool read(Bytes bytes, int16_t& value, uint64_t& position);
    static bool read(Bytes bytes, uint16_t& value, uint64_t& position);
    static bool read(Bytes bytes, int32_t& value, uint64_t& position);
    static bool read(Bytes bytes, uint32_t& value, uint64_t& position);
    static bool read(Bytes bytes, int64_t& value, uint64_t& position);
    static bool read(Bytes bytes, uint64_t& value, uint64_t& position);
    // Fills the string's current length with the next bytes.
    static bool read(Bytes bytes, std::string& value, uint64_t& position);

    // Steps over count bytes, with the same end check and failure as a read.
    static bool skip(Bytes bytes, uint64_t count, uint64_t& position);
    // True once a read or skip ran past the end.
    static bool failed(Bytes bytes, uint64_t position) { return position > bytes.size(); }

    static void write(std::vector<uint8_t>& bytes, bool value);
    static void write(std::vector<uint8_t>& bytes, int8_t value);
    static void write(std::vector<uint8_t>& bytes, uint8_t value);
    static void write(std::vector<uint8_t>& bytes, int16_t value);
    static void write(std::vector<uint8_t>& bytes, uint16_t value);
    static void write(std::vector<uint8_t>& bytes, int32_t value);
    static void write(std::vector<uint8_t>& bytes, uint32_t value);
    static void write(std::vector<uint8_t>& bytes, int64_t value);
    static void write(std::vector<uint8_t>& bytes, uint64_t value);
    static void write(std::vector<uint8_t>& bytes, const std::string& value);

    // Objects that turn themselves into bytes and back.
    class Serialize {
    public:
        virtual ~Serialize() = default;
        virtual std::vector<uint8_t> to_bytes() const = 0;
        explicit operator std::vector<uint8_t>() const { return to_bytes(); }
        // Fills the object from bytes; false (object unspecified) when they do not hold one.
        virtual bool from(Bytes bytes) = 0;
    };
};
