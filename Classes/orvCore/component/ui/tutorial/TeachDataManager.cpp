/*
 * Loads the tutorial tables from a binary stream and answers lookups by tutorial, step and field.
 * The stream first describes the step types as lists of field kinds, then gives the tutorials,
 * whose fields can be read only with those lists. Values go into one pool per family with
 * duplicates merged, and a step keeps just indexes into the pools. The getters go through
 * resolve(), which turns a bad position into -1, and then return a neutral default, so callers
 * need no range checks of their own.
 */
#include "orvCore/component/ui/tutorial/TeachDataManager.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "engine/services/log.h"
#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {
namespace {

// Defaults for the getters that return references. They live as long as the program, so a
// reference to one stays valid after the call.
const TeachData kEmptyStep;
const std::string kEmptyText;
const engine::Rect kZeroRect;
const engine::Vec2 kZeroPoint;
const std::vector<int> kNoAnimation{-1, -1};

// Gives each distinct value of a family the pool's next index; the maps live for one load.
template <class Key, class Value>
int32_t pooled(std::map<Key, int32_t>& seen, std::vector<Value>& pool, const Key& key, Value value) {
    // The pool's size is the index the value would get, and it is used only if the key is new.
    // Adding 5, 7, 5 leaves the pool as {5, 7} and returns 0, 1, 0.
    auto [it, inserted] = seen.try_emplace(key, static_cast<int32_t>(pool.size()));
    if (inserted) pool.push_back(std::move(value));
    return it->second;
}

}  // namespace

// The result is dropped here; call loadTeachData() directly to learn whether the load succeeded.
void TeachDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    loadTeachData(stream, path);
}

bool TeachDataManager::loadTeachData(InputStream& stream, const std::string& name) {
    if (stream.invalid()) {
        datafile::logLoadFailed(name);
        return false;
    }
    // Used only to find duplicates while loading; the lookups later need just the pools and the
    // indexes.
    std::map<int32_t, int32_t> seenIntegers;
    std::map<std::string, int32_t> seenTexts;
    std::map<float, int32_t> seenFloats;
    std::map<std::pair<float, float>, int32_t> seenPoints;
    std::map<std::tuple<float, float, float, float>, int32_t> seenRects;
    std::map<std::pair<int, int>, int32_t> seenPairs;

    const int typeCount = stream.ReadJInt16();
    // The loops also stop on a failed stream, so a count larger than the data cannot keep them
    // running.
    for (int t = 0; t < typeCount && !stream.failed(); ++t) {
        SourceTeachType type;
        type.name = stream.ReadStringUTF8();
        const int elementCount = stream.ReadJInt16();
        for (int e = 0; e < elementCount && !stream.failed(); ++e)
            type.elements.push_back(static_cast<SourceTeachType::BaseElementType>(stream.ReadJInt16()));
        // A type cut off by the end of the data is not kept, since its list of kinds would be
        // incomplete.
        if (!stream.failed()) types_.push_back(std::move(type));
    }

    const int teachCount = stream.ReadJInt16();
    for (int n = 0; n < teachCount && !stream.failed(); ++n) {
        std::vector<TeachData> steps;
        const int stepCount = stream.ReadJInt16();
        for (int s = 0; s < stepCount && !stream.failed(); ++s) {
            TeachData step;
            step.sourceType = stream.ReadJInt16();
            // A negative count is treated as 0, which keeps the index list's size valid.
            step.fieldCount = std::max(0, static_cast<int>(stream.ReadJInt16()));
            const bool described = step.sourceType >= 0 && step.sourceType < static_cast<int>(types_.size());
            const std::vector<SourceTeachType::BaseElementType> none;
            // The source type is a position in types_. A type outside that range has no kinds, so
            // none of its fields are read.
            const auto& kinds = described ? types_[step.sourceType].elements : none;
            // Fields beyond the described kinds are not read. With 30 stored and 28 described, 28
            // indexes are kept while fieldCount stays 30.
            const int read = std::min<int>(step.fieldCount, static_cast<int>(kinds.size()));
            step.dataIndexes.assign(read, 0);
            for (int f = 0; f < read; ++f) {
                int32_t& index = step.dataIndexes[f];
                switch (kinds[f]) {
                    case SourceTeachType::BET_INT: {
                        const int32_t value = stream.ReadJInt32();
                        index = pooled(seenIntegers, integers_, value, value);
                        break;
                    }
                    case SourceTeachType::BET_CHOICE:
                    // Choices and actions take 16 bits in the stream but share the pool of the
                    // 32-bit integers, so an action 3 and an integer 3 get the same index.
                    case SourceTeachType::BET_ACTION: {
                        const int32_t value = stream.ReadJInt16();
                        index = pooled(seenIntegers, integers_, value, value);
                        break;
                    }
                    case SourceTeachType::BET_STRING: {
                        std::string text = stream.ReadStringUTF8();
                        index = pooled(seenTexts, texts_, text, text);
                        break;
                    }
                    case SourceTeachType::BET_FLOAT: {
                        // Stored as hundredths: 250 becomes 2.5. Points are scaled the same way,
                        // but rectangles hold whole units.
                        const float value = static_cast<float>(stream.ReadJInt32() / 100.0);
                        index = pooled(seenFloats, floats_, value, value);
                        break;
                    }
                    case SourceTeachType::BET_RECT: {
                        const float x = static_cast<float>(stream.ReadJInt32());
                        const float y = static_cast<float>(stream.ReadJInt32());
                        const float w = static_cast<float>(stream.ReadJInt32());
                        const float h = static_cast<float>(stream.ReadJInt32());
                        index =
                            pooled(seenRects, rects_, std::make_tuple(x, y, w, h), engine::Rect(x, y, w, h));
                        break;
                    }
                    case SourceTeachType::BET_POINT: {
                        const float x = static_cast<float>(stream.ReadJInt32() / 100.0);
                        const float y = static_cast<float>(stream.ReadJInt32() / 100.0);
                        index = pooled(seenPoints, points_, std::make_pair(x, y), engine::Vec2(x, y));
                        break;
                    }
                    case SourceTeachType::BET_ANI: {
                        // The two numbers are pooled as a pair, so {4, 1} and {1, 4} are separate
                        // entries.
                        const int first = stream.ReadJInt16();
                        const int second = stream.ReadJInt16();
                        index = pooled(seenPairs, aniPairs_, std::make_pair(first, second),
                                       std::vector<int>{first, second});
                        break;
                    }
                    default:
                        break;  // an unknown kind reads nothing; the field keeps index 0
                }
            }
            // Leaves before the push, so a step whose fields ran past the end of the data is
            // dropped.
            if (stream.failed()) break;
            steps.push_back(std::move(step));
        }
        // A tutorial cut by the end of the data keeps its whole steps.
        if (!steps.empty() || !stream.failed()) teaches_.push_back(std::move(steps));
    }

    // The return value reports the broken stream, but the tutorials read up to that point stay
    // loaded and can be looked up.
    if (stream.failed()) {
        engine::log::debug("LoadFile :%s Failed! Data ends at byte %llu", name.c_str(),
                           static_cast<unsigned long long>(stream.stoppedAt()));
        datafile::warnStopped(name, stream, datafile::count(teaches_.size(), "tutorial"));
        return false;
    }
    return true;
}

