// cc::ExtendParticleDataManager: the effect library "ParticleEx/particle.bin", read once at preload,
// and everything built from it: effect groups by name, motion path actions and the event handlers of
// particle systems and paths.
//
//   auto* effects = cc::ExtendParticleDataManager::getInstance();
//   effects->initWithFile("ParticleEx/particle.bin");                          // preload, once
//   cc::ParticleGroup* group = effects->createParticleGroupByName("dead_red");  // may be null
//   if (group) { group->setPosition(0, 0); bubble->add(group, 10); }
//
// Tables are ordered maps keyed by name (byte-wise order); the first of two equal keys in the file is
// kept. Lookups of a key the library lacks answer null. A damaged file is read up to its last whole
// entry (each read is bounded; nothing after the damage is taken); a missing file leaves the library
// empty.
//
// Tests of code that shows effects may install a group builder: while one is installed it makes
// every group asked for by name, in place of the library.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/particle/ExtendParticleData.h"
#include "orvCore/component/effect/particle/ParticleEditorData.h"
#include "orvCore/component/effect/particle/PathData.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace cc {

class InputStream;
class ParticleNode;

class ExtendParticleDataManager : public SingletonT<ExtendParticleDataManager> {
    friend class SingletonT<ExtendParticleDataManager>;

public:
    static constexpr const char* kLibraryFile = "ParticleEx/particle.bin";
    // Tag of the action that runs a node's motion path.
    static constexpr int kPathActionTag = 345;
    // Tag of effect groups that effects spawn themselves (events and particle deaths).
    static constexpr int kSpawnedGroupTag = 678;
    // Event types with built-in handlers.
    static constexpr int kEventPlaySound = 0;
    static constexpr int kEventSpawnGroup = 1;
    // Emitters nest at most this deep below a layer; a deeper tree ends the read.
    static constexpr int kMaxEmitterDepth = 16;

    // (event type, name, int value, float value, string value, emitting node, owner group node, x, y)
    using EventHandler = std::function<void(int type, const std::string& name, int intValue, float floatValue,
                                            const std::string& stringValue, engine::Node* emitter,
                                            engine::Node* owner, float x, float y)>;
    using GroupBuilder = std::function<ParticleGroup*(const std::string& groupName)>;

    // --- Reading ---
    // Reads the library file; true when it was read to its end. A missing file reads nothing.
    bool initWithFile(const std::string& path);
    // Reads an opened stream front to back (tests and fuzzing read memory this way).
    bool initWithStream(InputStream& stream);

    int getVersion() const { return version_; }
    const std::string& getLabel() const { return label_; }
    // Drawing of editor helpers (zone outlines); the reader switches it off.
    bool isEditorDisplay() const { return editorDisplay_; }
    void setEditorDisplay(bool on) { editorDisplay_ = on; }

    // --- Lookups (null for a name the library lacks) ---
    const ExtendParticleData* getParticleDataByNamePath(const std::string& namePath) const;
    // The record shared: particle systems hold their record this way, so it outlives the table.
    std::shared_ptr<const ExtendParticleData> getParticleDataShared(const std::string& namePath) const;
    const PathData* getPathData(const std::string& name) const;
    bool isPackedDataExist(const std::string& name) const { return packed_.count(name) != 0; }
    const PackedInfo* getPackedData(const std::string& name) const;
    const ParticleGroupEditorData* getParticleGroupEditorData(const std::string& name) const;
    bool hasParticleGroup(const std::string& name) const { return groups_.count(name) != 0; }
    // The emitter at (group, layer, emitter, child, ...) in the tree.
    const ParticleEmitterEditorData* getParticleEmitterEditorData(
        const std::vector<std::string>& names) const;
    const ParticleCustomCreateZoneData* getCustomZoneData(const std::string& name) const;
    const ParticleClipTextureData* getClipTextureData(const std::string& name) const;
    const ParticleDynamicTextrueData* getDynamicTextureData(const std::string& name) const;

    const std::map<std::string, ParticleGroupEditorData>& getGroups() const { return groups_; }
    using RecordTable = std::map<std::string, std::shared_ptr<const ExtendParticleData>>;
    const RecordTable& getRecords() const { return records_; }
    const std::map<std::string, PathData>& getPaths() const { return paths_; }

    // --- Effect groups ---
    // A new autoreleased group with all its layers and systems, or null when the library has no
    // group of that name. The caller places it and adds it to a parent.
    ParticleGroup* createParticleGroupByName(const std::string& groupName) const;
    // The same, placed at a position.
    ParticleGroup* createParticleGroupByName(const std::string& groupName, engine::Vec2 position) const;

    void setGroupBuilder(GroupBuilder builder) { builder_ = std::move(builder); }
    bool hasGroupBuilder() const { return static_cast<bool>(builder_); }

    // --- Events ---
    void setEventHandler(int type, EventHandler handler);
    // The handler of a type, or null.
    const EventHandler* getEventHandler(int type) const;
    // Calls the handler of the event's type (truncated to an integer) when there is one.
    void fireEvent(const EventData& event, engine::Node* emitter, engine::Node* owner, engine::Vec2 at) const;

    // --- Motion paths ---
    // The action wrapped in the ease of that id, or null (id 0, ids above 30, a null or endless action).
    static engine::Action* createEaseAction(int easeId, engine::Action* action);
    // A new action running the path's steps on the node, or null when the node is null, the path is
    // unknown or has no steps, or the path's ease gives no action.
    engine::Action* getPathAction(const std::string& pathName, engine::Node* node) const;
    // Places the node at its base position plus the path's randomised start offset and runs the path
    // on it under kPathActionTag. Nothing for a null node or an unknown (or empty) path name.
    void runPathToNode(const std::string& pathName, ParticleNode* node) const;

    // --- Editor maintenance ---
    void DeleteParticleGroupEditorDataByName(const std::string& name);
    void DeleteExtendParticleDataByPath(const std::string& namePath);
    // Erases the group, layer or emitter that the name path points at from the tree.
    void DeleteParticleEditorDataByPath(const std::string& namePath);
    // Fills the tables with a built-in sample effect ("sample": one layer, one emitter) for the editor.
    void initTestData();

    // Adds or replaces entries (the editor builds effects this way; tests too).
    void addGroup(ParticleGroupEditorData group);
    void addRecord(ExtendParticleData record);
    void addPath(PathData path);
    void addCustomZone(ParticleCustomCreateZoneData zone);
    void addClipTexture(ParticleClipTextureData clip);
    void addDynamicTexture(ParticleDynamicTextrueData texture);
    void addPackedData(PackedInfo info);

private:
    ExtendParticleDataManager() = default;

    class Reader;
    void installDefaultHandlers();

    int version_ = 0;
    std::string label_;
    bool editorDisplay_ = false;
    std::map<std::string, ParticleGroupEditorData> groups_;
    RecordTable records_;
    std::map<std::string, ParticleCustomCreateZoneData> zones_;
    std::map<std::string, ParticleClipTextureData> clips_;
    std::map<std::string, ParticleDynamicTextrueData> dynamicTextures_;
    std::map<std::string, PathData> paths_;
    std::map<std::string, PackedInfo> packed_;
    std::map<int, EventHandler> handlers_;
    GroupBuilder builder_;
};

}  // namespace cc
