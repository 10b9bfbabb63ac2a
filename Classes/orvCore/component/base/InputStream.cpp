#include "orvCore/component/base/InputStream.h"

#include <cmath>
#include <cstring>

#include "engine/services/files.h"

namespace cc {

namespace {
// Texts carry a signed 16-bit length; 32768 and above is not a length an editor writes.
constexpr uint16_t kMaxTextLength = 0x7FFF;
}  // namespace

InputStream::InputStream(const std::string& path) : owned_(engine::Files::instance().readBytes(path)) {
    data_ = owned_.data();
    size_ = owned_.size();
}

InputStream::InputStream(const char* path) : InputStream(std::string(path ? path : "")) {}

InputStream::InputStream(const void* data, size_t size)
    : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

void InputStream::fail() {
    if (!failed_) stoppedAt_ = cursor_;
    failed_ = true;
    cursor_ = size_;
}

const uint8_t* InputStream::take(size_t n) {
    if (failed_ || n > remaining()) {
        fail();
        return nullptr;
    }
    const uint8_t* at = data_ + cursor_;
    cursor_ += n;
    return at;
}

uint64_t InputStream::readBigEndian(size_t n) {
    const uint8_t* p = take(n);
    if (!p) return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i)
        value = (value << 8) | p[i];
    return value;
}

uint64_t InputStream::readLittleEndian(size_t n) {
    const uint8_t* p = take(n);
    if (!p) return 0;
    uint64_t value = 0;
    for (size_t i = n; i > 0; --i)
        value = (value << 8) | p[i - 1];
    return value;
}

int16_t InputStream::ReadJInt16() {
    return static_cast<int16_t>(readBigEndian(2));
}
uint16_t InputStream::ReadJUInt16() {
    return static_cast<uint16_t>(readBigEndian(2));
}
int32_t InputStream::ReadJInt32() {
    return static_cast<int32_t>(readBigEndian(4));
}
uint32_t InputStream::ReadJUInt32() {
    return static_cast<uint32_t>(readBigEndian(4));
}
int64_t InputStream::ReadJInt64() {
    return static_cast<int64_t>(readBigEndian(8));
}
int16_t InputStream::ReadInt16() {
    return static_cast<int16_t>(readLittleEndian(2));
}
int32_t InputStream::ReadInt32() {
    return static_cast<int32_t>(readLittleEndian(4));
}
int64_t InputStream::ReadInt64() {
    return static_cast<int64_t>(readLittleEndian(8));
}
int8_t InputStream::ReadInt8() {
    return static_cast<int8_t>(readBigEndian(1));
}
uint8_t InputStream::ReadUInt8() {
    return static_cast<uint8_t>(readBigEndian(1));
}
bool InputStream::ReadBool() {
    return ReadUInt8() == 1;
}

float InputStream::ReadJFloat() {
    const uint8_t places = ReadUInt8();
    const int32_t mantissa = ReadJInt32();
    // The power is taken in double precision and narrowed before the division (large powers become inf).
    const float scale = static_cast<float>(std::pow(10.0, places));
    return static_cast<float>(mantissa) / scale;
}

std::string InputStream::readText(size_t length, uint8_t mask) {
    const uint8_t* p = take(length);
    if (!p) return {};
    std::string text(reinterpret_cast<const char*>(p), length);
    if (mask != 0) {
        for (char& c : text)
            c = static_cast<char>(static_cast<uint8_t>(c) ^ mask);
    }
    return text;
}

std::string InputStream::ReadStringUTF8() {
    const uint16_t length = ReadJUInt16();
    if (length > kMaxTextLength) {
        fail();
        return {};
    }
    return readText(length, 0);
}

std::string InputStream::ReadEncryptStringUTF8() {
    const uint16_t length = ReadJUInt16();
    if (length > kMaxTextLength) {
        fail();
        return {};
    }
    Skip(1);
    const uint8_t mask = ReadUInt8();
    return readText(length, mask);
}

void InputStream::ReadInt8Array(std::vector<int8_t>& out) {
    read(out.data(), out.size());
}

void InputStream::ReadUInt8Array(std::vector<uint8_t>& out) {
    read(out.data(), out.size());
}

bool InputStream::read(void* buffer, size_t n) {
    if (n == 0) return !failed_;
    const uint8_t* p = take(n);
    if (!p) {
        if (buffer) std::memset(buffer, 0, n);
        return false;
    }
    if (buffer) std::memcpy(buffer, p, n);
    return true;
}

namespace {
template <class T, class ReadOne>
std::vector<T> readList(InputStream& stream, ReadOne readOne) {
    std::vector<T> values;
    const int16_t count = stream.ReadJInt16();
    for (int16_t i = 0; i < count && !stream.failed(); ++i) {
        T value = readOne();
        if (stream.failed()) break;
        values.push_back(value);
    }
    return values;
}
}  // namespace

std::vector<int16_t> InputStream::ReadArray1Int16() {
    return readList<int16_t>(*this, [this] { return ReadJInt16(); });
}

std::vector<int32_t> InputStream::ReadArray1Int32() {
    return readList<int32_t>(*this, [this] { return ReadJInt32(); });
}

std::vector<std::vector<int16_t>> InputStream::ReadArray2Int16() {
    return readList<std::vector<int16_t>>(*this, [this] { return ReadArray1Int16(); });
}

std::vector<std::vector<int32_t>> InputStream::ReadArray2Int32() {
    return readList<std::vector<int32_t>>(*this, [this] { return ReadArray1Int32(); });
}

void InputStream::Skip(size_t n) {
    take(n);
}

}  // namespace cc
