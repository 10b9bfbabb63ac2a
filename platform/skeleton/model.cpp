/*
 * Implements the lookups of the skeleton description and the upkeep of a motion's channels.
 * Lookups by name scan their list and answer the first match, or -1 or null. A motion's channelIds
 * must mirror its channels, so channels should be added and removed through the two methods here.
 */
#include "skeleton/model.h"

#include <algorithm>

namespace skeleton {

// Uses find rather than operator[], which would insert empty entries for missing slots.
const Attachment* Skin::find(int slot, const std::string& attachmentName) const {
    auto bySlot = attachments.find(slot);
    if (bySlot == attachments.end()) return nullptr;
    auto it = bySlot->second.find(attachmentName);
    return it == bySlot->second.end() ? nullptr : &it->second;
}

Attachment* Skin::find(int slot, const std::string& attachmentName) {
    // Casting const away is sound here, because this overload runs only on a Skin that is not
    // const.
    return const_cast<Attachment*>(static_cast<const Skin*>(this)->find(slot, attachmentName));
}

void Motion::addChannel(Channel channel) {
    // The id has to be read before the move. A second channel with the same id leaves the set
    // unchanged.
    channelIds.insert(channel.id());
    channels.push_back(std::move(channel));
}

void Motion::removeChannel(size_t index) {
    if (index >= channels.size()) return;
    const uint32_t id = channels[index].id();
    channels.erase(channels.begin() + static_cast<std::ptrdiff_t>(index));
    // The id goes only with its last channel: of two Translate channels for bone 3 (id
    // 0x01000003), removing one keeps it.
    const bool stillDriven =
        std::any_of(channels.begin(), channels.end(), [id](const Channel& c) { return c.id() == id; });
    if (!stillDriven) channelIds.erase(id);
}

float Motion::latestKeyTime() const {
    // Starting at 0 gives a motion without channels the time 0.
    float latest = 0;
    for (const Channel& channel : channels)
        latest = std::max(latest, channel.lastTime());
    return latest;
}

int SkeletonModel::findBone(const std::string& boneName) const {
    for (const BoneData& bone : bones) {
        if (bone.name == boneName) return bone.index;
    }
    return -1;
}

int SkeletonModel::findSlot(const std::string& slotName) const {
    for (const SlotData& slot : slots) {
        if (slot.name == slotName) return slot.index;
    }
    return -1;
}

Skin* SkeletonModel::findSkin(const std::string& skinName) const {
    for (const auto& skin : skins) {
        if (skin->name == skinName) return skin.get();
    }
    return nullptr;
}

EventDef* SkeletonModel::findEvent(const std::string& eventName) const {
    for (const auto& event : events) {
        if (event->name == eventName) return event.get();
    }
    return nullptr;
}

Motion* SkeletonModel::findMotion(const std::string& motionName) const {
    for (const auto& motion : motions) {
        if (motion->name == motionName) return motion.get();
    }
    return nullptr;
}

Motion* SkeletonModel::addMotion(const std::string& motionName) {
    // Each motion is a separate allocation, so earlier pointers survive when the list grows. An
    // existing name is not refused; findMotion() keeps answering the earlier motion.
    motions.push_back(std::make_unique<Motion>());
    motions.back()->name = motionName;
    return motions.back().get();
}

}  // namespace skeleton
