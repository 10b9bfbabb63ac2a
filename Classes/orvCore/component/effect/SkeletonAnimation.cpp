/*
 * Extends a skeleton node with loading, lookups, run-time changes to motions and images, nodes
 * that follow slots, and event sounds. The editor record in data_ supplies the model and, if the
 * node has no atlas of its own, the atlas. Models can be shared between nodes, so a change to a
 * motion or attachment reaches the others too. Slot nodes sit inside clip nodes, held in
 * clipNodes_ by slot index. visit() passes over those clip nodes; onClipStart() updates their
 * stencils and onSlotEnd() draws them at the slot's bone.
 */
#include "orvCore/component/effect/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/render_target.h"
#include "engine/nodes/shape_node.h"
#include "engine/services/files.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SpineAnimationData.h"
#include "orvCore/component/effect/SoundManager.h"

namespace cc {

using skeleton::Attachment;
using skeleton::AttachmentKind;
using skeleton::Channel;
using skeleton::ChannelKind;

// --- Creation ---

namespace {

SkeletonAnimation::Loader& loader() {
    // A function-local static is constructed on first use, so a loader can be installed during
    // static initialisation in whatever order that runs.
    static SkeletonAnimation::Loader installed;
    return installed;
}

}  // namespace

void SkeletonAnimation::setLoader(Loader fn) {
    // Installing an empty function brings back the default lookup in createWithFile().
    loader() = std::move(fn);
}

bool SkeletonAnimation::hasLoader() {
    return static_cast<bool>(loader());
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& fileName,
                                                     const std::string& atlasName) {
    if (fileName.empty()) return nullptr;
    // An installed loader takes over completely: its null is returned as it is, with no fallback
    // to the editor data.
    if (loader()) return loader()(fileName, atlasName);
    return createWithData(EditorDataManager::getInstance()->getSpineAnimationDataBy(fileName, atlasName));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<SpineAnimationData> data) {
    if (!data || !data->getSkeletonData()) return nullptr;
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (!node) return nullptr;
    if (!node->initWithData(std::move(data))) {
        // The node has not been autoreleased yet, so the reference from new has to be given up
        // here.
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithData(std::shared_ptr<SpineAnimationData> data) {
    if (!data || !data->getSkeletonData()) return false;
    if (!skeleton::SkeletonNode::init(data->getSharedSkeletonData())) return false;
    // Kept only once the base is initialised. Holding the record keeps it alive for atlas() and
    // createAnimation(), which read from it later.
    data_ = std::move(data);
    return true;
}

SkeletonAnimation* SkeletonAnimation::createWithData(skeleton::SkeletonModel* skeletonData, bool owns) {
    return engine::create<SkeletonAnimation>(skeletonData, owns);
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonFile,
                                                         const std::string& atlasFile, float scale) {
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (!node) return nullptr;
    if (!node->initWithFiles(skeletonFile, atlasFile, scale)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::clone() {
    // Only a shared model can serve a second node; a model owned by this node is bound to this
    // node's lifetime.
    if (ownsModel()) return nullptr;
    SkeletonAnimation* copy = engine::create<SkeletonAnimation>(sharedModel());
    // The time is the one piece of playback state handed over; tracks, skin and slot nodes are not
    // copied.
    if (copy) copy->setTime(getTime());
    return copy;
}

// --- Time ---

float SkeletonAnimation::getTime() const {
    // Undoes the time scale: a pose time of 3 at scale 1.5 gives 2. At scale 0 the pose time is
    // returned unchanged, which avoids a division by zero.
    return timeScale() != 0 ? pose().time / timeScale() : pose().time;
}

void SkeletonAnimation::setTime(float t) {
    // t goes to update() as an elapsed step, so it adds to the time already played. clone() uses
    // it on a node that has just been created.
    update(t);
}

// --- Lookups ---

skeleton::Skin* SkeletonAnimation::findSkin(const std::string& name) const {
    return model().findSkin(name);
}

skeleton::EventDef* SkeletonAnimation::findEventData(const std::string& name) const {
    return model().findEvent(name);
}

const skeleton::EventKey* SkeletonAnimation::findEvent(const TrackEntry* entry,
                                                       const std::string& name) const {
    // The search goes through the event channels in stored order and returns the first key with
    // the name, even if the name occurs several times. The result points into the motion's own
    // keys, so it holds only while those keys are left unchanged.
    if (!entry || !entry->motion) return nullptr;
    for (const Channel& channel : entry->motion->channels) {
        if (channel.kind != ChannelKind::Event) continue;
        for (const skeleton::Key& key : channel.keys) {
            if (key.event.data && key.event.data->name == name) return &key.event;
        }
    }
    return nullptr;
}

skeleton::SlotPose* SkeletonAnimation::findSlot(int index) {
    // The negative test comes before the cast, since the slot count is compared as an unsigned
    // number. The pointer returned refers to the live pose, so writes through it change what is
    // shown.
    if (index < 0 || static_cast<size_t>(index) >= pose().slots().size()) return nullptr;
    return &pose().slots()[static_cast<size_t>(index)];
}

skeleton::EventDef* SkeletonAnimation::findSoundEventData() const {
    // An event counts as a sound event when its definition has an audio path; the first one in
    // model order is returned.
    for (const auto& def : model().events) {
        if (!def->audioPath.empty()) return def.get();
    }
    return nullptr;
}

skeleton::EventDef* SkeletonAnimation::findSoundEventData(const std::string& name) const {
    skeleton::EventDef* def = model().findEvent(name);
    return def && !def->audioPath.empty() ? def : nullptr;
}

const skeleton::EventKey* SkeletonAnimation::findSoundEvent(const TrackEntry* entry,
                                                            const std::string& name) const {
    const skeleton::EventKey* key = findEvent(entry, name);
    return key && key->data && !key->data->audioPath.empty() ? key : nullptr;
}

const skeleton::EventKey* SkeletonAnimation::findSoundEvent(const TrackEntry* entry) const {
    // The order of the definitions decides, not the key times: if the model defines A before B and
    // the motion keys B earlier, A's key is still the result.
    for (const auto& def : model().events) {
        if (def->audioPath.empty()) continue;
        if (const skeleton::EventKey* key = findSoundEvent(entry, def->name)) return key;
    }
    return nullptr;
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    return skeleton::SkeletonNode::setSkin(name);
}

skeleton::AtlasFile* SkeletonAnimation::atlas() const {
    // The node's own atlas goes before the one in the editor record.
    if (ownAtlas()) return ownAtlas();
    return data_ ? data_->getAtlas() : nullptr;
}

void SkeletonAnimation::setAliasTexParameters() {
    // The setting is made on the atlas, so other users of the same atlas see it as well.
    if (skeleton::AtlasFile* a = atlas()) a->setAliased(true);
}

engine::Vec2 SkeletonAnimation::getSlotPosition(const std::string& slotName) const {
    const int slot = model().findSlot(slotName);
    // An unknown slot gives the same default vector as an unknown bone in getBonePosition(), so
    // the result alone does not tell a missing name from a bone at the origin.
    if (slot < 0) return {};
    // A slot has no place of its own, so the world position of the bone it hangs on is used.
    const skeleton::BonePose& bone =
        pose().bones()[static_cast<size_t>(model().slots[static_cast<size_t>(slot)].bone)];
    return {bone.worldX, bone.worldY};
}

engine::Vec2 SkeletonAnimation::getBonePosition(const std::string& boneName) const {
    const int index = model().findBone(boneName);
    if (index < 0) return {};
    const skeleton::BonePose& bone = pose().bones()[static_cast<size_t>(index)];
    return {bone.worldX, bone.worldY};
}

float SkeletonAnimation::getSlotScaleX(const std::string& slotName) const {
    const int slot = model().findSlot(slotName);
    // An unknown slot answers the neutral scale, so a caller can multiply by it without a check.
    if (slot < 0) return 1.0f;
    return pose().bones()[static_cast<size_t>(model().slots[static_cast<size_t>(slot)].bone)].worldScaleX();
}

float SkeletonAnimation::getSlotScaleY(const std::string& slotName) const {
    const int slot = model().findSlot(slotName);
    if (slot < 0) return 1.0f;
    return pose().bones()[static_cast<size_t>(model().slots[static_cast<size_t>(slot)].bone)].worldScaleY();
}

engine::Vec2 SkeletonAnimation::getSlotScale(const std::string& slotName) const {
    // Tested here because the two calls below would answer 1 for an unknown slot, whereas this
    // method answers a default vector.
    if (model().findSlot(slotName) < 0) return {};
    return {getSlotScaleX(slotName), getSlotScaleY(slotName)};
}

// --- Track operations ---

TrackEntry* SkeletonAnimation::reverseAnimation(int track) {
    TrackEntry* entry = current(track);
    if (!entry) return nullptr;
    entry->timeScale = -entry->timeScale;
    // Playback starts over from the end that suits the new direction, so the current position is
    // lost. With scale 1.5 and a span of 2, the first call gives -1.5 and time 2, the second 1.5
    // and time 0.
    entry->setTrackTime(entry->timeScale >= 0 ? 0.0 : static_cast<double>(entry->span()));
    return entry;
}

TrackEntry* SkeletonAnimation::nextAnimation(int track) {
    TrackEntry* entry = current(track);
    if (!entry || !entry->next) return nullptr;
    // Moves the current entry to the end of its motion and leaves the switch itself to track
    // playback, so the entry returned need not be the current one yet.
    entry->setTrackTime(entry->motion ? entry->motion->duration : 0.0f);
    return entry->next;
}

bool SkeletonAnimation::checkTrackIndex(int track, const std::string& name) {
    const int slots = static_cast<int>(model().slots.size());
    auto inRange = [slots](const skeleton::Motion* motion) {
        // A missing motion passes, so an idle track or an unknown name does not make the check
        // fail.
        if (!motion) return true;
        for (const Channel& c : motion->channels) {
            // For these kinds the target is used as a slot index. With 10 slots, targets 0 to 9
            // pass and 10 fails; channels of other kinds are not examined.
            const bool slotChannel = c.kind == ChannelKind::Attachment || c.kind == ChannelKind::Color ||
                                     c.kind == ChannelKind::TwoColor;
            if (slotChannel && (c.target < 0 || c.target >= slots)) return false;
        }
        return true;
    };
    const TrackEntry* entry = current(track);
    return inRange(entry ? entry->motion : nullptr) && inRange(model().findMotion(name));
}

// --- Animations built at run time ---

int SkeletonAnimation::timelineType(const Channel& channel) {
    switch (channel.kind) {
        case ChannelKind::Rotate:
            return TT_ROTATE;
        case ChannelKind::Translate:
            return TT_TRANSLATE;
        case ChannelKind::Scale:
            return TT_SCALE;
        case ChannelKind::Shear:
            return TT_SHEAR;
        case ChannelKind::Attachment:
            return TT_ATTACHMENT;
        case ChannelKind::Color:
            return TT_COLOR;
        case ChannelKind::Deform:
            return TT_DEFORM;
        case ChannelKind::Event:
            return TT_EVENT;
        case ChannelKind::DrawOrder:
            return TT_DRAW_ORDER;
        case ChannelKind::IkConstraint:
            return TT_IK_CONSTRAINT;
        case ChannelKind::TransformConstraint:
            return TT_TRANSFORM_CONSTRAINT;
        case ChannelKind::PathPosition:
            return TT_PATH_CONSTRAINT_POSITION;
        case ChannelKind::PathSpacing:
            return TT_PATH_CONSTRAINT_SPACING;
        case ChannelKind::PathMix:
            return TT_PATH_CONSTRAINT_MIX;
        case ChannelKind::TwoColor:
            return TT_TWO_COLOR;
    }
    // Reached by a value that has no case above.
    return TT_OTHER;
}

float SkeletonAnimation::getTimelineDuration(const Channel& channel) {
    // Only rotation channels report a length; with 0 for the others, addTimeline() leaves the
    // motion's duration to the larger value already there.
    return channel.kind == ChannelKind::Rotate ? channel.lastTime() : 0.0f;
}

void SkeletonAnimation::addTimeline(skeleton::Motion* motion, Channel channel) {
    if (!motion) return;
    // Measured before the channel is moved into the motion, since its keys may be gone afterwards.
    const float duration = getTimelineDuration(channel);
    motion->addChannel(std::move(channel));
    // Taking the maximum means a short channel does not cut the motion: with a duration of 2, a
    // rotation ending at 1.5 leaves 2 and one ending at 3 gives 3.
    motion->duration = std::max(motion->duration, duration);
}

void SkeletonAnimation::removeTimeline(skeleton::Motion* motion, size_t index) {
    if (motion) motion->removeChannel(index);
}

skeleton::Motion* SkeletonAnimation::createAnimation(const std::string& newName,
                                                     const std::string& sourceName) {
    std::unique_ptr<skeleton::Motion> copy;
    // The source is read anew through the loader instead of being copied from the model's list, so
    // run-time changes to the motion in memory are not carried into the copy.
    if (data_ && data_->getAttachmentLoader())
        copy = data_->getAttachmentLoader()->readMotion(data_->getSkeletonFilePath(), model(), sourceName);
    // Without a loader, or when the source cannot be read, the caller gets an empty motion to fill
    // rather than null.
    if (!copy) copy = std::make_unique<skeleton::Motion>();
    copy->name = newName;
    // The model owns the new motion, and the pointer returned below is only borrowed. The name is
    // not compared with those present, so calling twice with one name appends two motions.
    model().motions.push_back(std::move(copy));
    return model().motions.back().get();
}

const Channel* SkeletonAnimation::addRotateTimeline(TrackEntry* entry, const std::string& slotName,
                                                    const std::vector<RotatePoint>& points) {
    const int slot = model().findSlot(slotName);
    if (slot < 0 || points.empty() || !entry || !entry->motion) return nullptr;
    const int bone = model().slots[static_cast<size_t>(slot)].bone;
    skeleton::Motion* motion = entry->motion;
    // Earlier rotations of the bone make way for the new one. Going from the last index down keeps
    // the remaining indexes valid while channels are removed, and the form of the condition also
    // copes with an empty list.
    for (size_t i = motion->channels.size(); i-- > 0;) {
        const Channel& c = motion->channels[i];
        if (c.kind == ChannelKind::Rotate && c.target == bone) removeTimeline(motion, i);
    }
    Channel rotation;
    rotation.kind = ChannelKind::Rotate;
    rotation.target = bone;
    // The given angles are relative to the bone's present rotation: with the bone at 10, a point
    // (0.5, 30) is stored as 40 at time 0.5.
    const float current = pose().bones()[static_cast<size_t>(bone)].rotation;
    for (const RotatePoint& p : points) {
        skeleton::Key key;
        key.time = p.first;
        key.values[0] = p.second + current;
        rotation.keys.push_back(key);
    }
    // Keys must be in time order, whatever order the points came in. The stable sort leaves points
    // of equal time in the order given.
    std::stable_sort(rotation.keys.begin(), rotation.keys.end(),
                     [](const skeleton::Key& a, const skeleton::Key& b) { return a.time < b.time; });
    const float last = points.back().first;
    motion->addChannel(std::move(rotation));
    motion->duration += last;
    entry->motionEnd += last;
    // Points into the motion's channel list, so it is good only until channels are next added or
    // removed.
    return &motion->channels.back();
}

engine::Node* SkeletonAnimation::createStencil(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return nullptr;
    // The bounding box starts from the first point, which is why an empty list has to be refused
    // above.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const engine::Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Rounded up so that the shape is not cut off: a width of 10.2 needs 11 pixels. The minimum of
    // 1 keeps the size valid for a single point or a straight line.
    const int width = std::max(1, static_cast<int>(std::ceil(maxX - minX)));
    const int height = std::max(1, static_cast<int>(std::ceil(maxY - minY)));
    engine::RenderTarget* target = engine::RenderTarget::create(width, height, engine::PixelFormat::RGBA8888,
                                                                0x88F0);  // GL_DEPTH24_STENCIL8
    if (!target) return nullptr;
    engine::ShapeNode* shape = engine::ShapeNode::create(2);
    std::vector<engine::Vec2> local;
    // The box's minimum corner moves to the origin, where the target begins: (5, 5) and (15, 25)
    // become (0, 0) and (10, 20) in a target of 10 by 20. The original offset is not kept in the
    // result, so the caller has to place the node.
    for (const engine::Vec2& p : points)
        local.push_back({p.x - minX, p.y - minY});
    shape->drawSolidPoly(local, engine::Color4F{1, 1, 1, 1});
    target->begin(engine::Color4F{0, 0, 0, 0});
    target->capture(shape);
    target->end();
    engine::Node* holder = engine::Node::create();
    engine::Sprite* sprite = engine::Sprite::withTexture(target->texture());
    if (sprite) holder->add(sprite);
    return holder;
}

// --- Region images ---

skeleton::Attachment* SkeletonAnimation::regionAttachment(int slot, const std::string& attachmentName) {
    // The slot is used without a range check, so callers must pass a valid index, as
    // setAttachmentImage() does after its lookup.
    skeleton::SlotPose& pose = this->pose().slots()[static_cast<size_t>(slot)];
    auto find = [&](const std::string& name) -> Attachment* {
        if (name.empty()) return nullptr;
        if (const skeleton::Skin* current = this->pose().skin()) {
            // The pose gives only a const skin, so the modifiable one is fetched from the model by
            // name. If it lacks the attachment, the default skin is searched.
            if (skeleton::Skin* skin = model().findSkin(current->name)) {
                if (Attachment* a = skin->find(slot, name)) return a;
            }
        }
        return model().defaultSkin ? model().defaultSkin->find(slot, name) : nullptr;
    };
    Attachment* chosen = nullptr;
    // A region the slot is showing takes precedence; the name passed in counts only when no region
    // is shown or the shown one is not found in the skins.
    if (pose.attachment && pose.attachment->kind == AttachmentKind::Region)
        chosen = find(pose.attachmentName);
    if (!chosen) chosen = find(attachmentName);
    // The lookup by name may hit another kind of attachment, which has no region image to replace,
    // so the kind is checked again.
    return chosen && chosen->kind == AttachmentKind::Region ? chosen : nullptr;
}

bool SkeletonAnimation::setAttachmentImage(const std::string& slotName, const std::string& attachmentName) {
    return setAttachmentImage(slotName, attachmentName, std::string());
}

bool SkeletonAnimation::setAttachmentImage(const std::string& slotName, const std::string& attachmentName,
                                           const std::string& imageName) {
    const int slot = model().findSlot(slotName);
    if (slot < 0) return false;
    Attachment* attachment = regionAttachment(slot, attachmentName);
    if (!attachment) return false;
    // An empty image name goes back to the atlas, looking up the region by the attachment name.
    if (imageName.empty()) {
        skeleton::AtlasFile* a = atlas();
        const skeleton::AtlasRegion* region = a ? a->findRegion(attachmentName) : nullptr;
        if (!region) return false;
        // The pointer is moved to the atlas region before the own region is dropped, so it does
        // not refer to freed memory.
        attachment->region = region;
        attachment->ownRegion.reset();
        attachment->ownTexture = nullptr;
        return true;
    }
    engine::Texture* texture = nullptr;
    engine::Rect rect;
    // A file goes before a sheet frame with the same name; the frame store is asked only if no
    // texture was loaded.
    if (engine::Files::instance().exists(imageName))
        texture = engine::TextureStore::current().load(imageName);
    if (texture) {
        rect = engine::Rect(0, 0, texture->contentSize().width, texture->contentSize().height);
    } else if (engine::SheetFrameStore::current().contains(imageName)) {
        engine::SheetFrame* frame = engine::SheetFrameStore::current().get(imageName);
        texture = frame ? frame->texture() : nullptr;
        if (texture) rect = frame->rect();
    }
    if (!texture) return false;
    auto region = std::make_shared<skeleton::AtlasRegion>();
    region->name = imageName;
    region->x = static_cast<int>(rect.origin.x);
    region->y = static_cast<int>(rect.origin.y);
    region->width = static_cast<int>(rect.size.width);
    region->height = static_cast<int>(rect.size.height);
    region->originalWidth = region->width;
    region->originalHeight = region->height;
    // At least 1, so an empty texture cannot cause a division by zero. On a texture 256 pixels
    // wide, a frame at x 64 with width 32 gets u 0.25 and u2 0.375.
    const float w = static_cast<float>(std::max(1, texture->pixelsWide()));
    const float h = static_cast<float>(std::max(1, texture->pixelsHigh()));
    region->u = rect.minX() / w;
    region->v = rect.minY() / h;
    region->u2 = rect.maxX() / w;
    region->v2 = rect.maxY() / h;
    region->texture = texture;
    attachment->ownTexture = texture;
    // The attachment's region is a plain pointer, so ownRegion has to keep the new region alive
    // for as long as it is in use.
    attachment->ownRegion = region;
    attachment->region = region.get();
    return true;
}

// --- Clip and slot nodes ---

int SkeletonAnimation::slotIndexOf(const skeleton::SlotPose* slot) const {
    // The -1 for a missing slot or slot data is turned away by the range checks of the index
    // versions, so the overloads need no check of their own.
    return slot && slot->data ? slot->data->index : -1;
}

ClippingNode* SkeletonAnimation::findClipNode(int slotIndex) const {
    // The find methods do not create anything, and before the first getClipNode() the empty table
    // makes each index fail here.
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= clipNodes_.size()) return nullptr;
    return clipNodes_[static_cast<size_t>(slotIndex)].get();
}

ClippingNode* SkeletonAnimation::findClipNode(const std::string& slotName) const {
    return slotName.empty() ? nullptr : findClipNode(model().findSlot(slotName));
}

ClippingNode* SkeletonAnimation::findClipNode(const skeleton::SlotPose* slot) const {
    return findClipNode(slotIndexOf(slot));
}

ClippingNode* SkeletonAnimation::getClipNode(int slotIndex) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= model().slots.size()) return nullptr;
    // Sized once to the number of slots, so positions equal slot indexes. The table stays empty
    // until a clip node is asked for, which lets the drawing hooks leave early.
    if (clipNodes_.empty()) clipNodes_.resize(model().slots.size());
    engine::Ptr<ClippingNode>& clip = clipNodes_[static_cast<size_t>(slotIndex)];
    if (!clip) {
        clip = ClippingNode::create();
        if (!clip) return nullptr;
        clip->setCascadeOpacityEnabled(true);
        // The clip becomes a child, so it belongs to the node tree, but visit() leaves it out and
        // drowSlotNode() draws it.
        add(clip.get());
    }
    return clip.get();
}

ClippingNode* SkeletonAnimation::getClipNode(const std::string& slotName) {
    return slotName.empty() ? nullptr : getClipNode(model().findSlot(slotName));
}

ClippingNode* SkeletonAnimation::getClipNode(const skeleton::SlotPose* slot) {
    return getClipNode(slotIndexOf(slot));
}

engine::Node* SkeletonAnimation::findSlotNode(int slotIndex) {
    ClippingNode* clip = findClipNode(slotIndex);
    // The clip's first child is taken as the slot node, so another node placed ahead of it in the
    // clip would be returned instead.
    return clip && !clip->children().empty() ? clip->children().front() : nullptr;
}

engine::Node* SkeletonAnimation::findSlotNode(const std::string& slotName) {
    return slotName.empty() ? nullptr : findSlotNode(model().findSlot(slotName));
}

engine::Node* SkeletonAnimation::findSlotNode(const skeleton::SlotPose* slot) {
    return findSlotNode(slotIndexOf(slot));
}

engine::Node* SkeletonAnimation::getSlotNode(int slotIndex) {
    ClippingNode* clip = getClipNode(slotIndex);
    if (!clip) return nullptr;
    if (!clip->children().empty()) return clip->children().front();
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    // Opacity has to cascade through this node as well as the clip, because drowSlotNode() sets
    // the slot's opacity here for the content below it.
    node->setCascadeOpacityEnabled(true);
    clip->add(node);
    return node;
}

engine::Node* SkeletonAnimation::getSlotNode(const std::string& slotName) {
    return slotName.empty() ? nullptr : getSlotNode(model().findSlot(slotName));
}

engine::Node* SkeletonAnimation::getSlotNode(const skeleton::SlotPose* slot) {
    return getSlotNode(slotIndexOf(slot));
}

void SkeletonAnimation::removeSlotNode(int slotIndex) {
    // Only the content goes; the clip node keeps its stencil and enabled state, and a later
    // getSlotNode() puts a new node into it.
    if (ClippingNode* clip = findClipNode(slotIndex)) clip->removeChildren();
}

void SkeletonAnimation::removeSlotNode(const std::string& slotName) {
    if (!slotName.empty()) removeSlotNode(model().findSlot(slotName));
}

void SkeletonAnimation::removeSlotNode(const skeleton::SlotPose* slot) {
    removeSlotNode(slotIndexOf(slot));
}

void SkeletonAnimation::setSlotClippingEnabled(const std::string& slotName, bool enabled) {
    // Creates the clip node if needed, so the setting can be made before the slot has content.
    if (ClippingNode* clip = getClipNode(slotName)) clip->setEnabled(enabled);
}

bool SkeletonAnimation::visitable(const engine::Node* node) const {
    for (const auto& clip : clipNodes_) {
        if (clip.get() == node) return false;
    }
    return true;
}

// --- Sound events ---

bool SkeletonAnimation::onNote(TrackEntry* entry, skeleton::Note note, const skeleton::EventKey* key) {
    // False tells the caller that the note was not handled here: it is not a keyed event, or the
    // event has no audio path.
    if (note != skeleton::Note::Keyed || !key || !key->data || key->data->audioPath.empty()) return false;
    const std::string& path = key->data->audioPath;
    SoundManager* sounds = SoundManager::getInstance();
    // The key's volume acts as a switch: above 0 starts the sound, otherwise the sound started
    // earlier for the same path is stopped. The map holds one handle per path, the latest, and a
    // stop without an earlier start does nothing.
    if (key->volume > 0) {
        playingSounds_[path] = sounds->playSound(path, false, 1.0f, nullptr);
    } else if (auto it = playingSounds_.find(path); it != playingSounds_.end()) {
        sounds->setSoundStop(it->second);
        playingSounds_.erase(it);
    }
    return true;
}

// --- Drawing ---

void SkeletonAnimation::visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld,
                              uint32_t flags) {
    // Leaves before the push, which has to stay paired with the pop at the end.
    if (!isVisible()) return;
    const engine::Mat4& world = visitWorld(parentWorld);
    recorder.push(world);
    // A snapshot: visits may change the children.
    std::vector<engine::Ptr<engine::Node>> kids(children().begin(), children().end());
    size_t i = 0;
    // Relies on the children being ordered by z: with -2, 0 and 3, the first is visited before the
    // skeleton and the other two after it. The index carries over to the second loop.
    for (; i < kids.size() && kids[i]->z() < 0; ++i) {
        if (visitable(kids[i].get())) kids[i]->visit(recorder, world, flags);
    }
    draw(recorder, world, flags);
    for (; i < kids.size(); ++i) {
        if (visitable(kids[i].get())) kids[i]->visit(recorder, world, flags);
    }
    recorder.pop();
}

void SkeletonAnimation::onClipStart(engine::DrawRecorder&, const engine::Mat4&, uint32_t,
                                    const skeleton::SlotPose& slot) {
    // Without clip nodes there is nothing to mask, so the work is skipped for skeletons that use
    // no slot nodes.
    if (clipNodes_.empty() || !slot.attachment) return;
    const Attachment& clipping = *slot.attachment;
    const int first = slot.data->index + 1;
    // The end slot itself is outside the range: a clipping attachment in slot 2 with end slot 5
    // affects slots 3 and 4. A negative end slot means up to the last slot.
    const int end = clipping.endSlot >= 0 ? clipping.endSlot : static_cast<int>(clipNodes_.size());
    const skeleton::BonePose& bone = pose().bones()[static_cast<size_t>(slot.data->bone)];
    for (int j = first; j < end && static_cast<size_t>(j) < clipNodes_.size(); ++j) {
        ClippingNode* clip = clipNodes_[static_cast<size_t>(j)].get();
        if (!clip || !clip->isEnabled()) continue;
        // The polygon is built once per clip node and kept while the stencil is there; later calls
        // only move and scale it.
        if (!clip->stencil()) {
            engine::ShapeNode* stencil = engine::ShapeNode::create(2);
            std::vector<engine::Vec2> polygon;
            const std::vector<float>& v = clipping.vertices.values;
            // The values are x, y pairs; the bound k + 1 leaves out an unpaired last value.
            for (size_t k = 0; k + 1 < v.size(); k += 2)
                polygon.push_back({v[k], v[k + 1]});
            stencil->drawSolidPoly(polygon, engine::Color4F{1, 1, 1, 1});
            clip->setStencil(stencil);
            clip->setInverted(false);
        }
        engine::Node* stencil = clip->stencil();
        // Done on each call, also for an existing stencil, because the bone may have moved since
        // the polygon was built.
        stencil->setPosition(bone.worldX, bone.worldY);
        stencil->setScaleX(bone.worldScaleX());
        stencil->setScaleY(bone.worldScaleY());
    }
}

void SkeletonAnimation::onSlotEnd(engine::DrawRecorder& recorder, const engine::Mat4& transform,
                                  uint32_t flags, const skeleton::SlotPose& slot) {
    if (clipNodes_.empty()) return;
    drowSlotNode(recorder, transform, flags, slot);
}

void SkeletonAnimation::drowSlotNode(engine::DrawRecorder& recorder, const engine::Mat4& transform,
                                     uint32_t flags, const skeleton::SlotPose& slot) {
    // Looks the node up without creating one, so a slot without content costs no new nodes during
    // drawing.
    engine::Node* node = findSlotNode(slot.data->index);
    if (!node) return;
    const skeleton::BonePose& bone = pose().bones()[static_cast<size_t>(slot.data->bone)];
    node->setPosition(bone.worldX, bone.worldY);
    // The sign flips because node and bone angles run in opposite directions: a bone at 30 degrees
    // gives a node rotation of -30.
    node->setRotation(-bone.worldRotationX());
    node->setScaleX(bone.worldScaleX());
    node->setScaleY(bone.worldScaleY());
    // The slot's alpha scales the skeleton's displayed opacity: 0.5 with 200 gives 100. The clamp
    // keeps results outside the byte range from wrapping.
    node->setOpacity(engine::clampByte(static_cast<double>(slot.color.a) * displayedOpacity()));
    node->setColor({engine::clampByte(slot.color.r * 255.0), engine::clampByte(slot.color.g * 255.0),
                    engine::clampByte(slot.color.b * 255.0)});
    // The clip node is visited, not the slot node, so that the stencil applies. The strong
    // reference keeps it alive if something removes it during the visit.
    engine::Ptr<engine::Node> clip(node->parent());
    if (clip) clip->visit(recorder, transform, flags);
}

}  // namespace cc
