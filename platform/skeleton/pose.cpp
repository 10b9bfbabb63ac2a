/*
 * Holds the current state of one skeleton and turns each bone's local values into a world matrix
 * and position. The constructor ties every bone and slot to its entry in the shared model, loads
 * the setup values and computes the first world transforms. After that, changes to local bone
 * values reach the world fields only when updateWorldTransform runs again. Slots keep both an
 * attachment name and the pointer it resolved to, so a change of skin can look the names up again.
 */
#include "skeleton/pose.h"

#include <cmath>

namespace skeleton {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Exact at multiples of 90 degrees, so right angles leave no rounding noise in world transforms.
void sinCos(double degrees, double& s, double& c) {
    const double turn = std::fmod(degrees, 360.0);
    if (turn == std::floor(turn / 90.0) * 90.0) {
        // fmod keeps the sign, so a negative turn needs the extra + 4 to give a valid table index:
        // -90 gives -1, then 3, which reads sine -1 and cosine 0.
        const int quarter = (static_cast<int>(turn / 90.0) % 4 + 4) % 4;
        static constexpr double kSin[4] = {0, 1, 0, -1};
        static constexpr double kCos[4] = {1, 0, -1, 0};
        s = kSin[quarter];
        c = kCos[quarter];
        return;
    }
    s = std::sin(degrees * kDegrees);
    c = std::cos(degrees * kDegrees);
}

}  // namespace

float BonePose::worldRotationX() const {
    // (a, c) is where the bone's local x axis points in the world; the result lies between -180
    // and 180 degrees.
    return static_cast<float>(std::atan2(static_cast<double>(c), static_cast<double>(a)) / kDegrees);
}

float BonePose::worldScaleX() const {
    // A length is never negative, so a mirrored axis loses its sign here.
    return static_cast<float>(std::sqrt(static_cast<double>(a) * a + static_cast<double>(c) * c));
}

float BonePose::worldScaleY() const {
    return static_cast<float>(std::sqrt(static_cast<double>(b) * b + static_cast<double>(d) * d));
}

engine::Vec2 BonePose::toWorld(engine::Vec2 p) const {
    return {static_cast<float>(static_cast<double>(a) * p.x + static_cast<double>(b) * p.y + worldX),
            static_cast<float>(static_cast<double>(c) * p.x + static_cast<double>(d) * p.y + worldY)};
}

Pose::Pose(std::shared_ptr<SkeletonModel> model) : model_(std::move(model)) {
    // An empty model stands in for null, so the other methods can use model_ unchecked.
    if (!model_) model_ = std::make_shared<SkeletonModel>();
    bones_.resize(model_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Points into the model's own vector, so that vector must not be reallocated while the
        // pose is in use.
        bones_[i].data = &model_->bones[i];
        bones_[i].parent = model_->bones[i].parent;
    }
    slots_.resize(model_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].data = &model_->slots[i];
    setToSetupPose();
    updateWorldTransform();
}

BonePose* Pose::findBone(const std::string& name) {
    const int index = model_->findBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

SlotPose* Pose::findSlot(const std::string& name) {
    const int index = model_->findSlot(name);
    return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

bool Pose::setSkin(const std::string& name) {
    const Skin* skin = model_->findSkin(name);
    // An unknown name leaves the current skin and attachments as they were.
    if (!skin) return false;
    skin_ = skin;
    // Attachments shown by name now resolve through the new skin.
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].attachment = attachment(static_cast<int>(i), slots_[i].attachmentName);
    return true;
}

const Attachment* Pose::attachment(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin_) {
        if (const Attachment* found = skin_->find(slot, name)) return found;
    }
    // The default skin is the fallback, skipped when it is the current skin and has already been
    // searched.
    if (model_->defaultSkin && model_->defaultSkin != skin_) return model_->defaultSkin->find(slot, name);
    return nullptr;
}

bool Pose::setAttachment(int slot, const std::string& name) {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return false;
    SlotPose& s = slots_[static_cast<size_t>(slot)];
    // A name that resolved to nothing is looked up again on each call. The result is true for any
    // valid slot, even if no attachment is found; an empty name clears the slot.
    if (s.attachmentName != name || !s.attachment) {
        s.attachmentName = name;
        s.attachment = attachment(slot, name);
    }
    return true;
}

void Pose::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Pose::setBonesToSetupPose() {
    for (BonePose& bone : bones_) {
        const BoneData& data = *bone.data;
        bone.x = data.x;
        bone.y = data.y;
        bone.rotation = data.rotation;
        bone.scaleX = data.scaleX;
        bone.scaleY = data.scaleY;
        bone.shearX = data.shearX;
        bone.shearY = data.shearY;
    }
}

void Pose::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_[i] = static_cast<int>(i);
        slots_[i].color = slots_[i].data->color;
        setAttachment(static_cast<int>(i), slots_[i].data->attachment);
    }
}

void Pose::updateWorldTransform() {
    // One pass is enough only if parents come before their children; a child placed earlier would
    // read its parent's old transform.
    for (BonePose& bone : bones_) {
        const double r = static_cast<double>(bone.rotation);
        double sx = 0, cx = 1, sy = 0, cy = 1;
        sinCos(r + bone.shearX, sx, cx);
        // The y axis starts 90 degrees past x. With rotation 90, scaleX 2, scaleY 1 and no shear,
        // local (1, 0) maps to (0, 2).
        sinCos(r + 90.0 + bone.shearY, sy, cy);
        const double la = cx * bone.scaleX;
        const double lb = cy * bone.scaleY;
        const double lc = sx * bone.scaleX;
        const double ld = sy * bone.scaleY;
        if (bone.parent < 0) {
            // These unqualified scaleX, scaleY, x and y belong to the pose. They enter at root
            // bones only, and descendants inherit them through the parent matrix.
            bone.a = static_cast<float>(la * scaleX);
            bone.b = static_cast<float>(lb * scaleX);
            bone.c = static_cast<float>(lc * scaleY);
            bone.d = static_cast<float>(ld * scaleY);
            bone.worldX = static_cast<float>(static_cast<double>(bone.x) * scaleX + x);
            bone.worldY = static_cast<float>(static_cast<double>(bone.y) * scaleY + y);
            continue;
        }
        const BonePose& p = bones_[static_cast<size_t>(bone.parent)];
        bone.a = static_cast<float>(p.a * la + p.b * lc);
        bone.b = static_cast<float>(p.a * lb + p.b * ld);
        bone.c = static_cast<float>(p.c * la + p.d * lc);
        bone.d = static_cast<float>(p.c * lb + p.d * ld);
        // A parent at (10, 5) turned 90 degrees puts a child offset of (3, 0) at (10, 8).
        bone.worldX = static_cast<float>(static_cast<double>(p.a) * bone.x +
                                         static_cast<double>(p.b) * bone.y + p.worldX);
        bone.worldY = static_cast<float>(static_cast<double>(p.c) * bone.x +
                                         static_cast<double>(p.d) * bone.y + p.worldY);
    }
}

}  // namespace skeleton
