/*
 * Loads action records from a binary stream and turns them into engine actions on request. Reading
 * puts each parameter value into a shared pool and leaves only its index in the node, so creators
 * get values back through the pool lookups. Building goes from the leaves up, using the creators
 * registered by type id, and the result is cached per record as a prototype that is cloned for
 * each use. Creators must therefore be registered and the file read before an action is asked for.
 * Running one on a node first applies the record's initial state.
 */
#include "orvCore/component/effect/VelmActionDataManager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/services/log.h"
#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {

// The cache releases its actions here, where engine::Action is a complete type; the header only
// declares it.
VelmActionDataManager::~VelmActionDataManager() = default;

// ---- the file ----

void VelmActionDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    // A file that can't be opened is logged and leaves all earlier data as it was.
    if (stream.invalid()) {
        datafile::logLoadFailed(path);
        return;
    }
    // A read that stops early is reported with the number of complete records, and those remain
    // usable.
    if (!initWithStream(stream))
        datafile::warnStopped(path, stream, datafile::count(static_cast<size_t>(getActionCount()), "action"));
}

bool VelmActionDataManager::initWithStream(InputStream& stream) {
    bool complete = true;
    // A negative count is treated as zero, here and for the other counts in the file.
    const int typeCount = std::max<int>(0, stream.ReadJInt16());
    for (int t = 0; t < typeCount && complete; ++t) {
        SourceActionType type;
        type.name = stream.ReadStringUTF8();
        const int elements = std::max<int>(0, stream.ReadJInt16());
        for (int e = 0; e < elements && !stream.failed(); ++e)
            type.elementTypes.push_back(static_cast<SourceActionType::BaseElementType>(stream.ReadJInt16()));
        // A type that was cut short is not kept, and no record is read after it: nodes name types
        // by position and need the full element list to know their parameter widths.
        if (stream.failed()) {
            complete = false;
            break;
        }
        types_.push_back(std::move(type));
    }

    const int recordCount = complete ? std::max<int>(0, stream.ReadJInt16()) : 0;
    for (int r = 0; r < recordCount && complete && !stream.failed(); ++r) {
        ControlActionData record;
        // Both optional parts of a record are present only when their flag is exactly 1. This flag
        // is one byte, the one for the tree is two.
        if (stream.ReadInt8() == 1) {
            record.hasInitData = true;
            const int32_t ox = stream.ReadJInt32();
            const int32_t oy = stream.ReadJInt32();
            const int32_t sx = stream.ReadJInt32();
            const int32_t sy = stream.ReadJInt32();
            const int16_t rx = stream.ReadJInt16();
            const int16_t ry = stream.ReadJInt16();
            const int16_t rz = stream.ReadJInt16();
            const uint32_t argb = stream.ReadJUInt32();
            record.offset = {static_cast<float>(ox), static_cast<float>(oy)};
            // Scale is stored in hundredths, so 150 becomes 1.5; offset and rotation are whole
            // numbers.
            record.scale = {static_cast<float>(sx) / 100.0f, static_cast<float>(sy) / 100.0f};
            record.rotation = {static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz)};
            // The top byte goes last: 0x80FF4020 is split into 0xFF, 0x40, 0x20 and then 0x80.
            record.color = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                            static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
        }
        if (stream.ReadJInt16() == 1) {
            record.root.hasTree = true;
            if (!readActionData(stream, record.root)) complete = false;
        }
        // Checked once more because a record without a tree can also end in the middle of its
        // initial state.
        if (stream.failed()) complete = false;
        if (complete) records_.push_back(std::move(record));
    }
    // Catches a failed read of the record count itself, when the loop never ran.
    if (stream.failed()) complete = false;

    // These maps only serve to find repeated values during a read; the pools stay for lookups. A
    // later read still gets unused indices, because store numbers from the pool size.
    intIndex_.clear();
    floatIndex_.clear();
    vec2Index_.clear();
    vec3Index_.clear();
    return complete;
}

