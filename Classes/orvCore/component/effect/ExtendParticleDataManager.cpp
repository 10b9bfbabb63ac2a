/*
 * Keeps the effect library's tables and answers lookups, builds effect groups, dispatches particle
 * events and lets an editor change entries. Emitters live in a tree of groups, layers and nested
 * children, while their particle records sit in a separate flat table keyed by the whole name
 * path. An event goes from fireEvent to the handler registered for its type, and the built-in
 * spawn handler comes back here to create another group. Deleting from the tree leaves the records
 * alone, and the reverse, so removing an effect completely takes a call for each.
 */
#include "orvCore/component/effect/ExtendParticleDataManager.h"

#include <cmath>

#include "engine/core/node.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/effect/SoundManager.h"

namespace cc {
namespace {

// The pointer leads into the map itself: it survives changes to other keys, but dangles once its
// own entry is erased. Replacing the entry assigns over the same object, so a held pointer then
// shows the new values.
template <class Table>
const typename Table::mapped_type* find(const Table& table, const std::string& key) {
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

std::vector<std::string> splitNamePath(const std::string& namePath) {
    return Tools::split(namePath, std::string(1, kNamePathSeparator));
}

}  // namespace

// --- Lookups ---

const ExtendParticleData* ExtendParticleDataManager::getParticleDataByNamePath(
    const std::string& namePath) const {
    const auto it = records_.find(namePath);
    return it == records_.end() ? nullptr : it->second.get();
}

// The caller becomes a co-owner, so the record stays alive after its entry is deleted or replaced.
// The plain pointer from getParticleDataByNamePath gives no such hold.
std::shared_ptr<const ExtendParticleData> ExtendParticleDataManager::getParticleDataShared(
    const std::string& namePath) const {
    const auto it = records_.find(namePath);
    return it == records_.end() ? nullptr : it->second;
}

const PathData* ExtendParticleDataManager::getPathData(const std::string& name) const {
    return find(paths_, name);
}

const PackedInfo* ExtendParticleDataManager::getPackedData(const std::string& name) const {
    return find(packed_, name);
}

const ParticleGroupEditorData* ExtendParticleDataManager::getParticleGroupEditorData(
    const std::string& name) const {
    return find(groups_, name);
}

const ParticleEmitterEditorData* ExtendParticleDataManager::getParticleEmitterEditorData(
    const std::vector<std::string>& names) const {
    // An emitter needs at least a group, a layer and its own name; shorter paths answer null.
    if (names.size() < 3) return nullptr;
    const ParticleGroupEditorData* group = find(groups_, names[0]);
    if (!group) return nullptr;
    const ParticleLayerEditorData* layer = find(group->layers, names[1]);
    if (!layer) return nullptr;
    const ParticleEmitterEditorData* emitter = find(layer->emitters, names[2]);
    // Names from the fourth on step down through child emitters, so five names reach a grandchild
    // of the emitter at names[2]. A missing child makes the pointer null and ends the loop.
    for (size_t i = 3; emitter && i < names.size(); ++i)
        emitter = find(emitter->children, names[i]);
    return emitter;
}

const ParticleCustomCreateZoneData* ExtendParticleDataManager::getCustomZoneData(
    const std::string& name) const {
    return find(zones_, name);
}

const ParticleClipTextureData* ExtendParticleDataManager::getClipTextureData(const std::string& name) const {
    return find(clips_, name);
}

const ParticleDynamicTextrueData* ExtendParticleDataManager::getDynamicTextureData(
    const std::string& name) const {
    return find(dynamicTextures_, name);
}

// --- Effect groups ---

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& groupName) const {
    // An installed builder decides alone: it also receives names the library lacks, and a null
    // from it is not retried against the library.
    if (builder_) return builder_(groupName);
    const ParticleGroupEditorData* group = find(groups_, groupName);
    return group ? group->createParticleGroup() : nullptr;
}

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& groupName,
                                                                    engine::Vec2 position) const {
    // Going through the other overload means groups from an installed builder are placed too.
    ParticleGroup* group = createParticleGroupByName(groupName);
    if (group) group->setPosition(position);
    return group;
}

// --- Events ---

