// The in-memory model of "gameaction.bin": action type descriptions, action trees and records.
//
// A node's parameters are pool indexes, one per parameter position; which pool an index refers to
// follows from the element type of that position in the node's type description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cc {

struct SourceActionType {
    // How one parameter is stored in the file, and the pool that receives it.
    enum BaseElementType : int32_t {
        BASE_ELEMENT_INT = 1,          // big-endian 32-bit -> integers
        BASE_ELEMENT_SHORT = 2,        // big-endian 16-bit, sign-extended -> integers
        BASE_ELEMENT_FLOAT = 3,        // 32-bit integer / 100 -> floats
        BASE_ELEMENT_VEC2 = 4,         // two 32-bit integers -> 2D vectors
        BASE_ELEMENT_VEC2_SCALED = 5,  // two 32-bit integers, each / 100 -> 2D vectors
        BASE_ELEMENT_VEC3 = 6,         // three 32-bit integers -> 3D vectors
        BASE_ELEMENT_STRING = 7,       // 16-bit byte length and the bytes -> texts
    };

    std::string name;  // kept, not used
    std::vector<BaseElementType> elementTypes;
};

struct ActionData {
    int typeId = -1;       // -1: no node
    bool hasTree = false;  // set on the root of a record that carries a tree
    std::vector<int> params;
    std::vector<ActionData> children;
};

struct ControlActionData {
    bool hasInitData = false;
    engine::Vec2 offset{0, 0};                  // points, added to the node's position
    engine::Vec2 scale{1, 1};                   // absolute
    engine::Vec3 rotation{0, 0, 0};             // degrees, absolute
    engine::Color4B color{255, 255, 255, 255};  // red, green and blue colour the node; alpha is its opacity
    ActionData root;
};

// An editor action id for the lookup that reports the invalid id.
enum GameActionID : int { GAME_ACTION_ID_INVALID = -1 };

}  // namespace cc
