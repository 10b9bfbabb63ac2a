// velmrt::ParticleSystemExtend: the effect library's particle system. Like the engine's particle
// emitter it emits, moves and retires particles, but almost every parameter comes from a timeline of
// its extended particle record (cc::ExtendParticleData), sampled over the emission cycle or over each
// particle's life. It adds emission zones (rectangle, ellipse, a pixel zone of the library), four
// colour modes, evenly fanned and burst emission, per-particle sub-systems, events, death groups and
// frame-animated textures. velmrt::ParticleSystemQuadExtend draws it; it is what effects create.
//
//   auto* sparks = velmrt::ParticleSystemQuadExtend::create();
//   sparks->initWithExtendParticalDataNamePath("boom\\main\\sparks");   // false without a record
//   layer->add(sparks);                                                // updates from entering the stage
//
// It derives from the engine's emitter for the node, its texture, blend, shader state and playable
// interfaces and its stage scheduling (per-frame update at priority 1 from entering to leaving the
// stage); the engine emitter's own particle arrays stay at one unused slot.
//
// One update (dt times globleTimeScale_): emission control (rate or bursts, limit from timeline 0),
// the cycle's events, the end of a cycle; aging and the particles' events; dead particles retired
// (death groups spawned, the last living particle moved into the free slot, sub-system children
// swapped along); the finish test; motion, colour, size and spin; the quads rebuilt and uploaded.
//
// Memory: a system and its sub-systems belong to one effect tree, whose cc::ParticleTreeBudget
// bounds the particles the whole tree allocates; a capacity or a sub-system list that does not fit
// is not built. Growing the capacity makes every new array, quad buffer and sub-system child first
// and takes them only when all exist, so a failure leaves the system as it was.
//
// Finishing: a system with a record that does not loop forever finishes once elapsed passes the
// duration with no particle left and its cycles done reached the loop count: its update stops, it
// calls finishCallback, and with auto-remove on finish it calls removeCallback and leaves its
// parent with cleanup. Looping systems never finish; stopped systems (stopSystem) neither.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/counted.h"
#include "engine/nodes/particle_emitter.h"
#include "orvCore/component/effect/particle/ExtendParticleData.h"
#include "orvCore/component/effect/particle/ParticleDataExtend.h"
#include "orvCore/component/effect/particle/ParticleEditorData.h"
#include "orvCore/component/effect/particle/ParticleNode.h"
#include "orvCore/component/effect/particle/ParticleTreeBudget.h"

namespace engine {
class ShaderState;
class ShapeNode;
}  // namespace engine

namespace velmrt {

class ParticleSystemQuadExtend;

class ParticleSystemExtend : public engine::ParticleEmitter, public cc::ParticleNode {
public:
    // 16-bit quad indices address at most this many particles.
    static constexpr int kMaxParticles = 16384;
    enum EmitterMode : int { MODE_GRAVITY = 0, MODE_RADIUS = 1 };
    enum PositionType : int { POSITION_FREE = 0, POSITION_RELATIVE = 1, POSITION_GROUPED = 2 };
    enum ZoneType : int { ZONE_RECTANGLE = 0, ZONE_ELLIPSE = 1, ZONE_CUSTOM = 2 };
    enum ColorMode : int { COLOR_ALL = 0, COLOR_CONSTANT = 1, COLOR_ALPHA_ONLY = 2, COLOR_RGB_ONLY = 3 };

    using SubSystemList = std::vector<engine::Ptr<ParticleSystemQuadExtend>>;
    using SubSystemTable = std::map<std::string, SubSystemList>;

    // --- Class-wide values ---
    // Systems on the stage, each retained while listed.
    static const std::vector<ParticleSystemExtend*>& getAllParticleSystems();
    // Multiplies the count limit of timeline 0 (1.0).
    static float __totalParticleCountFactor;
    static void setTotalParticleCountFactor(float factor) { __totalParticleCountFactor = factor; }
    // Multiplies every frame's time step (1.0).
    static float globleTimeScale_;
    // While allPause_ is set and pauseStepTime_ is below 1, no system updates.
    static bool allPause_;
    static float pauseStepTime_;
    // Opacity of the editor's debug squares on groups and layers; 0 (off) once a library is read.
    static int ParticleDebugShowOpacity;
    // The emitter whose emission zone the editor outlines while the library's editor display is on.
    static std::string EditorSelectedNamePath;