bool VelmActionDataManager::readActionData(InputStream& stream, ActionData& node, int depth) {
    // The root has depth 0, so the deepest level accepted is 63. The limit bounds the recursion
    // whatever the file says.
    if (depth >= kMaxTreeDepth) return false;
    node.typeId = stream.ReadJInt16();
    if (stream.failed()) return false;
    // A negative id is a valid empty node with no parameters or children in the stream, so reading
    // goes on after it.
    if (node.typeId < 0) return true;
    // Parameter widths are unknown for a type without a description: nothing after it can be read.
    if (node.typeId >= static_cast<int>(types_.size())) return false;
    const SourceActionType& type = types_[static_cast<size_t>(node.typeId)];

    const int count = std::max<int>(0, stream.ReadJInt16());
    // The total runs over all nodes, not per node, and is checked before the memory is taken.
    // Thirty-two nodes with 32767 slots each make 1048544 and pass; a thirty-third exceeds 1048576
    // and stops the read.
    parameterSlots_ += static_cast<size_t>(count);
    if (parameterSlots_ > kMaxParameterSlots) return false;
    node.params.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(type.elementTypes.size())) break;  // the rest takes no bytes
        if (!readParameter(stream, type.elementTypes[static_cast<size_t>(i)],
                           node.params[static_cast<size_t>(i)])) {
            return false;
        }
    }

    const int children = std::max<int>(0, stream.ReadJInt16());
    if (stream.failed()) return false;
    for (int c = 0; c < children; ++c) {
        node.children.emplace_back();
        // The reference to the new child stays valid during the call, since the recursion adds
        // only to that child's own subtree.
        if (!readActionData(stream, node.children.back(), depth + 1)) return false;
    }
    return !stream.failed();
}

// Returns the index of an equal value or appends a new one: 5, 7, 5 yields 0, 1, 0. Using the pool
// size as the next index works only while entries are never removed. Key is separate from the
// value because vectors are compared as a pair or tuple.
template <class T, class Key>
int VelmActionDataManager::store(std::map<int, T>& pool, std::map<Key, int>& dedup, const T& value,
                                 const Key& key) {
    auto found = dedup.find(key);
    if (found != dedup.end()) return found->second;
    const int index = static_cast<int>(pool.size());
    dedup.emplace(key, index);
    pool[index] = value;
    return index;
}

