// cc::TeachDataManager: the editor-made tutorials of "teachData.bin".
//
//   cc::TeachDataManager* teach = cc::TeachDataManager::getInstance();
//   teach->initWithFile("teachData.bin");                       // once, at preload
//   int type = teach->getTeachDataSourceTypeByIndex(0, 2);      // step 2 of tutorial 0, -1 when absent
//   const engine::Rect& target = teach->getTeachRectDataBy(0, 2, 0);
//
// The file holds a table of step types, each with the list of value kinds its steps carry (the
// position of a description is its step-type id), then the tutorials, each an ordered list of steps.
// A step names its type and holds one pool index per field; equal values of a family share one pool
// entry, indexes given in order of first appearance. The typed getters resolve a field's index in
// the pool they name (they do not check the field's declared kind) and answer a shared default when
// the address or the pool entry does not exist.
//
// Bad data: a truncated file keeps the steps read whole before the break (logged); nothing is read
// outside the bytes. Fields beyond a step type's description read nothing from the file and hold
// pool index 0; they are not stored one by one, so a step may declare up to 32767 of them cheaply.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "orvCore/component/base/SingletonT.h"

namespace cc {

class InputStream;

// A step type's description: its name (kept, not used) and the value kind of each field.
struct SourceTeachType {
    enum BaseElementType : int32_t {
        BET_INT = 1,     // big-endian 32-bit integer            -> integers
        BET_STRING = 2,  // 16-bit byte length + UTF-8            -> texts
        BET_RECT = 3,    // four 32-bit integers x, y, w, h       -> rectangles
        BET_FLOAT = 4,   // 32-bit integer / 100                  -> decimals
        BET_ANI = 5,     // two 16-bit integers (file id, action) -> animation pairs
        BET_CHOICE = 6,  // 16-bit integer                        -> integers
        BET_POINT = 7,   // two 32-bit integers / 100             -> points
        BET_ACTION = 8,  // 16-bit integer (editor action id)     -> integers
    };

    std::string name;
    std::vector<BaseElementType> elements;
};

// One step: its step-type id and one pool index per field.
struct TeachData {
    int32_t sourceType = -1;
    // The number of fields the step declares.
    int32_t fieldCount = 0;
    // The pool indexes of the first fields (those the step type describes); later fields hold 0.
    std::vector<int32_t> dataIndexes;

    // The pool index of a field (0 for a field without a stored index).
    int32_t indexAt(int field) const {
        return field >= 0 && field < static_cast<int>(dataIndexes.size()) ? dataIndexes[field] : 0;
    }
};

class TeachDataManager : public SingletonT<TeachDataManager> {
    friend class SingletonT<TeachDataManager>;

public:
    // Reads the file; a missing or empty one logs "LoadFile :%s Failed!" and leaves the data as it
    // was. Loading appends to what is held.
    void initWithFile(const std::string& path);
    // The same from a stream (tests, fuzzing); answers whether the data was read to its end.
    bool loadTeachData(InputStream& stream, const std::string& name);

    int getTeachDataCount() const;
    // Steps of a tutorial; -1 for an index outside the tutorials.
    int getTeachDataCountByIndex(int teach) const;
    // The step's type id; -1 when either index is out of range.
    int getTeachDataSourceTypeByIndex(int teach, int step) const;
    // The step; a shared empty step (type -1, no fields) when an index is out of range.
    const TeachData& getTeachDataByIndex(int teach, int step) const;
    // All three indexes are non-negative and in range (the field against the step's field count).
    bool checkIndexVaild(int teach, int step, int field) const;

    // Typed getters by (tutorial, step, field); defaults when the address or the pool entry is absent.
    int getTeachIntDataBy(int teach, int step, int field) const;                      // 0
    const std::string& getTeachStringDataBy(int teach, int step, int field) const;    // ""
    float getTeachFloatDataBy(int teach, int step, int field) const;                  // 0
    const engine::Rect& getTeachRectDataBy(int teach, int step, int field) const;     // zero rectangle
    const engine::Vec2& getTeachVec2DataBy(int teach, int step, int field) const;     // (0, 0)
    int getTeachListDataBy(int teach, int step, int field) const;                     // -1 (integers pool)
    int getTeachActionDataBy(int teach, int step, int field) const;                   // -1 (integers pool)
    const std::vector<int>& getTeachAniDataBy(int teach, int step, int field) const;  // [-1, -1]

    const std::vector<SourceTeachType>& getSourceTeachTypes() const { return types_; }
    // Pool sizes, for tests of the sharing of equal values.
    size_t getIntPoolSize() const { return integers_.size(); }
    size_t getStringPoolSize() const { return texts_.size(); }
    size_t getFloatPoolSize() const { return floats_.size(); }
    size_t getRectPoolSize() const { return rects_.size(); }
    size_t getVec2PoolSize() const { return points_.size(); }
    size_t getAniPoolSize() const { return aniPairs_.size(); }

private:
    TeachDataManager() = default;

    // The step's index for the field in a pool of `poolSize` entries, or -1.
    int resolve(int teach, int step, int field, size_t poolSize) const;

    std::vector<SourceTeachType> types_;
    std::vector<std::vector<TeachData>> teaches_;
    // Pools, by pool index (indexes are dense, from 0).
    std::vector<int32_t> integers_;
    std::vector<std::string> texts_;
    std::vector<float> floats_;
    std::vector<engine::Vec2> points_;
    std::vector<engine::Rect> rects_;
    std::vector<std::vector<int>> aniPairs_;
};

}  // namespace cc
