// Pose: one living instance of a SkeletonModel — the bones' current local values and world
// transforms, the slots' colours and attachments, the draw order and the skin.
//
//   skeleton::Pose pose(model);
//   pose.setSkin("red");                      // false (nothing changes) for a skin the model lacks
//   pose.bones()[1].rotation = 30;            // local values; then
//   pose.updateWorldTransform();              // world = skeleton scale * parent world * local
//   engine::Vec2 tip = pose.bones()[1].toWorld({10, 0});
//
// Local transform of a bone: T(x, y) * [cos(r + shearX) sx, cos(r + 90 + shearY) sy;
// sin(r + shearX) sx, sin(r + 90 + shearY) sy]; angles in degrees, counter-clockwise, y up. The
// skeleton's scaleX / scaleY (flips) and position apply above the root bones.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skeleton/model.h"

namespace skeleton {

struct BonePose {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local values (setup plus what motions applied).
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float shearX = 0;
    float shearY = 0;
    // World transform: a point p of the bone's space is at (a px + b py + worldX, c px + d py + worldY).
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float worldX = 0;
    float worldY = 0;

    // Degrees, counter-clockwise.
    float worldRotationX() const;
    float worldScaleX() const;
    float worldScaleY() const;
    engine::Vec2 toWorld(engine::Vec2 local) const;
};

struct SlotPose {
    const SlotData* data = nullptr;
    engine::Color4F color;
    std::string attachmentName;              // "" for none
    const Attachment* attachment = nullptr;  // null when the name resolves to nothing
};

class Pose {
public:
    explicit Pose(std::shared_ptr<SkeletonModel> model);

    SkeletonModel& model() const { return *model_; }
    const std::shared_ptr<SkeletonModel>& sharedModel() const { return model_; }

    std::vector<BonePose>& bones() { return bones_; }
    const std::vector<BonePose>& bones() const { return bones_; }
    std::vector<SlotPose>& slots() { return slots_; }
    const std::vector<SlotPose>& slots() const { return slots_; }
    // Slot indexes in drawing order.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    BonePose* findBone(const std::string& name);
    SlotPose* findSlot(const std::string& name);
    int findSlotIndex(const std::string& name) const { return model_->findSlot(name); }

    // Selects a skin of the model: attachments are looked up in it, then in the default skin. False
    // (nothing changes) when the model has no skin of that name.
    bool setSkin(const std::string& name);
    const Skin* skin() const { return skin_; }
    // The slot's attachment of that name in the skin, then in the default skin; null when none.
    const Attachment* attachment(int slot, const std::string& name) const;
    // Shows the attachment of that name on the slot ("" for none); false when the slot is unknown.
    bool setAttachment(int slot, const std::string& name);

    void setToSetupPose();
    void setBonesToSetupPose();
    // Slot colours and attachments, and the draw order.
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // Skeleton-wide values: flips and scale above the root, position, tint and the time shown.
    float scaleX = 1;
    float scaleY = 1;
    float x = 0;
    float y = 0;
    engine::Color4F color;
    float time = 0;

private:
    std::shared_ptr<SkeletonModel> model_;
    std::vector<BonePose> bones_;
    std::vector<SlotPose> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace skeleton
