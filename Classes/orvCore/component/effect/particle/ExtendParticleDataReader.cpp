// Reading of the effect library file. The file has no header beyond its version and no checksum; it
// is read front to back in one pass. Every read is bounded by the stream: an entry (atlas, group,
// record, zone, clip, dynamic texture, path) is kept only when it was read whole, and reading stops
// at the first damage. A negative count reads as 0.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleSystemExtend.h"

namespace cc {

// Walks the stream once and fills the manager's tables directly. The data carries no field tags,
// so the sequence of reads is the format: a read that is dropped, added or moved shifts every
// value after it. Each section method answers false once the stream has failed, and what earlier
// entries stored stays in the manager.
class ExtendParticleDataManager::Reader {
public:
    Reader(ExtendParticleDataManager& m, InputStream& s) : m_(m), s_(s) {}

    bool read() {
        // Stored first because version() reads it back, and that decides which sections and fields
        // are expected below.
        m_.version_ = s_.ReadJInt16();
        if (s_.failed()) return false;
        // A file of version 103, for example, has groups, records, zones, clips, dynamic textures
        // and paths, but no label and no atlases.
        if (version() >= 105) m_.label_ = s_.ReadStringUTF8();
        if (version() >= 106 && !readAtlases()) return false;
        if (!readGroups() || !readRecords()) return false;
        if (version() >= 101 && !readZones()) return false;
        // The short circuit matters here: dynamic textures follow the clips directly, so they can
        // be read only when the clips ended cleanly.
        if (version() >= 102 && (!readClips() || !readDynamicTextures())) return false;
        if (version() >= 103 && !readPaths()) return false;
        return !s_.failed();
    }

private:
    int version() const { return m_.version_; }
    bool ok() const { return !s_.failed(); }
    // Counts are trusted by the editor; here a negative one reads as none.
    int count32() {
        const int32_t n = s_.ReadJInt32();
        return n < 0 ? 0 : n;
    }
    int count16() {
        // The short is widened to int on return, so these sections hold at most 32767 entries.
        const int16_t n = s_.ReadJInt16();
        return n < 0 ? 0 : n;
    }
    std::string text() { return s_.ReadStringUTF8(); }
    float dec() { return s_.ReadJFloat(); }
    bool flag() { return s_.ReadBool(); }
    int byte() { return s_.ReadInt8(); }
    engine::Vec3 vec3() {
        const float x = dec();
        const float y = dec();
        // Braces evaluate from left to right and x and y are already read, so z is the third float
        // taken from the stream.
        return {x, y, dec()};
    }

    bool readAtlases() {
        const int atlases = count32();
        for (int i = 0; i < atlases && ok(); ++i) {
            PackedInfo info;
            info.name = text();
            info.imageFile = text();
            const int keys = count32();
            for (int k = 0; k < keys && ok(); ++k) {
                std::string key = text();
                std::vector<PackedInfo::FrameRect> rects;
                const int n = count32();
                for (int r = 0; r < n && ok(); ++r) {
                    const int32_t a = s_.ReadJInt32();
                    const int32_t b = s_.ReadJInt32();
                    // Each word packs two numbers: 0x00200040 gives 32 from the high half and 64
                    // from the low half. The shift keeps the sign of the high half, while the mask
                    // yields 0 to 65535.
                    rects.push_back({a >> 16, a & 0xFFFF, b >> 16, b & 0xFFFF});
                }
                info.frames.emplace(std::move(key), std::move(rects));
            }
            // The inner loops merely stop on a failure, so this test is what keeps a half-read
            // atlas out of the table.
            if (!ok()) return false;
            m_.packed_.emplace(info.name, std::move(info));
        }
        return ok();
    }

    bool readGroups() {
        const int groups = count32();
        for (int i = 0; i < groups && ok(); ++i) {
            ParticleGroupEditorData group;
            group.name = text();
            text();  // kept by the editor, not used
            group.position.x = dec();
            group.position.y = dec();
            group.zOrder = s_.ReadJInt32();
            // Files before version 103 have no path section, and their groups, layers and emitters
            // carry no path name either.
            if (version() >= 103) group.pathName = text();
            const int layers = count32();
            for (int l = 0; l < layers && ok(); ++l) {
                ParticleLayerEditorData layer;
                layer.name = text();
                // Read and dropped like the group's second string, because the position starts
                // only after it.
                text();
                layer.position.x = dec();
                layer.position.y = dec();
                layer.zOrder = s_.ReadJInt32();
                if (version() >= 103) layer.pathName = text();
                // Name paths are built on the way down: group "boom", layer "main" and emitter
                // "sparks" are joined with kNamePathSeparator between them. The file stores only
                // the single names here, whereas a record stores its whole path.
                layer.namePath = group.name + kNamePathSeparator + layer.name;
                // Returning here drops the whole group, including its layers already read, since
                // the group is stored only after its last layer.
                if (!readEmitters(layer.namePath, layer.emitters, 1)) return false;
                group.layers.emplace(layer.name, std::move(layer));
            }
            if (!ok()) return false;
            m_.groups_.emplace(group.name, std::move(group));
        }
        return ok();
    }

