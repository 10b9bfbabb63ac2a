/*
 * Puts one skeleton model into the scene graph: a pose and a set of tracks share the model, and
 * the posed slots become draw commands. Each successful init ends in install(), which must have
 * run before anything touches the pose or the tracks. In update() the tracks advance first,
 * sending their notes through handle(), then write the pose, and world transforms come last.
 * draw() works from those transforms, so local bone values changed afterwards do not show until
 * they are computed again.
 */
#include "skeleton/skeleton_node.h"

#include <cmath>

#include "engine/services/log.h"
#include "skeleton/model_reader.h"

namespace skeleton {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Only slots in normal mode follow the node's own blend; the other three modes ignore it.
engine::Blend blendOf(BlendMode mode, engine::Blend normal) {
    switch (mode) {
        case BlendMode::Additive:
            return engine::Blend::additive();
        case BlendMode::Multiply:
            return {0x306, 0x303};  // GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA
        case BlendMode::Screen:
            return {1, 0x301};  // GL_ONE, GL_ONE_MINUS_SRC_COLOR
        case BlendMode::Normal:
            break;
    }
    return normal;
}

// Placement of a region attachment on its bone: T(x, y) R(rotation) S(scale).
engine::Mat4 regionMatrix(const Attachment& a) {
    // Column-major: m[0], m[1] hold the image of the x axis and m[4], m[5] that of the y axis.
    // With rotation 90, scaleX 2 and no offset, (1, 0) lands on (0, 2).
    engine::Mat4 m;
    const double r = static_cast<double>(a.rotation) * kDegrees;
    const float cs = static_cast<float>(std::cos(r));
    const float sn = static_cast<float>(std::sin(r));
    m.m[0] = cs * a.scaleX;
    m.m[1] = sn * a.scaleX;
    m.m[4] = -sn * a.scaleY;
    m.m[5] = cs * a.scaleY;
    m.m[12] = a.x;
    m.m[13] = a.y;
    return m;
}

// The added half makes a truncating conversion round to the nearest byte: 0.25 gives 64.25, stored
// as 64.
uint8_t channelByte(double v) {
    return engine::clampByte(v * 255.0 + 0.5);
}

}  // namespace

SkeletonNode* SkeletonNode::create(std::shared_ptr<SkeletonModel> model) {
    return engine::create<SkeletonNode>(std::move(model));
}

SkeletonNode* SkeletonNode::create(SkeletonModel* model, bool owns) {
    return engine::create<SkeletonNode>(model, owns);
}

SkeletonNode* SkeletonNode::createWithFiles(const std::string& jsonPath, const std::string& atlasPath,
                                            float scale) {
    SkeletonNode* node = new (std::nothrow) SkeletonNode();
    if (!node) return nullptr;
    // A node whose load fails is released here and must not reach autorelease() as well, which
    // would give up the same reference twice.
    if (!node->initWithFiles(jsonPath, atlasPath, scale)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonNode::init(std::shared_ptr<SkeletonModel> model) {
    if (!model) return false;
    install(std::move(model), false);
    return true;
}

bool SkeletonNode::init(SkeletonModel* model, bool owns) {
    if (!model) return false;
    if (owns) {
        install(std::shared_ptr<SkeletonModel>(model), true);
    } else {
        // The empty deleter lets pose and tracks share the pointer without ever freeing the
        // caller's model, which must outlive this node.
        install(std::shared_ptr<SkeletonModel>(model, [](SkeletonModel*) {}), false);
    }
    return true;
}

bool SkeletonNode::initWithFiles(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    std::unique_ptr<AtlasFile> atlas = AtlasFile::load(atlasPath, defaultTextureLoader());
    if (!atlas) return false;
    ModelReader reader(atlas.get(), scale);
    std::shared_ptr<SkeletonModel> model = reader.read(jsonPath);
    if (!model) {
        engine::log::tagged("engine", engine::log::Level::Warn, "skeleton: %s", reader.error().c_str());
        return false;
    }
    // Members are set only once both files have been read, so a failed load leaves the node's
    // earlier state alone.
    atlas_ = std::move(atlas);
    install(std::move(model), true);
    return true;
}

// The callback holds the node by bare pointer; the tracks belong to the node, so they go when it
// does.
void SkeletonNode::install(std::shared_ptr<SkeletonModel> model, bool owns) {
    ownsModel_ = owns;
    pose_ = std::make_unique<Pose>(model);
    tracks_ = std::make_unique<Tracks>(std::move(model));
    tracks_->setListener(
        [this](TrackItem* item, Note note, const EventKey* key) { handle(item, note, key); });
}

TrackItem* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    return tracks_->set(track, name, loop);
}

TrackItem* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return tracks_->add(track, name, loop, delay);
}

void SkeletonNode::clearTrack(int track) {
    tracks_->clear(track);
}

void SkeletonNode::clearTracks() {
    tracks_->clearAll();
}

// Takes the item's single listener slot, so a listener for other kinds set there before is lost.
// An empty function clears the slot instead of being wrapped, since calling it would throw.
void SkeletonNode::setTrackCompleteListener(TrackItem* item, ItemListener listener) {
    if (!item) return;
    if (!listener) {
        item->listener = nullptr;
        return;
    }
    item->listener = [listener = std::move(listener)](TrackItem* it, Note note, const EventKey*) {
        if (note == Note::Completed) listener(it);
    };
}

