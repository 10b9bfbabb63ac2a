#include "orvCore/component/editorData/AnimationData.h"

#include <algorithm>

#include "engine/services/log.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {

namespace {

// Reads `count` values with `read`, keeping those read before the data ended.
template <class T, class Read>
void readValues(InputStream& stream, int count, std::vector<T>& out, Read read) {
    for (int i = 0; i < count; ++i) {
        T value = static_cast<T>(read());
        if (stream.failed()) return;
        out.push_back(value);
    }
}

engine::Rect cornersToRect(int x1, int y1, int x2, int y2) {
    return engine::Rect(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1),
                        static_cast<float>(y2 - y1));
}

}  // namespace

std::shared_ptr<AnimationData> AnimationData::createWithFileName(const std::string& path) {
    InputStream stream(path);
    if (stream.invalid()) return nullptr;
    auto data = std::make_shared<AnimationData>();
    if (!data->initWithStream(stream)) {
        engine::log::debug("animation data %s ends early; kept what was whole", path.c_str());
    }
    return data;
}

bool AnimationData::initWithStream(InputStream& stream) {
    format_ = stream.ReadInt8();
    if (stream.failed()) {
        format_ = 0;
        return false;
    }
    // Each step stops at the end of the data; later steps then read nothing.
    return readImages(stream) && readModules(stream) && skipDiscardedBlock(stream) && readFrames(stream) &&
           readParts(stream) && readActions(stream) && readSequenceEntries(stream) && readBoxes(stream) &&
           readExtraBlock(stream) && readPartEffects(stream);
}

bool AnimationData::readImages(InputStream& stream) {
    const int count = stream.ReadUInt8();
    const GlobleConfig& config = *GlobleConfig::getInstance();
    for (int i = 0; i < count && !stream.failed(); ++i) {
        Image image;
        image.name = stream.ReadStringUTF8();
        image.path = config.getAnimationImagePath(image.name);
        const int variants = stream.ReadInt8();
        for (int v = 0; v < variants; ++v) {
            const std::string variant = stream.ReadStringUTF8();
            if (stream.failed()) break;
            image.variantPaths.push_back(config.getAnimationImagePath(variant + ".png"));
        }
        if (stream.failed()) break;
        images_.push_back(std::move(image));
    }
    return !stream.failed();
}

bool AnimationData::readModules(InputStream& stream) {
    const int count = stream.ReadJUInt16();
    for (int i = 0; i < count && !stream.failed(); ++i) {
        Module module;
        module.image = stream.ReadUInt8();
        const int x = stream.ReadJInt16();
        const int y = stream.ReadJInt16();
        const int w = stream.ReadJInt16();
        const int h = stream.ReadJInt16();
        if (stream.failed()) break;
        module.rect = engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                   static_cast<float>(h));
        modules_.push_back(module);
    }
    return !stream.failed();
}

bool AnimationData::skipDiscardedBlock(InputStream& stream) {
    const int k = stream.ReadJInt16();
    for (int i = 0; i < k && !stream.failed(); ++i)
        stream.ReadInt8();
    if (k >= 0) {
        for (int i = 0; i <= k && !stream.failed(); ++i)
            stream.ReadJInt16();
    }
    const int l = stream.ReadJInt16();
    for (int i = 0; i < l && !stream.failed(); ++i)
        stream.ReadJInt32();
    return !stream.failed();
}

bool AnimationData::readFrames(InputStream& stream) {
    const int count = stream.ReadJUInt16();
    std::vector<int> boxes;  // collision, attack, collision, attack, ...
    std::vector<int> partCounts;
    std::vector<int> firstParts;
    readValues(stream, 2 * count, boxes, [&] { return stream.ReadUInt8(); });
    readValues(stream, count, partCounts, [&] { return stream.ReadUInt8(); });
    readValues(stream, count + 1, firstParts, [&] { return stream.ReadJUInt16(); });

    const size_t whole = std::min({boxes.size() / 2, partCounts.size(), firstParts.size()});
    for (size_t i = 0; i < whole; ++i) {
        Frame frame;
        frame.collisionBox = boxes[2 * i];
        frame.attackBox = boxes[2 * i + 1];
        frame.partCount = partCounts[i];
        frame.firstPart = firstParts[i];
        maxFramePartCount_ = std::max(maxFramePartCount_, frame.partCount);
        frames_.push_back(frame);
    }
    return !stream.failed();
}

bool AnimationData::readParts(InputStream& stream) {
    const int count = stream.ReadJUInt16();
    for (int i = 0; i < count && !stream.failed(); ++i) {
        FramePart part;
        part.transformCode = stream.ReadUInt8();
        part.module = stream.ReadJUInt16();
        const int x = stream.ReadJInt16();
        const int y = stream.ReadJInt16();
        part.unread1 = stream.ReadJInt16();
        part.unread2 = stream.ReadJInt16();
        part.effect = stream.ReadJInt16();
        part.unread3 = stream.ReadJInt16();
        if (stream.failed()) break;
        part.offset = engine::Vec2(static_cast<float>(x), static_cast<float>(-y));
        parts_.push_back(part);
    }
    return !stream.failed();
}