    // Reads one level of emitters and calls itself for the children, which follow their parent's
    // own fields in the stream. The layer's direct emitters are depth 1.
    bool readEmitters(const std::string& parentPath, std::map<std::string, ParticleEmitterEditorData>& into,
                      int depth) {
        const int emitters = count32();
        // Bounds the recursion, so that damaged counts cannot nest until the stack runs out. A
        // count of 0 is accepted one level beyond the limit, because an emitter at the deepest
        // level still stores its empty child list.
        if (emitters > 0 && depth > kMaxEmitterDepth) return false;
        for (int i = 0; i < emitters && ok(); ++i) {
            ParticleEmitterEditorData emitter;
            emitter.name = text();
            emitter.namePath = parentPath + kNamePathSeparator + emitter.name;
            emitter.position.x = dec();
            emitter.position.y = dec();
            emitter.zOrder = s_.ReadJInt32();
            if (version() >= 103) emitter.pathName = text();
            if (!readEmitters(emitter.namePath, emitter.children, depth + 1)) return false;
            // The map's key is copied from the name before the emitter is moved into the value. Of
            // two siblings with one name the first stays, as emplace does not overwrite.
            into.emplace(emitter.name, std::move(emitter));
        }
        return ok();
    }

    // Reports no result: a failure ends the loop, possibly after a half-read event was added, and
    // readRecords then discards the whole record.
    void readEvents(std::vector<EventData>& into) {
        const int n = count32();
        for (int i = 0; i < n && ok(); ++i) {
            EventData e;
            // A float holds integers exactly up to 16777216, so type ids must stay within that to
            // survive the conversion.
            e.type = static_cast<float>(s_.ReadJInt32());
            e.percent = dec();
            e.name = text();
            e.intValue = s_.ReadJInt32();
            e.floatValue = dec();
            e.stringValue = text();
            into.push_back(std::move(e));
        }
    }

    bool readRecords() {
        const int records = count32();
        for (int i = 0; i < records && ok(); ++i) {
            // A new record for each turn gives fields that an older version lacks their defaults.
            // Below version 105, for example, the seven flags from oneStartColorPerBurst to
            // childInheritColor stay false.
            ExtendParticleData r;
            r.name = text();
            r.namePath = text();
            r.pathName = text();
            r.textureFile = text();
            if (version() >= 106) r.packedAtlasName = text();
            r.deathGroupName = text();
            if (version() >= 101) r.customZoneName = text();
            r.rotationIsDir = flag();
            r.loopForever = flag();
            r.emitterMode = byte();
            r.positionType = byte();
            r.totalParticles = s_.ReadJInt32();
            r.duration = dec();
            r.loopCount = s_.ReadJInt32();
            r.emitZoneType = byte();
            r.emitOnZoneEdge = flag();
            r.autoRemoveOnFinish = flag();
            r.separateSizeXY = flag();
            r.blendSrc = s_.ReadJInt16();
            r.blendDst = s_.ReadJInt16();
            r.emitByRate = flag();
            if (version() >= 101) r.colorMode = byte();
            if (version() >= 105) {
                r.oneStartColorPerBurst = flag();
                r.oneStartSizePerBurst = flag();
                r.keepStartSize = flag();
                r.evenAngleSpread = flag();
                r.childInheritDirection = flag();
                r.childInheritSpeed = flag();
                r.childInheritColor = flag();
            }
            if (version() >= 102) {
                r.dynamicTextureName = text();
                readEvents(r.systemEvents);
                readEvents(r.particleEvents);
            }
            const int timeLines = count16();
            for (int t = 0; t < timeLines && ok(); ++t) {
                // The type is not checked against TimeLineType; an unknown number is stored and
                // simply never matches a lookup for a known one. When a type occurs twice, the
                // first timeline is kept.
                const int type = s_.ReadJInt16();
                ExtendParticleData::TimeLine line;
                line.extra1 = dec();
                line.extra2 = dec();
                const int points = count32();
                for (int p = 0; p < points && ok(); ++p) {
                    const float percent = dec();
                    const float value = dec();
                    // Points keep the order of the file, and getTimeLineValue relies on that order
                    // ascending by percent.
                    line.points.push_back({percent, value});
                }
                r.timeLines.emplace(type, std::move(line));
            }
            if (!ok()) return false;
            // The first record of a name path wins; a later one is still read in full, so that the
            // stream stands at the next record.
            if (!m_.records_.count(r.namePath)) {
                // The key needs its own copy: make_shared moves the record while the arguments of
                // emplace are evaluated, so r.namePath could already be empty by then.
                std::string key = r.namePath;
                m_.records_.emplace(std::move(key), std::make_shared<const ExtendParticleData>(std::move(r)));
            }
        }
        return ok();
    }

