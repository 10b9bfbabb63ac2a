// cc::VelmActionDataManager: the editor actions of "gameaction.bin", their value pools, and the
// engine actions built from them by id.
//
//   auto* actions = cc::VelmActionDataManager::getInstance();
//   actions->initWithFile("gameaction.bin");                 // once, at preload
//   actions->runActionByNode(node, 12, -1);                  // initial state, then a fresh copy of 12
//   engine::Action* a = actions->getGameActionBy(12);        // a fresh copy (autoreleased), or null
//
// The file (all numbers big-endian, counts signed 16-bit): the type descriptions (name, element
// codes), then the records (an optional initial state, an optional tree of nodes). A node is a type
// id (negative ends it), its parameters encoded by the element codes of its type, and its children.
// Every parameter value goes into one of five pools and the node keeps its pool index; equal values
// share one index.
//
// Reading is bounded: a read past the end, a type id beyond the descriptions, a tree deeper than
// kMaxTreeDepth or more than kMaxParameterSlots parameter slots in all stop the read; the records
// completed before stay, the one being read is dropped.
//
// Built actions are cached per id for the life of the instance (they are retained counted objects:
// tests end the instance with destroyInstance() before the engine context ends).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/math.h"
#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/effect/ActionData.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace cc {

class InputStream;

class VelmActionDataManager : public SingletonT<VelmActionDataManager> {
    friend class SingletonT<VelmActionDataManager>;

public:
    static constexpr int kNoTag = -1;
    static constexpr int kMaxTreeDepth = 64;
    static constexpr size_t kMaxParameterSlots = size_t{1} << 20;

    // The built children of a node, in order; each held while the list lives.
    using ActionList = std::vector<engine::Ptr<engine::Action>>;
    // Turns a node and its built children into one finite action (autoreleased), or null.
    using CreaterFunc = std::function<engine::Action*(const ActionData& node, const ActionList& children)>;
    // Wraps or replaces a built action (null when none was built); answers what is to run.
    using ActionWrapper = std::function<engine::Action*(engine::Action*)>;

    // ---- the file ----
    void initWithFile(const std::string& path);
    // Reads the whole stream (what initWithFile does after opening the file); false when the read
    // stopped early (what was complete is kept).
    bool initWithStream(InputStream& stream);
    // One node and its children; false when the read must stop (see above).
    bool readActionData(InputStream& stream, ActionData& node, int depth = 0);
    // Applies the record's initial state to the node; false (nothing changed) without one.
    bool setInitDataTo(engine::Node* node, int actionId) const;

    // ---- pools (the default of the kind for an index that is not there) ----
    int getIntDataByFindIndex(int index) const;
    float getFloatDataByFindIndex(int index) const;
    engine::Vec2 getVec2DataByFindIndex(int index) const;
    engine::Vec3 getVec3DataByFindIndex(int index) const;
    std::string getStringDataByFindIndex(int index) const;

    // ---- building ----
    void registActionCreaterFunc(int typeId, CreaterFunc creater);
    bool hasActionCreaterFunc(int typeId) const { return creaters_.count(typeId) != 0; }
    // Builds the tree below the node; null when it builds nothing.
    engine::Action* createGameActionBy(const ActionData& node) const;
    // A fresh copy of the action built for the id (autoreleased); null for an id that is not a
    // record or whose tree builds nothing.
    engine::Action* getGameActionBy(int actionId);
    // The same; logs "InvalidValue Used" for GAME_ACTION_ID_INVALID.
    engine::Action* getGameActionBy(GameActionID actionId);

    // Initial state, a fresh copy, the tag (when >= 0), run on the node. Answers whether an action
    // now runs; a missing node or an id that is not a record changes nothing.
    bool runActionByNode(engine::Node* node, int actionId, int tag = kNoTag);
    // The same, with the built action (possibly null) passed through the wrapper, when one is set,
    // and the wrapper's result tagged and run.
    bool runActionByNodeBy(engine::Node* node, int actionId, const ActionWrapper& wrapper, int tag = kNoTag);

    // ---- what was read ----
    const std::vector<SourceActionType>& getActionTypes() const { return types_; }
    int getActionCount() const { return static_cast<int>(records_.size()); }
    // The record of the id, or null.
    const ControlActionData* getActionRecord(int actionId) const;
    size_t getIntPoolSize() const { return ints_.size(); }
    size_t getFloatPoolSize() const { return floats_.size(); }
    size_t getVec2PoolSize() const { return vec2s_.size(); }
    size_t getVec3PoolSize() const { return vec3s_.size(); }
    size_t getStringPoolSize() const { return strings_.size(); }
    size_t getCachedActionCount() const { return cache_.size(); }

private:
    VelmActionDataManager() = default;
    ~VelmActionDataManager() override;

    template <class T, class Key>
    static int store(std::map<int, T>& pool, std::map<Key, int>& dedup, const T& value, const Key& key);
    bool readParameter(InputStream& stream, SourceActionType::BaseElementType code, int& index);

    std::map<int, CreaterFunc> creaters_;
    std::vector<SourceActionType> types_;
    std::vector<ControlActionData> records_;

    std::map<int, int> ints_;
    std::map<int, std::string> strings_;
    std::map<int, float> floats_;
    std::map<int, engine::Vec2> vec2s_;
    std::map<int, engine::Vec3> vec3s_;

    std::map<int, int> intIndex_;
    std::map<std::string, int> stringIndex_;
    std::map<float, int> floatIndex_;
    std::map<std::pair<float, float>, int> vec2Index_;
    std::map<std::tuple<float, float, float>, int> vec3Index_;

    std::map<int, engine::Ptr<engine::Action>> cache_;
    size_t parameterSlots_ = 0;
};

}  // namespace cc