void ExtendParticleDataManager::setEventHandler(int type, EventHandler handler) {
    // An empty function unregisters the type instead of being stored, because calling an empty
    // std::function throws and fireEvent does not test for one.
    if (handler) {
        handlers_[type] = std::move(handler);
    } else {
        handlers_.erase(type);
    }
}

const ExtendParticleDataManager::EventHandler* ExtendParticleDataManager::getEventHandler(int type) const {
    const auto it = handlers_.find(type);
    return it == handlers_.end() ? nullptr : &it->second;
}

void ExtendParticleDataManager::fireEvent(const EventData& event, engine::Node* emitter, engine::Node* owner,
                                          engine::Vec2 at) const {
    int type = 0;
    // An event whose type cannot be read as an id is dropped, as is one without a handler.
    if (!event.typeId(type)) return;
    const EventHandler* handler = getEventHandler(type);
    if (!handler) return;
    // A copy: the handler may replace itself.
    const EventHandler call = *handler;
    call(type, event.name, event.intValue, event.floatValue, event.stringValue, emitter, owner, at.x, at.y);
}

// Fills only the types that have no handler yet, so handlers set earlier are kept and a repeated
// call changes nothing.
void ExtendParticleDataManager::installDefaultHandlers() {
    if (!getEventHandler(kEventPlaySound)) {
        setEventHandler(kEventPlaySound, [](int, const std::string&, int, float, const std::string& sound,
                                            engine::Node*, engine::Node*, float, float) {
            SoundManager::getInstance()->playSound(sound, false, 1.0f, nullptr);
        });
    }
    if (!getEventHandler(kEventSpawnGroup)) {
        setEventHandler(kEventSpawnGroup,
                        [this](int type, const std::string& name, int, float, const std::string&,
                               engine::Node*, engine::Node* owner, float x, float y) {
                            // One above the effect that spawned it, as its sibling.
                            engine::Node* parent = owner ? owner->parent() : nullptr;
                            // The name must be in the library even while a group builder is
                            // installed. An owner that is null or has no parent spawns nothing, as
                            // the new group needs a parent to join.
                            if (!parent || !hasParticleGroup(name)) return;
                            ParticleGroup* group = createParticleGroupByName(name);
                            if (!group) return;
                            group->setTag(kSpawnedGroupTag);
                            group->setPosition(x, y);
                            // The type doubles as the z step: this handler is registered under
                            // kEventSpawnGroup, which is 1, so an owner at z 10 gets its spawned
                            // group at 11.
                            parent->add(group, owner->z() + type);
                        });
    }
}

// --- Editor maintenance ---

void ExtendParticleDataManager::DeleteParticleGroupEditorDataByName(const std::string& name) {
    groups_.erase(name);
}

// Systems that share the record keep their copy of the pointer; only later lookups miss it.
void ExtendParticleDataManager::DeleteExtendParticleDataByPath(const std::string& namePath) {
    records_.erase(namePath);
}

// The number of names picks the level: one erases a group, two a layer, three or more an emitter
// together with its children. A path that does not resolve changes nothing.
void ExtendParticleDataManager::DeleteParticleEditorDataByPath(const std::string& namePath) {
    const std::vector<std::string> names = splitNamePath(namePath);
    if (names.empty()) return;
    const auto group = groups_.find(names[0]);
    if (group == groups_.end()) return;
    if (names.size() == 1) {
        groups_.erase(group);
        return;
    }
    auto& layers = group->second.layers;
    const auto layer = layers.find(names[1]);
    if (layer == layers.end()) return;
    if (names.size() == 2) {
        layers.erase(layer);
        return;
    }
    std::map<std::string, ParticleEmitterEditorData>* emitters = &layer->second.emitters;
    // Stops one name short, leaving the map that holds the last one. With names g, l, a, b it
    // steps into the children of a and erases b there; with three names it does not run.
    for (size_t i = 2; i + 1 < names.size(); ++i) {
        const auto it = emitters->find(names[i]);
        if (it == emitters->end()) return;
        emitters = &it->second.children;
    }
    emitters->erase(names.back());
}

void ExtendParticleDataManager::addGroup(ParticleGroupEditorData group) {
    // The key is copied first because the group, including its name, is moved from in the same
    // call. The other add methods follow the same pattern.
    std::string key = group.name;
    groups_.insert_or_assign(std::move(key), std::move(group));
}