    ~ParticleSystemExtend() override;
    engine::Node* asNode() override { return this; }

    // --- Set-up ---
    bool initWithCapacity(int n) override { return initWithTotalParticles(n); }
    // Per-particle arrays for n particles (1 to kMaxParticles); active, free, gravity mode,
    // premultiplied alpha.
    virtual bool initWithTotalParticles(int n);
    // Binds the record of the name path (false when the library has none), copies its options,
    // chooses the texture and restarts.
    bool initWithExtendParticalDataNamePath(const std::string& namePath);
    void refreshBaseOptionsFromExtendParticleData();
    // The same for the system or sub-system found along names[from...] below this one.
    bool refreshBaseOptionsFromExtendParticleData(const std::vector<std::string>& names, size_t from = 0);
    const cc::ExtendParticleData* getExtendParticleData() const { return record_.get(); }
    const std::string& getNamePath() const { return namePath_; }

    // --- Control ---
    // Back to emitting with no particles: path restarted, counters cleared, update scheduled; the
    // same for every sub-system.
    void resetSystem();
    // Inactive with emissions paused, elapsed at the duration, cycles at the loop count; the same for
    // every sub-system. Living particles run out.
    void stopSystem();
    void start() override { resetSystem(); }
    void stop() override { stopSystem(); }
    // Here and in every sub-system.
    void pauseEmissions();
    void resumeEmissions();
    bool isEmissionsPaused() const { return areEmissionsPaused(); }
    bool isFull() const { return count_ >= totalParticles_; }
    bool isFinished() const { return finished_; }
    // Births up to n particles (below the capacity), unless emissions are paused.
    void addParticles(int n);
    // Sub-systems: with one name, a list of children (one per particle slot) made from the record of
    // this name path + "\" + name, when the library has it and the list is new. With more names, the
    // first name's list (made when missing) and then the rest of the names below each of its children.
    void addParticleSystem(const std::vector<std::string>& names, int zOrder);
    const SubSystemTable& getSubSystems() const { return subSystems_; }

    // --- Per frame ---
    void update(float dt) override;
    virtual void updateWithNoTime() { update(0); }
    virtual void updateParticleQuads() {}

    // --- State ---
    int getParticleCount() const { return count_; }
    int getTotalParticles() const { return totalParticles_; }
    // Above the capacity: sub-system lists grow, the arrays (and quads) are made anew for n; else
    // only the total changes. Either way the system restarts. Values are kept within 0..kMaxParticles;
    // a failed allocation, or a growth the tree's budget refuses, leaves the old capacity and does
    // not restart.
    virtual void setTotalParticles(int n);
    int getCapacity() const { return capacity_; }

    // --- The effect tree ---
    // The budget of the tree this system belongs to; a system that was given none is the root of a
    // tree of its own.
    cc::ParticleTreeBudget& treeBudget();
    // Puts this system and all its sub-systems into a tree (taking nothing from its budget).
    void shareTreeBudget(const std::shared_ptr<cc::ParticleTreeBudget>& budget);
    // The particles this system and all its sub-systems hold.
    int64_t treeParticles() const;
    float getElapsed() const { return elapsed_; }
    int getCyclesDone() const { return cyclesDone_; }
    float getEmissionRate() const { return emissionRate_; }
    int getEmitterMode() const { return emitterMode_; }
    int getPositionType() const { return positionType_; }
    float getDuration() const { return duration_; }
    bool isLoopForever() const { return loopForever_; }
    int getLoopCount() const { return loopCount_; }
    const ParticleDataExtend& getParticleData() const { return data_; }
    ParticleDataExtend& getParticleData() { return data_; }
    const std::vector<cc::PackedInfo::FrameRect>& getPackedFrameRects() const { return packedFrames_; }

    // Set by the system's layer: the effect group counts its systems through them.
    std::function<void()> finishCallback;
    std::function<void()> removeCallback;

