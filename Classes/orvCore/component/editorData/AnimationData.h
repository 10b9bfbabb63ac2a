// cc::AnimationData: one frame-clip animation, read from an ".actor" file — images cut into modules,
// frames made of placed and transformed module parts, and actions that are lists of sequence
// entries (a frame shown for a number of ticks, with an optional sound and key-frame data).
//
//   std::shared_ptr<cc::AnimationData> data = cc::AnimationData::createWithFileName("ANIMATION/btn.actor");
//   if (!data) return;                                  // the file cannot be read
//   const cc::AnimationData::SequenceEntry* entry = data->getSequenceEntry(action, sequence);
//
// Reading is bounds-checked: a truncated file keeps the records read whole before the end, and
// every query checks its indexes — an action, sequence, frame, part, module or box index outside
// what was read gives frame 0, an empty rectangle or no entry rather than touching other memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace cc {

class InputStream;

class AnimationData {
public:
    // The four base key-frame values of a sequence entry; their meaning is the editor's.
    enum KeyFrameBaseType : int { KFBT_0 = 0, KFBT_1 = 1, KFBT_2 = 2, KFBT_3 = 3, KFBT_COUNT = 4 };

    struct Image {
        std::string name;
        std::string path;                       // "vfs/" + name
        std::vector<std::string> variantPaths;  // "vfs/" + variant name + ".png"
    };

    struct Module {
        int image = 0;
        engine::Rect rect;  // in image pixels
    };

    struct Frame {
        int collisionBox = 0;
        int attackBox = 0;
        int partCount = 0;
        int firstPart = 0;
    };

    struct FramePart {
        int transformCode = 0;  // 0 to 7; see the clip player
        int module = 0;
        engine::Vec2 offset;  // top-left corner; y negated from the file so that it grows upwards
        int16_t unread1 = 0;
        int16_t unread2 = 0;
        int effect = -1;  // part effect index, -1 for none
        int16_t unread3 = 0;
    };

    struct Action {
        int8_t flag = 0;
        int sequenceCount = 0;
    };

    struct SequenceEntry {
        int duration = 0;  // ticks
        int frame = 0;
        int sound = -1;  // editor sound index; negative for none
        int16_t unread1 = 0;
        int16_t unread2 = 0;
        bool hasKeyFrameData = false;
    };

    struct PartEffect {
        float rotation = 0;  // degrees
        float scaleX = 1;
        float scaleY = 1;
        uint8_t opacity = 255;
        engine::Color3B color;
    };

    // The zone answered for an absent custom zone.
    static constexpr engine::Rect kNoZone{-1, -1, -1, -1};

    // New data read from the file, or null when the file cannot be read.
    static std::shared_ptr<AnimationData> createWithFileName(const std::string& path);
    // Reads the ".actor" layout; false when the data ended early (what was whole is kept).
    bool initWithStream(InputStream& stream);

    // --- Key-frame data (entry = the action's first entry + sequence) ---
    int getKeyFrameBaseData(int action, int sequence, KeyFrameBaseType type) const;
    int getKeyFrameCustomData(int action, int sequence, int customId) const;
    engine::Rect getKeyFrameCustomZoneData(int action, int sequence, int zoneId) const;
    bool isKeyFrameBaseDataExist(int action, int sequence, KeyFrameBaseType type) const;
    bool isKeyFrameCustomDataExist(int action, int sequence, int customId) const;
    bool isKeyFrameCustomZoneDataExist(int action, int sequence, int zoneId) const;

    // --- Boxes of the frame a sequence entry shows (frame 0 for an action out of range) ---
    engine::Rect getAttackBox(int action, int sequence) const;
    engine::Rect getCollisionBox(int action, int sequence) const;

    // --- Structure ---
    int getFormat() const { return format_; }
    int getActionCount() const { return static_cast<int>(actions_.size()); }
    // The action's sequence count; 0 for an action out of range.
    int getSequenceCount(int action) const;
    // Number of first-sequence-entry values read (the action count + 1 in a whole file).
    int getActionFirstSequenceCount() const { return static_cast<int>(actionFirstSequence_.size()); }
    // The global index of the action's sequence entry, or -1 when the action or the entry is out of range.
    int getSequenceEntryIndex(int action, int sequence) const;
    const SequenceEntry* getSequenceEntry(int action, int sequence) const;
    // The frame a sequence entry shows: its frame index when the action and entry are in range and
    // the frame exists, else frame 0; null when the data has no frames.
    const Frame* getFrameOfSequence(int action, int sequence) const;

    int getImageCount() const { return static_cast<int>(images_.size()); }
    int getModuleCount() const { return static_cast<int>(modules_.size()); }
    int getFrameCount() const { return static_cast<int>(frames_.size()); }
    int getFramePartCount() const { return static_cast<int>(parts_.size()); }
    int getSequenceEntryCount() const { return static_cast<int>(entries_.size()); }
    int getPartEffectCount() const { return static_cast<int>(effects_.size()); }
    // Null for an index out of range.
    const Image* getImage(int index) const;
    const Module* getModule(int index) const;
    const Frame* getFrame(int index) const;
    const FramePart* getFramePart(int index) const;
    const Action* getAction(int index) const;
    const SequenceEntry* getSequenceEntryAt(int index) const;
    const PartEffect* getPartEffect(int index) const;
    const std::vector<engine::Rect>& getCollisionBoxes() const { return collisionBoxes_; }
    const std::vector<engine::Rect>& getAttackBoxes() const { return attackBoxes_; }
    // The largest part count of any frame: the clip player's sprite pool size.
    int getMaxFramePartCount() const { return maxFramePartCount_; }
    // The 5-byte records after the boxes, stored as read.
    const std::vector<uint8_t>& getExtraBlock() const { return extraBlock_; }

    // The actor name the data was loaded under (set by the editor data cache).
    const std::string& getActorName() const { return actorName_; }
    void setActorName(const std::string& name) { actorName_ = name; }

private:
    static int64_t keyOf(int entry, int typeOrId) { return static_cast<int64_t>(entry) * 65536 + typeOrId; }
    // The key of (action, sequence, id), or -1 for an out-of-range index or an id outside 0..65535.
    int64_t keyFrameKey(int action, int sequence, int typeOrId) const;
    engine::Rect boxOf(int action, int sequence, bool attack) const;

    bool readImages(InputStream& stream);
    bool readModules(InputStream& stream);
    static bool skipDiscardedBlock(InputStream& stream);
    bool readFrames(InputStream& stream);
    bool readParts(InputStream& stream);
    bool readActions(InputStream& stream);
    bool readSequenceEntries(InputStream& stream);
    bool readBoxes(InputStream& stream);
    bool readExtraBlock(InputStream& stream);
    bool readPartEffects(InputStream& stream);

    int format_ = 0;
    std::vector<Image> images_;
    std::vector<Module> modules_;
    std::vector<Frame> frames_;
    int maxFramePartCount_ = 0;
    std::vector<FramePart> parts_;
    std::vector<Action> actions_;
    std::vector<int> actionFirstSequence_;
    std::vector<SequenceEntry> entries_;
    std::unordered_map<int64_t, int> baseValues_;
    std::unordered_map<int64_t, int> customValues_;
    std::unordered_map<int64_t, engine::Rect> customZones_;
    std::vector<engine::Rect> collisionBoxes_;
    std::vector<engine::Rect> attackBoxes_;
    std::vector<uint8_t> extraBlock_;
    std::vector<PartEffect> effects_;
    std::string actorName_;
};

}  // namespace cc
