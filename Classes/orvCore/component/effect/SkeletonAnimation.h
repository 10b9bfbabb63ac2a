// cc::SkeletonAnimation: the game's skeletal animation node, on the skeletal runtime's node.
//
//   cc::SkeletonAnimation* node = cc::SkeletonAnimation::createWithFile("hero", "");  // null: no data
//   node->setAnimation(0, "walk", true);
//   engine::Node* hand = node->getSlotNode("hand");       // follows the slot's bone, drawn in its place
//   hand->add(engine::Sprite::create("img/sword.png"));
//
// What it adds to the runtime's node:
// - Sound events: an event whose data has an audio path plays the path through the sound manager
//   (volume above 0) or stops the sound last started under it (volume 0); such events never reach
//   the node's listeners.
// - Slot nodes: per slot a cc::ClippingNode child holding the nodes attached to the slot. They are
//   not visited with the other children but right after their slot is drawn, placed on its bone
//   (position, minus its rotation, its scale) with the slot's colour, and clipped by a clipping
//   attachment that covers the slot.
// - Lookups by name, animations built at run time, image swaps on region attachments, small track
//   operations.
//
// Names that match nothing give null, false, (0, 0) or 1.0; nothing is logged.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvCore/component/effect/ClippingNode.h"
#include "skeleton/skeleton_node.h"

namespace cc {

class SpineAnimationData;

// A track entry of the skeletal runtime: one animation played (or queued) on a track.
using TrackEntry = skeleton::TrackItem;

class SkeletonAnimation : public skeleton::SkeletonNode {
public:
    // The kind of a runtime channel, as the game numbers them; -1 for anything else.
    enum TimelineType : int {
        TT_ROTATE = 0,
        TT_TRANSLATE = 1,
        TT_SCALE = 2,
        TT_SHEAR = 3,
        TT_ATTACHMENT = 4,
        TT_COLOR = 5,
        TT_DEFORM = 6,
        TT_EVENT = 7,
        TT_DRAW_ORDER = 8,
        TT_IK_CONSTRAINT = 9,
        TT_TRANSFORM_CONSTRAINT = 10,
        TT_PATH_CONSTRAINT_POSITION = 11,
        TT_PATH_CONSTRAINT_SPACING = 12,
        TT_PATH_CONSTRAINT_MIX = 13,
        TT_TWO_COLOR = 14,
        TT_OTHER = -1,
    };
    // A key of a rotation built at run time: (time, angle).
    using RotatePoint = std::pair<float, float>;

    // Where createWithFile finds a skeleton instead of the editor data manager's cache: tests install
    // one to stand in their own skeletons; an empty function restores the cache.
    using Loader =
        std::function<SkeletonAnimation*(const std::string& fileName, const std::string& atlasName)>;
    static void setLoader(Loader loader);
    static bool hasLoader();

    // --- Creation (autoreleased; null on failure) ---
    // The data from the editor data manager's cache, then createWithData; null for an empty name.
    static SkeletonAnimation* createWithFile(const std::string& fileName, const std::string& atlasName);
    // Null for null data; the node holds the data and draws its skeleton data (not owned).
    static SkeletonAnimation* createWithData(std::shared_ptr<SpineAnimationData> data);
    // On bare skeleton data; with `owns` the node frees it. No shared data.
    static SkeletonAnimation* createWithData(skeleton::SkeletonModel* skeletonData, bool owns);
    // Loaded by the runtime from the two files (owned).
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonFile,
                                                 const std::string& atlasFile, float scale = 1);
    // A new node on the same skeleton data at this node's time; null when this node owns its data.
    SkeletonAnimation* clone();

    bool initWithData(std::shared_ptr<SpineAnimationData> data);

    const std::shared_ptr<SpineAnimationData>& getSpineData() const { return data_; }