    // --- Inheritance from a parent system (sub-systems) ---
    void setDirectionOverride(float radians);
    void setSpeedOverride(float speed);
    void setColorOverride(engine::Color4F start, engine::Color4F change);
    void clearOverrides();

    // --- Editor fields: the values sampled at the last emission call (the timelines overwrite them) ---
    engine::Vec2 getGravity() const { return sampled_.gravity; }
    void setGravity(engine::Vec2 g) { sampled_.gravity = g; }
    float getSpeed() const { return sampled_.speed; }
    void setSpeed(float v) { sampled_.speed = v; }
    float getSpeedVar() const { return sampled_.speedVar; }
    void setSpeedVar(float v) { sampled_.speedVar = v; }
    float getTangentialAccel() const { return sampled_.tangentialAccel; }
    void setTangentialAccel(float v) { sampled_.tangentialAccel = v; }
    float getTangentialAccelVar() const { return sampled_.tangentialAccelVar; }
    void setTangentialAccelVar(float v) { sampled_.tangentialAccelVar = v; }
    float getRadialAccel() const { return sampled_.radialAccel; }
    void setRadialAccel(float v) { sampled_.radialAccel = v; }
    float getRadialAccelVar() const { return sampled_.radialAccelVar; }
    void setRadialAccelVar(float v) { sampled_.radialAccelVar = v; }
    // One flag per emitter mode; these read and write the current mode's.
    bool getRotationIsDir() const { return rotationIsDir_[modeIndex()]; }
    void setRotationIsDir(bool on) { rotationIsDir_[modeIndex()] = on; }
    float getStartRadius() const { return sampled_.startRadius; }
    void setStartRadius(float v) { sampled_.startRadius = v; }
    float getStartRadiusVar() const { return sampled_.startRadiusVar; }
    void setStartRadiusVar(float v) { sampled_.startRadiusVar = v; }
    float getEndRadius() const { return sampled_.endRadius; }
    void setEndRadius(float v) { sampled_.endRadius = v; }
    float getEndRadiusVar() const { return sampled_.endRadiusVar; }
    void setEndRadiusVar(float v) { sampled_.endRadiusVar = v; }
    float getRotatePerSecond() const { return sampled_.rotatePerSecond; }
    void setRotatePerSecond(float v) { sampled_.rotatePerSecond = v; }
    float getRotatePerSecondVar() const { return sampled_.rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { sampled_.rotatePerSecondVar = v; }
    float getLife() const { return sampled_.life; }
    float getLifeVar() const { return sampled_.lifeVar; }
    float getAngle() const { return sampled_.angle; }
    float getAngleVar() const { return sampled_.angleVar; }

    // --- Look ---
    engine::Texture* getTexture() const { return texture(); }
    void setTexture(engine::Texture* texture) override;
    // Hands the texture to the engine emitter and refreshes the blend function.
    virtual void setTextureWithRect(engine::Texture* texture, engine::Rect rect);
    void setBlendFunc(engine::Blend blend) { setBlend(blend); }
    engine::Blend getBlendFunc() const { return blend(); }
    // Premultiplied alpha over a texture without it becomes straight alpha; otherwise a
    // premultiplied texture makes opacity modify the colour.
    void updateBlendFunc();
    // Extended systems are never batched: there is no batch node to draw them.
    engine::Node* getBatchNode() const { return nullptr; }
    // On this system and every sub-system, recursively.
    void setGLProgramState(engine::ShaderState* state);
    // Only on the system or sub-systems found along names[index...].
    void setGLProgramState(const std::vector<std::string>& names, size_t index, engine::ShaderState* state);
    // The editor's outline of the emission zone (runs only while the library's editor display is on
    // and this emitter is the selected one).
    void createAndUpdateCreateZoneShow();

    void onStageEnter() override;
    void onStageExit() override;
    // Children first (negative z, then the rest), then the system's own particles on top.
    void visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) override;
    void draw(engine::DrawRecorder&, const engine::Mat4&, uint32_t) override {}

protected:
    ParticleSystemExtend() = default;

