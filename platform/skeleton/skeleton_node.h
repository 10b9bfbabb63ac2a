// SkeletonNode: a scene-graph node that plays and draws one skeleton.
//
//   auto* node = skeleton::SkeletonNode::create(model);       // shared model (or owned, or from files)
//   node->setAnimation(0, "idle", true);
//   node->setCompleteListener([](skeleton::TrackItem* item) { ... });   // inside the node's update
//   parent->add(node);                                         // on enter its own update starts
//
// update(dt) advances the tracks by dt x timeScale(), applies them to the pose, adds the same time to
// the pose's time and recomputes the world transforms. Every note goes first to the virtual onNote(),
// which may consume it, then to the listener of its kind (one each for started, interrupted, ended,
// completed, disposed and keyed); an item's own listener hears it before either.
//
// Drawing walks the slots in draw order and records one "skeleton" command per region or mesh
// attachment (text "<slot>/<attachment>", the bone's world transform times the attachment's
// placement, the page texture, the slot's blend, colour = node x skeleton x slot x attachment). A
// clipping attachment records "skeleton-clip-begin" and calls onClipStart(); its end slot (or the last
// slot) records "skeleton-clip-end"; after each slot onSlotEnd() runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/nodes/shader.h"
#include "skeleton/atlas.h"
#include "skeleton/model.h"
#include "skeleton/pose.h"
#include "skeleton/tracks.h"

namespace skeleton {

class SkeletonNode : public engine::Node {
public:
    using ItemListener = std::function<void(TrackItem* item)>;
    using EventListener = std::function<void(TrackItem* item, const EventKey* key)>;

    // Null for a null model.
    static SkeletonNode* create(std::shared_ptr<SkeletonModel> model);
    // On a bare model: with `owns` the node frees it, otherwise the caller keeps it alive.
    static SkeletonNode* create(SkeletonModel* model, bool owns);
    // Loads its own atlas and model from the two files; null when either cannot be read.
    static SkeletonNode* createWithFiles(const std::string& jsonPath, const std::string& atlasPath,
                                         float scale = 1);

    bool init() override { return false; }
    bool init(std::shared_ptr<SkeletonModel> model);
    bool init(SkeletonModel* model, bool owns);
    bool initWithFiles(const std::string& jsonPath, const std::string& atlasPath, float scale);

    SkeletonModel& model() const { return pose_->model(); }
    const std::shared_ptr<SkeletonModel>& sharedModel() const { return pose_->sharedModel(); }
    // Whether the node frees its model (made from files, or handed over with owns).
    bool ownsModel() const { return ownsModel_; }
    // The atlas loaded with the files; null otherwise.
    AtlasFile* ownAtlas() const { return atlas_.get(); }
    Pose& pose() { return *pose_; }
    const Pose& pose() const { return *pose_; }
    Tracks& tracks() { return *tracks_; }
    const Tracks& tracks() const { return *tracks_; }

    // --- Tracks ---
    virtual TrackItem* setAnimation(int track, const std::string& name, bool loop);
    virtual TrackItem* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    TrackItem* current(int track) const { return tracks_->current(track); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    // False (nothing changes) for a skin the model lacks.
    virtual bool setSkin(const std::string& name) { return pose_->setSkin(name); }

    // --- Listeners (one of each kind; an empty function clears it) ---
    void setStartListener(ItemListener listener) { startListener_ = std::move(listener); }
    void setInterruptListener(ItemListener listener) { interruptListener_ = std::move(listener); }
    void setEndListener(ItemListener listener) { endListener_ = std::move(listener); }
    void setCompleteListener(ItemListener listener) { completeListener_ = std::move(listener); }
    void setDisposeListener(ItemListener listener) { disposeListener_ = std::move(listener); }
    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }
    // The item's own completion listener (replacing its own listener); nothing for null.
    void setTrackCompleteListener(TrackItem* item, ItemListener listener);

    // --- Looks ---
    // The blend of slots in normal mode (premultiplied alpha by default).
    engine::Blend blend() const { return blend_; }
    void setBlend(engine::Blend blend) { blend_ = blend; }
    engine::ShaderState* shaderState() const { return shaderState_.get(); }
    void setShaderState(engine::ShaderState* state) { shaderState_ = state; }

    // --- Node ---
    void onStageEnter() override;
    void update(float dt) override;
    void draw(engine::DrawRecorder& recorder, const engine::Mat4& world, uint32_t flags) override;

    // The transform of a bone in node space.
    static engine::Mat4 boneMatrix(const BonePose& bone);

    SkeletonNode() = default;

protected:
    // Passes a note on as the tracks report it: to onNote(), then to the listener of its kind.
    void notify(TrackItem* item, Note note, const EventKey* key) { handle(item, note, key); }
    // Sees every note before the listeners; true keeps it from them.
    virtual bool onNote(TrackItem* item, Note note, const EventKey* key) { return false; }
    // Drawing reached a slot with a clipping attachment (clipping has just started).
    virtual void onClipStart(engine::DrawRecorder& recorder, const engine::Mat4& transform, uint32_t flags,
                             const SlotPose& slot) {}
    // A slot was processed (after its clipping ended, when it was the end slot).
    virtual void onSlotEnd(engine::DrawRecorder& recorder, const engine::Mat4& transform, uint32_t flags,
                           const SlotPose& slot) {}

private:
    void install(std::shared_ptr<SkeletonModel> model, bool owns);
    void handle(TrackItem* item, Note note, const EventKey* key);
    void drawAttachment(engine::DrawRecorder& recorder, const engine::Mat4& world, const SlotPose& slot,
                        const Attachment& attachment);

    std::unique_ptr<AtlasFile> atlas_;
    std::unique_ptr<Pose> pose_;
    std::unique_ptr<Tracks> tracks_;
    bool ownsModel_ = false;
    float timeScale_ = 1;
    engine::Blend blend_ = engine::Blend::premultiplied();
    engine::Ptr<engine::ShaderState> shaderState_;
    ItemListener startListener_;
    ItemListener interruptListener_;
    ItemListener endListener_;
    ItemListener completeListener_;
    ItemListener disposeListener_;
    EventListener eventListener_;
};

}  // namespace skeleton
