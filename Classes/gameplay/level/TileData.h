// TileData: the tile data of one board cell, held in place. It is empty (no bubble, no property) or,
// as the level files give it, 13 bytes: byte 0 the bubble type, bytes 1 to 12 the cell properties
// (second colour, slime, stone, water, fire, fly-ball, chain, count-down, ice, laser, flip, blocking).
//
// It behaves as a byte vector of at most 13 bytes (size, indexing, resize, assign, push_back,
// insert, comparison) but keeps its bytes inline with their count, so level records, board copies
// and searches allocate nothing per cell. Bytes past the count are always 0, so byte(i) reads any of
// the 13 places without a length check; writes past the 13th byte are dropped (nothing reads them).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

class TileData {
public:
    static constexpr size_t kCapacity = 13;

    using value_type = uint8_t;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = uint8_t&;
    using const_reference = const uint8_t&;
    using pointer = uint8_t*;
    using const_pointer = const uint8_t*;
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    constexpr TileData() = default;
    TileData(std::initializer_list<uint8_t> bytes) { append(bytes.begin(), bytes.end()); }
    TileData(size_t count, uint8_t value) { assign(count, value); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    static constexpr size_t capacity() { return kCapacity; }
    void reserve(size_t) {}

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    iterator begin() { return bytes_.data(); }
    iterator end() { return bytes_.data() + size_; }
    const_iterator begin() const { return bytes_.data(); }
    const_iterator end() const { return bytes_.data() + size_; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    uint8_t& operator[](size_t i) { return bytes_[i]; }
    const uint8_t& operator[](size_t i) const { return bytes_[i]; }
    uint8_t& front() { return bytes_[0]; }
    const uint8_t& front() const { return bytes_[0]; }
    uint8_t& back() { return bytes_[size_ - 1]; }
    const uint8_t& back() const { return bytes_[size_ - 1]; }
    // Any of the 13 places; 0 past the count.
    uint8_t byte(size_t i) const { return bytes_[i]; }

    void clear() {
        bytes_.fill(0);
        size_ = 0;
    }
    void resize(size_t count, uint8_t value = 0) {
        count = std::min(count, kCapacity);
        if (count > size_) {
            std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(size_),
                      bytes_.begin() + static_cast<std::ptrdiff_t>(count), value);
        } else {
            std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(count), bytes_.end(), uint8_t{0});
        }
        size_ = static_cast<uint8_t>(count);
    }
    void assign(size_t count, uint8_t value) {
        clear();
        resize(count, value);
    }
    template <std::input_iterator It>
    void assign(It first, It last) {
        clear();
        append(first, last);
    }
    void push_back(uint8_t value) {
        if (size_ < kCapacity) bytes_[size_++] = value;
    }
    void pop_back() {
        if (size_ > 0) bytes_[--size_] = 0;
    }
    // Inserts before pos; bytes pushed past the 13th place are dropped.
    template <std::input_iterator It>
    iterator insert(const_iterator pos, It first, It last) {
        const size_t at = static_cast<size_t>(pos - begin());
        TileData tail;
        tail.append(begin() + at, end());
        resize(at);
        append(first, last);
        append(tail.begin(), tail.end());
        return begin() + at;
    }
    iterator insert(const_iterator pos, uint8_t value) {
        const uint8_t one[1] = {value};
        return insert(pos, one, one + 1);
    }

    friend bool operator==(const TileData& a, const TileData& b) {
        return a.size_ == b.size_ && a.bytes_ == b.bytes_;
    }

private:
    template <std::input_iterator It>
    void append(It first, It last) {
        for (; first != last && size_ < kCapacity; ++first)
            bytes_[size_++] = static_cast<uint8_t>(*first);
    }

    std::array<uint8_t, kCapacity> bytes_{};
    uint8_t size_ = 0;
};