    // Storage beyond the per-particle arrays for a grown capacity (quads, indices); false on failure.
    virtual bool growRenderStorage(int capacity) { return true; }
    // After the capacity grew to the total: indices, buffers, texture coordinates.
    virtual void capacityGrown() {}

    int modeIndex() const { return emitterMode_ == MODE_RADIUS ? 1 : 0; }
    float sample(int type) { return checkers_[type].getTimeLineValue(elapsed_, duration_); }
    float sampleOverLife(int type, int i);

    std::shared_ptr<const cc::ExtendParticleData> record_;
    std::string namePath_;
    std::array<cc::ExtendParticleData::TimeLineChecker, cc::ExtendParticleData::TL_TYPE_COUNT> checkers_{};
    ParticleDataExtend data_;
    int count_ = 0;
    int capacity_ = 0;
    int totalParticles_ = 0;
    int emitterMode_ = MODE_GRAVITY;
    int positionType_ = POSITION_FREE;
    float duration_ = 1;
    bool loopForever_ = true;
    int loopCount_ = 1;
    bool separateSizeXY_ = false;
    bool rotationIsDir_[2] = {false, false};
    bool emitByRate_ = true;
    float yDirection_ = 1;
    std::vector<cc::PackedInfo::FrameRect> packedFrames_;
    SubSystemTable subSystems_;

private:
    // The engine emitter's own counters and arrays are not this system's: keep them out of reach.
    using engine::ParticleEmitter::capacity;
    using engine::ParticleEmitter::elapsed;
    using engine::ParticleEmitter::emissionRate;
    using engine::ParticleEmitter::particleCount;
    using engine::ParticleEmitter::particles;
    using engine::ParticleEmitter::quads;
    using engine::ParticleEmitter::reset;
    using engine::ParticleEmitter::setFinished;
    using engine::ParticleEmitter::stopEmitting;
    using engine::ParticleEmitter::totalParticles;
    using engine::ParticleEmitter::vertexBuffer;

    struct Sampled {
        float life = 0, lifeVar = 0, angle = 0, angleVar = 0;
        float halfWidth = 0, halfHeight = 0;
        engine::Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
        float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
        engine::Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    };
    class Births;

    void chooseTexture();
    void emissionControl(float dt);
    void fireSystemEvents();
    void ageParticles(float dt);
    void retireDeadParticles();
    bool finishIfDone();
    void moveParticles(float dt);
    void spawnDeathGroup(int i);
    void fireEvent(const cc::EventData& event, engine::Vec2 at);
    void pauseChildrenInSlot(int slot);
    SubSystemList makeSubSystemList(const std::string& name, const std::string& namePath, int zOrder,
                                    int count);
    // A paused child on the record of the name path, paid for by the caller: it grows on a budget
    // without limit until it joins a tree.
    ParticleSystemQuadExtend* makeChild(const std::string& name, const std::string& namePath) const;
    // The particles one more slot costs in the sub-systems.
    int64_t slotParticles() const;
    bool growCapacity(int n);
    using GrownLists = std::vector<std::pair<std::string, SubSystemList>>;
    // The children of `extra` new slots for every sub-system list, made but not yet added.
    bool makeSlotChildren(int extra, GrownLists& grown);

    float elapsed_ = 0;
    float prevElapsed_ = 0;
    float emitCounter_ = 0;
    float burstTimer_ = 0;
    int cyclesDone_ = 0;
    float emissionRate_ = 0;
    float lifeBase_ = 0;  // the life sampled last: the base of the emission rate
    bool finished_ = false;
    Sampled sampled_;
    bool directionOverride_ = false;
    float directionOverrideAngle_ = 0;
    bool speedOverride_ = false;
    float speedOverrideValue_ = 0;
    bool colorOverride_ = false;
    engine::Color4F colorOverrideStart_;
    engine::Color4F colorOverrideChange_{0, 0, 0, 0};
    bool listed_ = false;
    std::shared_ptr<cc::ParticleTreeBudget> budget_;
    engine::Ptr<engine::ShapeNode> zoneFill_;
    engine::Ptr<engine::ShapeNode> zoneEdge_;
};

}  // namespace velmrt
