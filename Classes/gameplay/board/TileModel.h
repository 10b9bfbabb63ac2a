// TileModel: one board cell: the tile data of its bubble and properties, and the three marks that
// searches and the play layer set on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gameplay/level/TileData.h"

// The cell's tile data (TileData): empty (no bubble, no property) or normally 13 bytes. Byte 0 is the
// bubble type (BallProperty), bytes 1 to 12 the cell properties indexed by Property.

// Byte index of each cell property in the tile data.
enum class Property : int {
    SecondColor = 1,  // 0 none, 1-6 a colour the bubble also matches
    Slime = 2,
    Stone = 3,  // level
    Water = 4,
    Fire = 5,
    FlyBall = 6,
    Chain = 7,      // level
    Countdown = 8,  // turns left
    Ice = 9,
    Laser = 10,  // level 0-6
    Flip = 11,   // 0 none, 1 open, 2 or more closed
    Blocking = 12,
};

constexpr int toInt(Property property) {
    return static_cast<int>(property);
}

struct TileModel {
    static constexpr size_t kBytes = 13;

    uint8_t searchMark = 0;   // taken by a search; later searches skip the cell
    uint8_t destroyMark = 0;  // its bubble is being destroyed this turn
    uint8_t dropMark = 0;     // its bubble will fall
    TileData data;

    // Bubble type; 0 for an empty cell.
    int type() const { return data.byte(0); }
    // A bubble is there: data present and a non-zero type.
    bool occupied() const { return type() != 0; }
    // Property level; 0 when the data is too short to hold it.
    int get(Property property) const { return byteAt(static_cast<size_t>(property)); }
    int secondColor() const { return get(Property::SecondColor); }
    // A flip gate of 2 or more is closed.
    bool flipClosed() const { return get(Property::Flip) >= 2; }

    // True when the bubble shows the colour by its type or its second colour and no closed gate hides
    // it. Colour 0 matches nothing.
    bool matchesColor(int color) const {
        if (color == 0 || data.empty() || flipClosed()) return false;
        return data.byte(0) == color || secondColor() == color;
    }

    // True when none of slime, stone, water, fire, chain, ice, laser and blocking is set and the flip
    // gate is not closed: the properties that keep water, ice and slime from spreading onto a cell.
    bool acceptsSpread() const {
        return get(Property::Slime) == 0 && get(Property::Stone) == 0 && get(Property::Water) == 0 &&
               get(Property::Fire) == 0 && get(Property::Chain) == 0 && get(Property::Ice) == 0 &&
               get(Property::Laser) == 0 && get(Property::Blocking) == 0 && !flipClosed();
    }

    // Writers grow data shorter than 13 bytes to 13 zero-filled bytes first.
    void setType(int type) { setByte(0, type); }
    void set(Property property, int value) { setByte(static_cast<size_t>(property), value); }

    void clearMarks() { searchMark = destroyMark = dropMark = 0; }
    // Empties the cell: marks cleared, tile data removed.
    void clear() {
        clearMarks();
        data.clear();
    }

private:
    // Bytes past the data's length read as 0.
    int byteAt(size_t index) const { return index < kBytes ? data.byte(index) : 0; }
    void setByte(size_t index, int value) {
        if (data.size() < kBytes) data.resize(kBytes, 0);
        data[index] = static_cast<uint8_t>(value);
    }
};