int TeachDataManager::getTeachDataCount() const {
    return static_cast<int>(teaches_.size());
}

int TeachDataManager::getTeachDataCountByIndex(int teach) const {
    // The -1 also serves the other lookups: no step from 0 up is below it, so their single
    // comparison rejects a bad tutorial number too.
    if (teach < 0 || teach >= getTeachDataCount()) return -1;
    return static_cast<int>(teaches_[teach].size());
}

int TeachDataManager::getTeachDataSourceTypeByIndex(int teach, int step) const {
    const int steps = getTeachDataCountByIndex(teach);
    if (step < 0 || step >= steps) return -1;
    return teaches_[teach][step].sourceType;
}

const TeachData& TeachDataManager::getTeachDataByIndex(int teach, int step) const {
    const int steps = getTeachDataCountByIndex(teach);
    if (step < 0 || step >= steps) return kEmptyStep;
    return teaches_[teach][step];
}

// Checks against the field count stored with the step, which can exceed the number of indexes
// kept; resolve() therefore tests the index as well.
bool TeachDataManager::checkIndexVaild(int teach, int step, int field) const {
    const int steps = getTeachDataCountByIndex(teach);
    if (step < 0 || step >= steps || field < 0) return false;
    return field < teaches_[teach][step].fieldCount;
}

// Turns a position into a pool index, or -1 if the position does not exist or the index lies
// outside the pool. The field's kind is not checked: an index means something only in the pool it
// was made for, so the caller must use the getter that matches the kind.
int TeachDataManager::resolve(int teach, int step, int field, size_t poolSize) const {
    if (!checkIndexVaild(teach, step, field)) return -1;
    const int32_t index = teaches_[teach][step].indexAt(field);
    return index >= 0 && static_cast<size_t>(index) < poolSize ? index : -1;
}

// A missing integer reads as 0, so a flag tested against 1 is off by default.
int TeachDataManager::getTeachIntDataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, integers_.size());
    return index < 0 ? 0 : integers_[index];
}

const std::string& TeachDataManager::getTeachStringDataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, texts_.size());
    return index < 0 ? kEmptyText : texts_[index];
}

float TeachDataManager::getTeachFloatDataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, floats_.size());
    return index < 0 ? 0.0f : floats_[index];
}

const engine::Rect& TeachDataManager::getTeachRectDataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, rects_.size());
    return index < 0 ? kZeroRect : rects_[index];
}

const engine::Vec2& TeachDataManager::getTeachVec2DataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, points_.size());
    return index < 0 ? kZeroPoint : points_[index];
}

// Reads the same pool as the plain integers but returns -1 for a missing field, because 0 can be a
// real choice.
int TeachDataManager::getTeachListDataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, integers_.size());
    return index < 0 ? -1 : integers_[index];
}

// Here -1 means no action; tapControl(), for one, runs the hole's opening action only for values
// from 0 up.
int TeachDataManager::getTeachActionDataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, integers_.size());
    return index < 0 ? -1 : integers_[index];
}

const std::vector<int>& TeachDataManager::getTeachAniDataBy(int teach, int step, int field) const {
    const int index = resolve(teach, step, field, aniPairs_.size());
    // The default also has two elements, so a caller may read both without checking the size.
    return index < 0 ? kNoAnimation : aniPairs_[index];
}

}  // namespace cc