void ExtendParticleDataManager::addRecord(ExtendParticleData record) {
    std::string key = record.namePath;
    // Replacing swaps in a new shared object and leaves the old one untouched, so systems already
    // running keep the values they started with.
    records_.insert_or_assign(std::move(key), std::make_shared<const ExtendParticleData>(std::move(record)));
}

void ExtendParticleDataManager::addPath(PathData path) {
    std::string key = path.name;
    paths_.insert_or_assign(std::move(key), std::move(path));
}

void ExtendParticleDataManager::addCustomZone(ParticleCustomCreateZoneData zone) {
    std::string key = zone.name;
    zones_.insert_or_assign(std::move(key), std::move(zone));
}

void ExtendParticleDataManager::addClipTexture(ParticleClipTextureData clip) {
    std::string key = clip.name;
    clips_.insert_or_assign(std::move(key), std::move(clip));
}

void ExtendParticleDataManager::addDynamicTexture(ParticleDynamicTextrueData texture) {
    std::string key = texture.name;
    dynamicTextures_.insert_or_assign(std::move(key), std::move(texture));
}

void ExtendParticleDataManager::addPackedData(PackedInfo info) {
    std::string key = info.name;
    packed_.insert_or_assign(std::move(key), std::move(info));
}

void ExtendParticleDataManager::initTestData() {
    // A soft fountain: 30 white particles a second rising for a second, fading out.
    ExtendParticleData record;
    record.name = "emitter";
    record.namePath = "sample\\layer\\emitter";
    record.totalParticles = 30;
    record.blendSrc = 0x302;  // source alpha, one
    record.blendDst = 1;
    // Each timeline below holds the same value at 0 and at 100, so the fade comes from start alpha
    // 255 against end alpha 0, and the shrinking from start size 24 against end size 8.
    auto line = [&record](int type, std::vector<ExtendParticleData::TimeLinePropertyData> points) {
        record.timeLines[type].points = std::move(points);
    };
    line(ExtendParticleData::TL_COUNT_LIMIT, {{0, 30}, {100, 30}});
    line(ExtendParticleData::TL_LIFE, {{0, 1}, {100, 1}});
    line(ExtendParticleData::TL_ANGLE, {{0, 90}, {100, 90}});
    line(ExtendParticleData::TL_ANGLE_VAR, {{0, 20}, {100, 20}});
    line(ExtendParticleData::TL_SPEED, {{0, 120}, {100, 120}});
    line(ExtendParticleData::TL_SPEED_SCALE, {{0, 100}, {100, 100}});
    line(ExtendParticleData::TL_START_SIZE, {{0, 24}, {100, 24}});
    line(ExtendParticleData::TL_END_SIZE, {{0, 8}, {100, 8}});
    line(ExtendParticleData::TL_SIZE_SCALE, {{0, 100}, {100, 100}});
    // Both loops count through the enumerators, so the colour constants must stay consecutive. The
    // second stops at blue because the end alpha gets its own value.
    for (int c = ExtendParticleData::TL_START_RED; c <= ExtendParticleData::TL_START_ALPHA; ++c)
        line(c, {{0, 255}, {100, 255}});
    for (int c = ExtendParticleData::TL_END_RED; c <= ExtendParticleData::TL_END_BLUE; ++c)
        line(c, {{0, 255}, {100, 255}});
    line(ExtendParticleData::TL_END_ALPHA, {{0, 0}, {100, 0}});
    addRecord(std::move(record));

    ParticleEmitterEditorData emitter;
    emitter.name = "emitter";
    // Must equal the record's name path above, the key under which the record is stored.
    emitter.namePath = "sample\\layer\\emitter";
    ParticleLayerEditorData layer;
    layer.name = "layer";
    layer.namePath = "sample\\layer";
    // Built from the inside out: emplace copies the emitter here and the layer below, so later
    // changes to these locals would not reach the group.
    layer.emitters.emplace(emitter.name, emitter);
    ParticleGroupEditorData group;
    group.name = "sample";
    group.layers.emplace(layer.name, layer);
    addGroup(std::move(group));
}

}  // namespace cc
