// cc::InputStream: the forward-only reader of the editors' binary data files.
//
//   cc::InputStream stream(path);
//   if (stream.invalid()) { engine::log::debug("LoadFile :%s Failed!", path.c_str()); return; }
//   int count = stream.ReadJInt16();
//   ...
//   if (stream.failed()) return;  // truncated: keep what was complete
//
// Reads whose names carry a "J" are big-endian; the plain multi-byte reads take the bytes in
// little-endian order. Every read checks the bytes left: a read past the end yields 0 (or an empty
// text, or zero-filled bytes), moves the cursor to the end and sets a failure flag that stays set, so
// every later read also yields zeros. A text length of 32768 or more (negative as a signed 16-bit
// count) is a read failure too. Nothing is ever read or written outside the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

class InputStream {
public:
    // Reads the whole file through engine::Files (and so through the installed file-access delegate).
    explicit InputStream(const std::string& path);
    explicit InputStream(const char* path);
    // Reads the caller's memory without copying or owning it; it must outlive the stream.
    InputStream(const void* data, size_t size);
    virtual ~InputStream() = default;

    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    virtual bool isFileExist(const std::string& path) { return true; }

    // True when the file could not be read or holds no bytes.
    bool invalid() const { return size_ == 0; }
    // True once any read went past the end of the data (or met an impossible text length).
    bool failed() const { return failed_; }

    uint64_t size() const { return size_; }
    uint64_t position() const { return cursor_; }
    // Where the data stopped making sense: the byte at which the first failed read began, or the
    // position while no read has failed.
    uint64_t stoppedAt() const { return failed_ ? stoppedAt_ : cursor_; }
    uint64_t remaining() const { return size_ - cursor_; }

    int16_t ReadJInt16();
    uint16_t ReadJUInt16();
    int32_t ReadJInt32();
    uint32_t ReadJUInt32();
    int64_t ReadJInt64();
    int16_t ReadInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    int8_t ReadInt8();
    uint8_t ReadUInt8();
    // True only for a byte equal to 1.
    bool ReadBool();
    // One byte of decimal places p, then a big-endian 32-bit mantissa m: m / 10^p.
    float ReadJFloat();
    // Big-endian 16-bit byte count n, then n bytes of UTF-8.
    std::string ReadStringUTF8();
    // Big-endian 16-bit byte count n, one skipped byte, a mask byte k, then n bytes each XOR k.
    std::string ReadEncryptStringUTF8();

    // Fill the caller's pre-sized vector with raw bytes.
    void ReadInt8Array(std::vector<int8_t>& out);
    void ReadUInt8Array(std::vector<uint8_t>& out);
    // Copies n raw bytes; on a short read the buffer is zero-filled. Answers whether the bytes were there.
    bool read(void* buffer, size_t n);

    // A big-endian 16-bit count, then that many big-endian values; a negative count reads none.
    std::vector<int16_t> ReadArray1Int16();
    std::vector<int32_t> ReadArray1Int32();
    // A big-endian 16-bit count of lists, each read as above.
    std::vector<std::vector<int16_t>> ReadArray2Int16();
    std::vector<std::vector<int32_t>> ReadArray2Int32();

    void Skip(size_t n);
    // Cursor back to the first byte, for a fresh pass: the failure flag is cleared too.
    void reset() {
        cursor_ = 0;
        stoppedAt_ = 0;
        failed_ = false;
    }

private:
    // Answers the next n bytes and moves past them, or null (flagging failure) when fewer are left.
    const uint8_t* take(size_t n);
    uint64_t readBigEndian(size_t n);
    uint64_t readLittleEndian(size_t n);
    std::string readText(size_t length, uint8_t mask);
    void fail();

    std::vector<uint8_t> owned_;
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t cursor_ = 0;
    uint64_t stoppedAt_ = 0;
    bool failed_ = false;
};

}  // namespace cc