bool AnimationData::readActions(InputStream& stream) {
    const int count = stream.ReadJInt16();
    std::vector<int8_t> flags;
    std::vector<int> sequenceCounts;
    readValues(stream, count, flags, [&] { return stream.ReadInt8(); });
    readValues(stream, count, sequenceCounts, [&] { return stream.ReadUInt8(); });
    if (count >= 0) readValues(stream, count + 1, actionFirstSequence_, [&] { return stream.ReadJInt16(); });

    const size_t whole = std::min({flags.size(), sequenceCounts.size(), actionFirstSequence_.size()});
    for (size_t i = 0; i < whole; ++i)
        actions_.push_back(Action{flags[i], sequenceCounts[i]});
    return !stream.failed();
}

bool AnimationData::readSequenceEntries(InputStream& stream) {
    const int count = stream.ReadJInt16();
    for (int i = 0; i < count && !stream.failed(); ++i) {
        int base[KFBT_COUNT];
        for (int& value : base)
            value = stream.ReadJInt16();
        SequenceEntry entry;
        entry.duration = stream.ReadUInt8();
        entry.frame = stream.ReadJInt16();
        entry.sound = stream.ReadJInt16();
        entry.unread1 = stream.ReadJInt16();
        entry.unread2 = stream.ReadJInt16();

        std::vector<std::pair<int, int>> customs;
        const int customCount = stream.ReadJInt16();
        for (int c = 0; c < customCount && !stream.failed(); ++c) {
            const int id = stream.ReadJInt16();
            const int value = stream.ReadJInt16();
            customs.emplace_back(id, value);
        }
        std::vector<std::pair<int, engine::Rect>> zones;
        const int zoneCount = stream.ReadJInt16();
        for (int z = 0; z < zoneCount && !stream.failed(); ++z) {
            const int id = stream.ReadJInt16();
            const int x = stream.ReadJInt16();
            const int y = stream.ReadJInt16();
            const int w = stream.ReadJInt16();
            const int h = stream.ReadJInt16();
            zones.emplace_back(id, engine::Rect(static_cast<float>(x), static_cast<float>(y),
                                                static_cast<float>(w), static_cast<float>(h)));
        }
        if (stream.failed()) break;

        // Only a whole entry enters the key-frame maps.
        const int index = static_cast<int>(entries_.size());
        for (int type = 0; type < KFBT_COUNT; ++type) {
            if (base[type] == 0) continue;  // 0 means "none"
            baseValues_[keyOf(index, type)] = base[type];
            entry.hasKeyFrameData = true;
        }
        for (const auto& [id, value] : customs) {
            if (id >= 0) customValues_[keyOf(index, id)] = value;
        }
        for (const auto& [id, rect] : zones) {
            if (id >= 0) customZones_[keyOf(index, id)] = rect;
        }
        if (customCount >= 1 || zoneCount >= 1) entry.hasKeyFrameData = true;
        entries_.push_back(entry);
    }
    return !stream.failed();
}

bool AnimationData::readBoxes(InputStream& stream) {
    const int collisionCount = stream.ReadJInt16();
    const int attackCount = stream.ReadJInt16();
    auto readList = [&](int count, std::vector<engine::Rect>& out) {
        for (int i = 0; i < count && !stream.failed(); ++i) {
            const int x1 = stream.ReadJInt16();
            const int y1 = stream.ReadJInt16();
            const int x2 = stream.ReadJInt16();
            const int y2 = stream.ReadJInt16();
            if (stream.failed()) return;
            out.push_back(cornersToRect(x1, y1, x2, y2));
        }
    };
    readList(collisionCount, collisionBoxes_);
    readList(attackCount, attackBoxes_);
    return !stream.failed();
}

bool AnimationData::readExtraBlock(InputStream& stream) {
    const int count = stream.ReadJInt16();
    for (int i = 0; i < count && !stream.failed(); ++i) {
        uint8_t record[5];
        if (!stream.read(record, sizeof record)) break;
        extraBlock_.insert(extraBlock_.end(), record, record + sizeof record);
    }
    return !stream.failed();
}