// Each case checks the stream before calling store, so a value from a failed read never enters a
// pool.
bool VelmActionDataManager::readParameter(InputStream& stream, SourceActionType::BaseElementType code,
                                          int& index) {
    auto scaled = [](int32_t v) { return static_cast<float>(v) / 100.0f; };
    switch (code) {
        // Both widths end in one pool, so a short 5 and an int 5 share an index.
        case SourceActionType::BASE_ELEMENT_INT:
        case SourceActionType::BASE_ELEMENT_SHORT: {
            const int v =
                code == SourceActionType::BASE_ELEMENT_INT ? stream.ReadJInt32() : stream.ReadJInt16();
            if (stream.failed()) return false;
            index = store(ints_, intIndex_, v, v);
            return true;
        }
        case SourceActionType::BASE_ELEMENT_FLOAT: {
            const float v = scaled(stream.ReadJInt32());
            if (stream.failed()) return false;
            index = store(floats_, floatIndex_, v, v);
            return true;
        }
        case SourceActionType::BASE_ELEMENT_VEC2:
        case SourceActionType::BASE_ELEMENT_VEC2_SCALED: {
            const int32_t x = stream.ReadJInt32();
            const int32_t y = stream.ReadJInt32();
            if (stream.failed()) return false;
            // The two codes have the same layout and pool and differ only in scale: 150 is kept as
            // 150 or becomes 1.5.
            const engine::Vec2 v = code == SourceActionType::BASE_ELEMENT_VEC2
                                       ? engine::Vec2{static_cast<float>(x), static_cast<float>(y)}
                                       : engine::Vec2{scaled(x), scaled(y)};
            index = store(vec2s_, vec2Index_, v, std::make_pair(v.x, v.y));
            return true;
        }
        case SourceActionType::BASE_ELEMENT_VEC3: {
            const int32_t x = stream.ReadJInt32();
            const int32_t y = stream.ReadJInt32();
            const int32_t z = stream.ReadJInt32();
            if (stream.failed()) return false;
            const engine::Vec3 v{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
            index = store(vec3s_, vec3Index_, v, std::make_tuple(v.x, v.y, v.z));
            return true;
        }
        case SourceActionType::BASE_ELEMENT_STRING: {
            std::string v = stream.ReadStringUTF8();
            if (stream.failed()) return false;
            index = store(strings_, stringIndex_, v, v);
            return true;
        }
    }
    return true;  // any other code takes no bytes; the slot keeps index 0
}

bool VelmActionDataManager::setInitDataTo(engine::Node* node, int actionId) const {
    const ControlActionData* record = getActionRecord(actionId);
    if (!node || !record || !record->hasInitData) return false;
    // The offset is added to the current position, while color, opacity, scale and rotation
    // replace what the node had. With an offset of (10, 0), a node at (100, 50) moves to (110,
    // 50), and to (120, 50) if applied again.
    node->setPosition(node->position() + record->offset);
    node->setColor(engine::Color3B{record->color.r, record->color.g, record->color.b});
    node->setOpacity(record->color.a);
    node->setScale(record->scale.x, record->scale.y);
    node->setRotation3d(record->rotation);
    return true;
}

const ControlActionData* VelmActionDataManager::getActionRecord(int actionId) const {
    if (actionId < 0 || actionId >= static_cast<int>(records_.size())) return nullptr;
    // The pointer leads into records_, so reading further records may invalidate it.
    return &records_[static_cast<size_t>(actionId)];
}

// ---- pools ----

namespace {
template <class T>
T lookup(const std::map<int, T>& pool, int index) {
    // find leaves the pool unchanged for an unknown index; an inserted default would disturb the
    // numbering in store.
    auto it = pool.find(index);
    return it == pool.end() ? T{} : it->second;
}
}  // namespace

int VelmActionDataManager::getIntDataByFindIndex(int index) const {
    return lookup(ints_, index);
}

float VelmActionDataManager::getFloatDataByFindIndex(int index) const {
    return lookup(floats_, index);
}

engine::Vec2 VelmActionDataManager::getVec2DataByFindIndex(int index) const {
    return lookup(vec2s_, index);
}

engine::Vec3 VelmActionDataManager::getVec3DataByFindIndex(int index) const {
    return lookup(vec3s_, index);
}

std::string VelmActionDataManager::getStringDataByFindIndex(int index) const {
    return lookup(strings_, index);
}

// ---- building ----

void VelmActionDataManager::registActionCreaterFunc(int typeId, CreaterFunc creater) {
    creaters_[typeId] = std::move(creater);
}

engine::Action* VelmActionDataManager::createGameActionBy(const ActionData& node) const {
    ActionList children;
    children.reserve(node.children.size());
    for (const ActionData& child : node.children) {
        // A child that builds nothing is left out without stopping its siblings: a sequence of
        // types 4, 59 and 16 gets two actions. The list holds each child until the creator has
        // used it.
        if (engine::Action* built = createGameActionBy(child)) children.emplace_back(built);
    }
    auto it = creaters_.find(node.typeId);
    // Without a creator for this type the whole subtree is lost, even though its children were
    // built.
    if (it == creaters_.end() || !it->second) return nullptr;
    return it->second(node, children);
}

engine::Action* VelmActionDataManager::getGameActionBy(int actionId) {
    auto cached = cache_.find(actionId);
    if (cached == cache_.end()) {
        const ControlActionData* record = getActionRecord(actionId);
        if (!record) return nullptr;
        engine::Action* built = createGameActionBy(record->root);
        // A failure is not cached, so a later call tries again, for example once the creators are
        // registered.
        if (!built) return nullptr;
        cached = cache_.emplace(actionId, engine::Ptr<engine::Action>(built)).first;
    }
    // The cached action is never handed out itself; tags and running state of one use stay off the
    // next.
    return cached->second->clone();
}

engine::Action* VelmActionDataManager::getGameActionBy(GameActionID actionId) {
    if (actionId == GAME_ACTION_ID_INVALID) engine::log::debug("InvalidValue Used");
    // The cast selects the int overload; without it this function would call itself. The invalid
    // id is only logged and then looked up like any other.
    return getGameActionBy(static_cast<int>(actionId));
}

bool VelmActionDataManager::runActionByNode(engine::Node* node, int actionId, int tag) {
    return runActionByNodeBy(node, actionId, nullptr, tag);
}

bool VelmActionDataManager::runActionByNodeBy(engine::Node* node, int actionId, const ActionWrapper& wrapper,
                                              int tag) {
    if (!node || !getActionRecord(actionId)) return false;
    // Held across the wrapper, which may add its own references or drop the action.
    const engine::Ptr<engine::Node> keep(node);
    // Runs before the action is built and stays in effect even if nothing can be run afterwards.
    setInitDataTo(node, actionId);
    engine::Action* action = getGameActionBy(actionId);
    // The wrapper is called even with a null action, so it can supply one where the record builds
    // none.
    if (wrapper) action = wrapper(action);
    if (!action) return false;
    // The tag is set after wrapping, so it lands on the action that really runs and not on one
    // inside it.
    if (tag >= 0) action->setTag(tag);
    return node->run(action) != nullptr;
}

}  // namespace cc
