// BubbleUtils: turns bubble type ids and tile data into bubble nodes with their property overlays,
// and supplies the frames that show a colour (dyed bubbles, aim-line dots).
//
//   Bubble* b = BubbleUtils::createBubble(tile, row, col);     // null when byte 0 names no bubble
//   b->addPropertySprite(BubbleUtils::createProperty(9, 1), 9, 1, 0);
//
// Frames are looked up by name in the current sheet-frame store (the sheets are loaded at preload);
// a missing frame leaves the bubble's picture empty. Nothing is pooled: initBubblePool and put do
// nothing and get answers null; every bubble is new and released by reference counting.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/media/sheet_frame.h"
#include "gameplay/board/TileModel.h"

class Bubble;
class Cover;

class BubbleUtils {
public:
    BubbleUtils() = delete;

    // The bubble of a type id with its row and column (see the table in the source): null for ids
    // without a bubble (0, 8, 10, 11, 17-25, 31, 42-199, ...). Every class keeps the exact id.
    static Bubble* createBubble(int type, int row, int col);
    static Bubble* _createBubble(int type, int row, int col);
    // The bubble of byte 0 plus an overlay for every later non-zero byte (fly-ball, index 6, at
    // depth 1 in front of the others at 0); null (and no overlay) when byte 0 names no bubble.
    static Bubble* createBubble(const TileData& tile, int row, int col);

    // The overlay of a property index (1-11) at a value; null for any other index.
    static Cover* createProperty(int index, int value);

    // The bubble frame of colours 1 to 6; null otherwise.
    static engine::SheetFrame* createColorSpriteFrame(int colour);
    // The aim-line dot of a ball type: "img/<colour>.png" for 1 to 6, "img/default.png" otherwise.
    static engine::SheetFrame* createAimDot(int colour);

    // Frame names behind the functions above ("" where there is none).
    static const char* bubbleFrameName(int type);
    static const char* aimDotFrameName(int colour);
    // The plain overlay frame of a property index at a value ("" for the animated and unknown ones).
    static std::string propertyFrameName(int index, int value);

    // Pooling hooks: no pooling takes place.
    static void initBubblePool();
    static void put(Bubble* bubble);
    static Bubble* get(int type, int row, int col);
    // Type id -> bubbles; always empty.
    static std::map<int, std::vector<engine::Ptr<Bubble>>>& bubblePool();
};