// Tracks::note() has already called the item's own listener, so onNote() can hold a note back only
// from the node's listeners.
void SkeletonNode::handle(TrackItem* item, Note note, const EventKey* key) {
    if (onNote(item, note, key)) return;
    auto call = [item](const ItemListener& listener) {
        if (!listener) return;
        ItemListener copy = listener;  // it may replace itself
        copy(item);
    };
    switch (note) {
        case Note::Started:
            call(startListener_);
            break;
        case Note::Interrupted:
            call(interruptListener_);
            break;
        case Note::Ended:
            call(endListener_);
            break;
        case Note::Completed:
            call(completeListener_);
            break;
        case Note::Disposed:
            call(disposeListener_);
            break;
        case Note::Keyed:
            if (eventListener_) {
                EventListener copy = eventListener_;
                copy(item, key);
            }
            break;
    }
}

void SkeletonNode::onStageEnter() {
    engine::Node::onStageEnter();
    startUpdates(0);
}

void SkeletonNode::update(float dt) {
    const float scaled = dt * timeScale_;
    // Listeners may drop the last outside reference to this node; it lives to the end of the update.
    engine::Ptr<SkeletonNode> self(this);
    tracks_->update(scaled);
    tracks_->apply(*pose_);
    // One NaN added to the time would stay in it for good, so a non-finite step is left out.
    if (std::isfinite(scaled)) pose_->time += scaled;
    pose_->updateWorldTransform();
}

// BonePose names its values by row and the matrix is stored by column, so c goes to m[1] and b to
// m[4]; swapped, rotations would run backwards.
engine::Mat4 SkeletonNode::boneMatrix(const BonePose& bone) {
    engine::Mat4 m;
    m.m[0] = bone.a;
    m.m[1] = bone.c;
    m.m[4] = bone.b;
    m.m[5] = bone.d;
    m.m[12] = bone.worldX;
    m.m[13] = bone.worldY;
    return m;
}

void SkeletonNode::drawAttachment(engine::DrawRecorder& recorder, const engine::Mat4& world,
                                  const SlotPose& slot, const Attachment& attachment) {
    const BonePose& bone = pose_->bones()[static_cast<size_t>(slot.data->bone)];
    engine::DrawCommand command = makeCommand("skeleton", world);
    if (attachment.kind == AttachmentKind::Region) {
        // Applied right to left: attachment to bone, bone to skeleton, skeleton to world.
        command.transform = world * boneMatrix(bone) * regionMatrix(attachment);
        command.quadCount = 1;
    } else {
        // Weighted meshes are in skeleton space; plain ones in their bone's.
        command.transform = attachment.vertices.weighted ? world : world * boneMatrix(bone);
        command.quadCount = static_cast<int>(attachment.triangles.size() / 3);
    }
    if (attachment.region && attachment.region->texture) command.textureId = attachment.region->texture->id();
    command.blend = blendOf(slot.data->blend, blend_);
    command.shader = shaderState_ ? shaderState_->shader() : nullptr;
    const engine::Color3B node = displayedColor();
    const engine::Color4F& skeleton = pose_->color;
    const engine::Color4F& s = slot.color;
    const engine::Color4F& a = attachment.color;
    // The factors multiply, so 1 leaves a channel alone: slot 0.5 and attachment 0.5 under a full
    // node and skeleton give 0.25.
    command.color = {channelByte(node.r / 255.0 * skeleton.r * s.r * a.r),
                     channelByte(node.g / 255.0 * skeleton.g * s.g * a.g),
                     channelByte(node.b / 255.0 * skeleton.b * s.b * a.b),
                     channelByte(displayedOpacity() / 255.0 * skeleton.a * s.a * a.a)};
    command.text = slot.data->name + "/" + attachment.name;
    recorder.add(std::move(command));
}

void SkeletonNode::draw(engine::DrawRecorder& recorder, const engine::Mat4& world, uint32_t flags) {
    bool clipping = false;
    int clipEnd = -1;
    const std::vector<int> order = pose_->drawOrder();  // hooks may run code that changes the pose
    for (int index : order) {
        // Checked on each turn against the current slot count, since an earlier slot's hook may
        // have changed the pose.
        if (index < 0 || static_cast<size_t>(index) >= pose_->slots().size()) continue;
        const SlotPose& slot = pose_->slots()[static_cast<size_t>(index)];
        const Attachment* attachment = slot.attachment;
        if (attachment && attachment->kind == AttachmentKind::Clipping) {
            // Clips do not nest: while one is open, a further clipping attachment records nothing
            // and skips onClipStart().
            if (!clipping) {
                clipping = true;
                clipEnd = attachment->endSlot;
                engine::DrawCommand begin = makeCommand("skeleton-clip-begin", world);
                begin.text = slot.data->name + "/" + attachment->name;
                recorder.add(std::move(begin));
                onClipStart(recorder, world, flags, slot);
            }
        } else if (attachment &&
                   (attachment->kind == AttachmentKind::Region || attachment->kind == AttachmentKind::Mesh)) {
            drawAttachment(recorder, world, slot, *attachment);
        }
        // Matched by slot index, not by place in the draw order. Slots without an attachment are
        // tested too, so an empty end slot still closes the clip.
        if (clipping && clipEnd == index) {
            clipping = false;
            engine::DrawCommand end = makeCommand("skeleton-clip-end", world);
            end.text = slot.data->name;
            recorder.add(std::move(end));
        }
        onSlotEnd(recorder, world, flags, slot);
    }
    // Closes a clip whose end slot did not come up after it began, so that no begin command lacks
    // its end.
    if (clipping) recorder.add(makeCommand("skeleton-clip-end", world));
}

}  // namespace skeleton
