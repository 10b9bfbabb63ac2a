// Loads arbitrary bytes as an ".actor" file and walks every action, entry, frame and part the way a
// clip player does, with indexes on both sides of every range.
#include <cstddef>
#include <cstdint>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/AnimationData.h"

// Feeds one input through AnimationData and adds every answer to a running sum. The walk goes from
// action to sequence to frame, then follows each part to its module, image and effect. The sum
// ends up in this volatile, so the compiler cannot drop the reads as unused.
volatile long g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // A static initialiser runs once per process, so the silent log sink is installed on the first
    // input only.
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    cc::AnimationData data;
    cc::InputStream stream(bytes, size);
    // The result of the load is not looked at: the walk below runs on whatever was kept, even
    // after a rejected file.
    data.initWithStream(stream);

    long sum = data.getMaxFramePartCount();
    // With 3 actions this asks for -1 to 4, of which only 0 to 2 exist. The sequence loop takes
    // its bound from the same, possibly invalid, action.
    for (int action = -1; action <= data.getActionCount() + 1; ++action) {
        for (int sequence = -1; sequence <= data.getSequenceCount(action); ++sequence) {
            // One counter serves as the base type, the custom data index and the zone index.
            for (int type = -1; type <= 4; ++type) {
                const auto t = static_cast<cc::AnimationData::KeyFrameBaseType>(type);
                sum += data.getKeyFrameBaseData(action, sequence, t) +
                       data.isKeyFrameBaseDataExist(action, sequence, t);
                sum += data.getKeyFrameCustomData(action, sequence, type) +
                       data.isKeyFrameCustomDataExist(action, sequence, type);
                sum += static_cast<long>(data.getKeyFrameCustomZoneData(action, sequence, type).size.width) +
                       data.isKeyFrameCustomZoneDataExist(action, sequence, type);
            }
            sum += static_cast<long>(data.getAttackBox(action, sequence).size.width);
            sum += static_cast<long>(data.getCollisionBox(action, sequence).size.height);
            if (const auto* entry = data.getSequenceEntry(action, sequence))
                sum += entry->sound + entry->duration;
            const auto* frame = data.getFrameOfSequence(action, sequence);
            // Without a frame there are no parts to follow, but the getters above have already
            // been asked.
            if (!frame) continue;
            for (int i = 0; i < frame->partCount; ++i) {
                // The cast wraps a sum past 65535, so 65536 asks for part 0. Part, module, image
                // and effect numbers may each lead nowhere, hence a null check at each step.
                const auto* part = data.getFramePart(static_cast<uint16_t>(frame->firstPart + i));
                if (!part) continue;
                const auto* module = data.getModule(part->module);
                if (!module) continue;
                if (const auto* image = data.getImage(module->image))
                    sum += static_cast<long>(image->path.size());
                if (const auto* effect = data.getPartEffect(part->effect)) sum += effect->opacity;
            }
        }
    }
    g_sink = sum;
    return 0;
}