bool AnimationData::readPartEffects(InputStream& stream) {
    const int count = stream.ReadJInt16();
    for (int i = 0; i < count && !stream.failed(); ++i) {
        PartEffect effect;
        effect.rotation = stream.ReadJInt16();
        const int32_t scaleX = stream.ReadJInt32();
        const int32_t scaleY = stream.ReadJInt32();
        const uint32_t argb = stream.ReadJUInt32();
        if (stream.failed()) break;
        effect.scaleX = static_cast<float>(scaleX / 100.0);
        effect.scaleY = static_cast<float>(scaleY / 100.0);
        effect.opacity = static_cast<uint8_t>(argb >> 24);
        effect.color = engine::Color3B{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                       static_cast<uint8_t>(argb)};
        effects_.push_back(effect);
    }
    return !stream.failed();
}

// --- Queries ---

int AnimationData::getSequenceCount(int action) const {
    const Action* a = getAction(action);
    return a ? a->sequenceCount : 0;
}

int AnimationData::getSequenceEntryIndex(int action, int sequence) const {
    if (action < 0 || action >= getActionCount()) return -1;
    if (sequence < 0 || sequence >= actions_[static_cast<size_t>(action)].sequenceCount) return -1;
    const int entry = actionFirstSequence_[static_cast<size_t>(action)] + sequence;
    return entry >= 0 && entry < getSequenceEntryCount() ? entry : -1;
}

const AnimationData::SequenceEntry* AnimationData::getSequenceEntry(int action, int sequence) const {
    return getSequenceEntryAt(getSequenceEntryIndex(action, sequence));
}

const AnimationData::Frame* AnimationData::getFrameOfSequence(int action, int sequence) const {
    const SequenceEntry* entry = getSequenceEntry(action, sequence);
    const Frame* frame = entry ? getFrame(entry->frame) : nullptr;
    return frame ? frame : getFrame(0);
}

int64_t AnimationData::keyFrameKey(int action, int sequence, int typeOrId) const {
    if (typeOrId < 0 || typeOrId > 65535) return -1;
    const int entry = getSequenceEntryIndex(action, sequence);
    return entry < 0 ? -1 : keyOf(entry, typeOrId);
}

int AnimationData::getKeyFrameBaseData(int action, int sequence, KeyFrameBaseType type) const {
    auto it = baseValues_.find(keyFrameKey(action, sequence, type));
    return it == baseValues_.end() ? 0 : it->second;
}

int AnimationData::getKeyFrameCustomData(int action, int sequence, int customId) const {
    auto it = customValues_.find(keyFrameKey(action, sequence, customId));
    return it == customValues_.end() ? 0 : it->second;
}

engine::Rect AnimationData::getKeyFrameCustomZoneData(int action, int sequence, int zoneId) const {
    auto it = customZones_.find(keyFrameKey(action, sequence, zoneId));
    return it == customZones_.end() ? kNoZone : it->second;
}

bool AnimationData::isKeyFrameBaseDataExist(int action, int sequence, KeyFrameBaseType type) const {
    return baseValues_.count(keyFrameKey(action, sequence, type)) != 0;
}

bool AnimationData::isKeyFrameCustomDataExist(int action, int sequence, int customId) const {
    return customValues_.count(keyFrameKey(action, sequence, customId)) != 0;
}

bool AnimationData::isKeyFrameCustomZoneDataExist(int action, int sequence, int zoneId) const {
    return customZones_.count(keyFrameKey(action, sequence, zoneId)) != 0;
}

engine::Rect AnimationData::boxOf(int action, int sequence, bool attack) const {
    const Frame* frame =
        action >= 0 && action < getActionCount() ? getFrameOfSequence(action, sequence) : getFrame(0);
    if (!frame) return {};
    const std::vector<engine::Rect>& boxes = attack ? attackBoxes_ : collisionBoxes_;
    const int index = attack ? frame->attackBox : frame->collisionBox;
    return index < static_cast<int>(boxes.size()) ? boxes[static_cast<size_t>(index)] : engine::Rect();
}

engine::Rect AnimationData::getAttackBox(int action, int sequence) const {
    return boxOf(action, sequence, true);
}

engine::Rect AnimationData::getCollisionBox(int action, int sequence) const {
    return boxOf(action, sequence, false);
}

// --- Element access ---

namespace {
template <class T>
const T* at(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

const AnimationData::Image* AnimationData::getImage(int index) const {
    return at(images_, index);
}
const AnimationData::Module* AnimationData::getModule(int index) const {
    return at(modules_, index);
}
const AnimationData::Frame* AnimationData::getFrame(int index) const {
    return at(frames_, index);
}
const AnimationData::FramePart* AnimationData::getFramePart(int index) const {
    return at(parts_, index);
}
const AnimationData::Action* AnimationData::getAction(int index) const {
    return at(actions_, index);
}
const AnimationData::SequenceEntry* AnimationData::getSequenceEntryAt(int index) const {
    return at(entries_, index);
}
const AnimationData::PartEffect* AnimationData::getPartEffect(int index) const {
    return at(effects_, index);
}

}  // namespace cc