    // --- Virtual operations ---
    // The skeleton's time divided by the time scale (the time itself while the scale is 0).
    virtual float getTime() const;
    // Advances the node by t (its update with t).
    virtual void setTime(float t);
    virtual skeleton::Skin* findSkin(const std::string& name) const;
    virtual skeleton::EventDef* findEventData(const std::string& name) const;
    // In the entry's animation, the first event channel holding an event of that name: its first such key.
    virtual const skeleton::EventKey* findEvent(const TrackEntry* entry, const std::string& name) const;
    virtual skeleton::SlotPose* findSlot(int index);
    // The first event data with an audio path; the one of that name when it has an audio path.
    virtual skeleton::EventDef* findSoundEventData() const;
    virtual skeleton::EventDef* findSoundEventData(const std::string& name) const;
    virtual const skeleton::EventKey* findSoundEvent(const TrackEntry* entry) const;
    virtual const skeleton::EventKey* findSoundEvent(const TrackEntry* entry, const std::string& name) const;
    // Replaces the rotation channels of the slot's bone in the entry's animation by one built from the
    // points (angles added to the bone's current rotation) and lengthens the animation and the entry
    // by the last point's time. Null without such a slot or points. The channel is valid until the
    // animation's channels change.
    virtual const skeleton::Channel* addRotateTimeline(TrackEntry* entry, const std::string& slotName,
                                                       const std::vector<RotatePoint>& points);
    // The slot's region attachment (its current one, else the one named) shows the atlas region named
    // by the attachment name; with an image, the whole image file of that name or the sheet frame of
    // that name. Answers whether the attachment changed.
    virtual bool setAttachmentImage(const std::string& slotName, const std::string& attachmentName);
    virtual bool setAttachmentImage(const std::string& slotName, const std::string& attachmentName,
                                    const std::string& imageName);
    // The first node attached to the slot, without creating anything.
    virtual engine::Node* findSlotNode(int slotIndex);
    virtual engine::Node* findSlotNode(const std::string& slotName);
    virtual engine::Node* findSlotNode(const skeleton::SlotPose* slot);
    // The same, creating the slot's clip node and a plain node in it when missing.
    virtual engine::Node* getSlotNode(int slotIndex);
    virtual engine::Node* getSlotNode(const std::string& slotName);
    virtual engine::Node* getSlotNode(const skeleton::SlotPose* slot);
    // Removes every node attached to the slot (its clip node stays).
    virtual void removeSlotNode(int slotIndex);
    virtual void removeSlotNode(const std::string& slotName);
    virtual void removeSlotNode(const skeleton::SlotPose* slot);
    // The track's entry plays the other way from its start (or end); null when the track is empty.
    virtual TrackEntry* reverseAnimation(int track);
    // Ends the track's entry so its queued entry takes over; that entry, or null.
    virtual TrackEntry* nextAnimation(int track);
    // Whether the slot channels of the track's entry and of the animation of that name stay within
    // the skeleton's slots. Changes nothing.
    virtual bool checkTrackIndex(int track, const std::string& name);
    // The clip-end hook's work for a slot: its slot node follows the bone and is drawn here.
    virtual void drowSlotNode(engine::DrawRecorder& recorder, const engine::Mat4& transform, uint32_t flags,
                              const skeleton::SlotPose& slot);

    // --- Skins and looks ---
    // True (and the skin set) when the skeleton data has the skin; false changes nothing.
    bool setSkin(const std::string& name) override;
    bool setSkin(const char* name) { return setSkin(std::string(name ? name : "")); }
    const skeleton::Skin* getSkin() const { return pose().skin(); }
    const std::vector<std::unique_ptr<skeleton::Skin>>& getSkins() const { return model().skins; }
    // Aliased filtering on every page of the node's atlas (its own, else the shared data's).
    void setAliasTexParameters();

    // --- Bones and slots ---
    // World position in the node's space of the bone (of the slot's bone); (0, 0) when not found.
    engine::Vec2 getSlotPosition(const std::string& slotName) const;
    engine::Vec2 getBonePosition(const std::string& boneName) const;
    // The slot's bone's world scale; 1 when not found (both: (0, 0)).
    float getSlotScaleX(const std::string& slotName) const;
    float getSlotScaleY(const std::string& slotName) const;
    engine::Vec2 getSlotScale(const std::string& slotName) const;

    // --- Clip nodes ---
    ClippingNode* getClipNode(int slotIndex);
    ClippingNode* getClipNode(const std::string& slotName);
    ClippingNode* getClipNode(const skeleton::SlotPose* slot);
    ClippingNode* findClipNode(int slotIndex) const;
    ClippingNode* findClipNode(const std::string& slotName) const;
    ClippingNode* findClipNode(const skeleton::SlotPose* slot) const;
    void setSlotClippingEnabled(const std::string& slotName, bool enabled);
    // Whether a child is visited as usual (it is not one of the clip nodes).
    bool visitable(const engine::Node* node) const;

    // --- Animations built at run time ---
    // A copy of the animation named `sourceName`, read again from the data's skeleton file, appended
    // under `newName` (an empty animation without such a source or data).
    skeleton::Motion* createAnimation(const std::string& newName, const std::string& sourceName);
    void addTimeline(skeleton::Motion* motion, skeleton::Channel channel);
    void removeTimeline(skeleton::Motion* motion, size_t index);
    // A rotation counts with its last key's time, other kinds with 0.
    static float getTimelineDuration(const skeleton::Channel& channel);
    static int timelineType(const skeleton::Channel& channel);
    // A node holding a sprite of a render texture on which the points are a solid white polygon.
    engine::Node* createStencil(const std::vector<engine::Vec2>& points);

    // --- Node ---
    void visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) override;

    SkeletonAnimation() = default;

protected:
    bool onNote(TrackEntry* entry, skeleton::Note note, const skeleton::EventKey* key) override;
    void onClipStart(engine::DrawRecorder& recorder, const engine::Mat4& transform, uint32_t flags,
                     const skeleton::SlotPose& slot) override;
    void onSlotEnd(engine::DrawRecorder& recorder, const engine::Mat4& transform, uint32_t flags,
                   const skeleton::SlotPose& slot) override;

private:
    skeleton::AtlasFile* atlas() const;
    skeleton::Attachment* regionAttachment(int slot, const std::string& attachmentName);
    int slotIndexOf(const skeleton::SlotPose* slot) const;

    std::shared_ptr<SpineAnimationData> data_;
    // One entry per slot once the first clip node is asked for; the clip nodes are children.
    std::vector<engine::Ptr<ClippingNode>> clipNodes_;
    std::map<std::string, int> playingSounds_;
};

}  // namespace cc