    bool readZones() {
        const int zones = count16();
        for (int i = 0; i < zones && ok(); ++i) {
            ParticleCustomCreateZoneData zone;
            zone.name = text();
            zone.anchorX = s_.ReadJInt16();
            zone.anchorY = s_.ReadJInt16();
            const int n = count32();
            // The points are copied raw (little-endian words); a count beyond the data is damage.
            if (static_cast<uint64_t>(n) * 4 > s_.remaining()) return false;
            // Reserving is bounded by the check above, which multiplies in 64 bits: a count of
            // 2000000000 means 8000000000 bytes, more than 32 bits can hold.
            zone.points.reserve(static_cast<size_t>(n));
            for (int p = 0; p < n && ok(); ++p)
                zone.points.push_back(s_.ReadInt32());
            if (!ok()) return false;
            m_.zones_.emplace(zone.name, std::move(zone));
        }
        return ok();
    }

    bool readClips() {
        const int clips = count16();
        for (int i = 0; i < clips && ok(); ++i) {
            ParticleClipTextureData clip;
            clip.name = text();
            clip.textureFile = text();
            clip.columns = s_.ReadJInt32();
            clip.rows = s_.ReadJInt32();
            if (!ok()) return false;
            m_.clips_.emplace(clip.name, std::move(clip));
        }
        return ok();
    }

    bool readDynamicTextures() {
        const int textures = count16();
        for (int i = 0; i < textures && ok(); ++i) {
            ParticleDynamicTextrueData d;
            d.name = text();
            d.clipName = text();
            d.playMode = byte();
            d.randomStart = flag();
            const int frames = count32();
            for (int f = 0; f < frames && ok(); ++f) {
                ParticleDynamicSequenceData entry;
                entry.frameIndex = s_.ReadJInt16();
                entry.hold = s_.ReadJInt16();
                d.frames.push_back(entry);
            }
            if (!ok()) return false;
            m_.dynamicTextures_.emplace(d.name, std::move(d));
        }
        return ok();
    }

    // The three values that precede the vectors of rotation, scale and skew in each path step,
    // always in this order.
    void readChannel(bool& relative, bool& enabled, int& ease) {
        relative = flag();
        enabled = flag();
        ease = byte();
    }

    bool readPaths() {
        const int paths = count16();
        for (int i = 0; i < paths && ok(); ++i) {
            PathData path;
            path.name = text();
            path.startOffset = vec3();
            path.startOffsetRange = vec3();
            path.loopForever = flag();
            path.repeatCount = s_.ReadJInt32();
            path.easeType = byte();
            if (version() >= 104) path.regenerate = flag();
            const int points = count32();
            for (int p = 0; p < points && ok(); ++p) {
                PathPointData step;
                step.moveType = byte();
                step.duration = dec();
                step.durationRange = dec();
                step.moveEase = byte();
                step.endPosition = vec3();
                step.endPositionRange = vec3();
                step.control1 = vec3();
                step.control1Range = vec3();
                step.control2 = vec3();
                step.control2Range = vec3();
                readChannel(step.rotateRelative, step.rotateEnabled, step.rotateEase);
                step.rotation = vec3();
                step.rotationRange = vec3();
                readChannel(step.scaleRelative, step.scaleEnabled, step.scaleEase);
                step.scale = vec3();
                step.scaleRange = vec3();
                readChannel(step.skewRelative, step.skewEnabled, step.skewEase);
                // Skew has two components, so vec3() would take one float too many here and again
                // for the range.
                step.skew.x = dec();
                step.skew.y = dec();
                step.skewRange.x = dec();
                step.skewRange.y = dec();
                const int events = count16();
                for (int e = 0; e < events && ok(); ++e) {
                    // Path step events store no percent, which is why readEvents cannot be used
                    // here; the field keeps its default of 0.
                    EventData event;
                    event.type = static_cast<float>(s_.ReadJInt32());
                    event.name = text();
                    event.intValue = s_.ReadInt32();
                    event.floatValue = dec();
                    event.stringValue = text();
                    step.events.push_back(std::move(event));
                }
                path.points.push_back(std::move(step));
            }
            if (!ok()) return false;
            m_.paths_.emplace(path.name, std::move(path));
        }
        return ok();
    }

    // Both references are borrowed; the reader is a temporary that lives for one read() call in
    // initWithStream.
    ExtendParticleDataManager& m_;
    InputStream& s_;
};

bool ExtendParticleDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    const bool whole = initWithStream(stream);
    // An invalid stream also makes the result false, so it is tested first to give its own
    // warning. Otherwise the warning states how many effects are held, as those read before the
    // damage remain usable.
    if (stream.invalid()) {
        datafile::warnEmpty(path);
    } else if (!whole) {
        datafile::warnStopped(path, stream, datafile::count(groups_.size(), "effect"));
    }
    return whole;
}

bool ExtendParticleDataManager::initWithStream(InputStream& stream) {
    // Editor-side drawing stays off in the game.
    editorDisplay_ = false;
    velmrt::ParticleSystemExtend::ParticleDebugShowOpacity = 0;
    bool whole = false;
    if (!stream.invalid()) whole = Reader(*this, stream).read();
    // Runs on every path, so the handlers are also installed after an invalid stream or a read
    // that stopped early.
    installDefaultHandlers();
    return whole;
}

}  // namespace cc
