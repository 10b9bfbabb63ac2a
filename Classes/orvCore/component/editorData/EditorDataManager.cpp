/*
 * Holds the game's data tables, its numbered system variables and the caches of loaded animation
 * data. A table file is read into local tables whose cells are indexes into shared pools of texts,
 * integers and integer pairs, and the result then replaces the current tables in one move. Queries
 * go from table to record to cell, check the field's kind and only then look in the matching pool.
 * Variable writes pass through one setter that also runs the variable's listener, while the bulk
 * resets write directly. Animation lookups try a cache first and then the installed source
 * callbacks, so the source has to be set before anything can load.
 */
#include "orvCore/component/editorData/EditorDataManager.h"

#include <unordered_map>
#include <utility>

#include "engine/core/queue.h"
#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {

namespace {

// Shared fallbacks for the getters that return by reference; they must outlive every call, so a
// local object could not take their place.
const std::string kEmptyText;
const std::vector<int> kEmptyVector;

// All integer kinds share one pool whatever their width in the file, so a single getter serves
// them all.
bool isIntegerKind(int32_t kind) {
    return kind == EditorDataManager::BDET_INT || kind == EditorDataManager::BDET_SHORT ||
           kind == EditorDataManager::BDET_SHORT_2 || kind == EditorDataManager::BDET_SHORT_3;
}

bool isVectorKind(int32_t kind) {
    return kind == EditorDataManager::BDET_VECTOR || kind == EditorDataManager::BDET_VECTOR_2;
}

// Gives equal values one index of their pool, in order of first appearance.
template <class Key, class Value = Key>
class Pooler {
public:
    // Keeps a reference to the pool, so the pool must outlive this object and must not be moved
    // while values are still being added.
    explicit Pooler(std::vector<Value>& pool) : pool_(pool) {}
    uint32_t add(const Key& key, Value value) {
        // The candidate index is the pool size before the push, which is where a new value will
        // land. Adding "a", "b", "a" returns 0, 1, 0 and leaves two entries in the pool.
        auto [it, inserted] = known_.try_emplace(key, static_cast<uint32_t>(pool_.size()));
        if (inserted) pool_.push_back(std::move(value));
        return it->second;
    }

private:
    struct Hash {
        size_t operator()(const std::pair<int, int>& p) const {
            // Packs the pair into 64 bits with the first number in the upper half. The unsigned
            // cast keeps a negative second number from spreading its sign bits over the first.
            return std::hash<int64_t>()((static_cast<int64_t>(p.first) << 32) ^
                                        static_cast<uint32_t>(p.second));
        }
        size_t operator()(const std::string& s) const { return std::hash<std::string>()(s); }
        size_t operator()(int32_t v) const { return std::hash<int32_t>()(v); }
    };
    std::vector<Value>& pool_;
    std::unordered_map<Key, uint32_t, Hash> known_;
};

}  // namespace

void EditorDataManager::initGameDataWithFile(const std::string& path) {
    InputStream stream(path);
    loadGameData(stream, path);
}

void EditorDataManager::initSystemVariatesAndQuestVarWithFile(const std::string& path) {
    InputStream stream(path);
    loadSystemVariates(stream, path);
}

bool EditorDataManager::loadGameData(InputStream& stream, const std::string& name) {
    // A file that cannot be opened leaves the tables loaded earlier in place, unlike a file that
    // breaks off part way, whose readable part replaces them.
    if (stream.invalid()) {
        datafile::logLoadFailed(name);
        return false;
    }
    Tables tables;
    Pooler<std::string> texts(tables.texts);
    Pooler<int32_t> integers(tables.integers);
    Pooler<std::pair<int, int>, std::vector<int>> vectors(tables.vectors);

    // Turns false at the first failure and stops the outer loops, so nothing is read from a
    // position that can no longer be trusted to start a type or record.
    bool whole = true;
    const int typeCount = stream.ReadJInt16();
    for (int t = 0; t < typeCount && whole; ++t) {
        GameDataType type;
        type.name = stream.ReadStringUTF8();
        const int fieldCount = stream.ReadJInt16();
        // Testing the stream on each pass ends the loop at the end of a truncated file, even when
        // the count read is large. A negative count runs no pass at all.
        for (int f = 0; f < fieldCount && !stream.failed(); ++f) {
            type.elementTypes.push_back(static_cast<BaseDataElementType>(stream.ReadJInt16()));
            stream.ReadJInt16();  // a second value per field, not kept
        }
        whole = !stream.failed();
        // A type cut off in the middle is dropped, so each kept type has its full list of field
        // kinds.
        if (whole) tables.types.push_back(std::move(type));
    }
    // The value still has to be consumed, because the record counts start right after it.
    stream.ReadJInt16();  // not kept
    whole = whole && !stream.failed();

    std::string mismatch;  // a record that does not fit its table's type
    // One record list per type, made up front, so both share the table index. A table the reading
    // never reaches then reports 0 records.
    tables.records.resize(tables.types.size());
    for (size_t t = 0; t < tables.types.size() && whole; ++t) {
        const std::vector<BaseDataElementType>& kinds = tables.types[t].elementTypes;
        const int recordCount = stream.ReadJInt16();
        if (stream.failed()) whole = false;
        for (int r = 0; r < recordCount && whole; ++r) {
            RecordData record;
            const int linkCount = stream.ReadJInt16();
            for (int l = 0; l < linkCount && !stream.failed(); ++l) {
                LinkData link;
                link.type = stream.ReadJInt16();
                link.index = stream.ReadJInt16();
                link.value1 = stream.ReadJInt16();
                link.value2 = stream.ReadJInt16();
                record.links.push_back(link);
            }
            const int fieldCount = stream.ReadJInt16();
            // Cells carry no kind of their own and are decoded by the type's field list. With a
            // different field count the bytes could not be matched to kinds, so reading stops here
            // and the reason goes to the log.
            if (!stream.failed() && fieldCount != static_cast<int>(kinds.size())) {
                mismatch = "has a record of table " + std::to_string(t) + " with " +
                           std::to_string(fieldCount) + " fields where its type has " +
                           std::to_string(kinds.size());
            }
            if (stream.failed() || !mismatch.empty()) {
                whole = false;
                break;
            }
            record.cells.reserve(kinds.size());
            for (BaseDataElementType kind : kinds) {
                if (kind == BDET_STRING) {
                    std::string text = stream.ReadStringUTF8();
                    record.cells.push_back(texts.add(text, text));
                } else if (kind == BDET_INT) {
                    const int32_t value = stream.ReadJInt32();
                    record.cells.push_back(integers.add(value, value));
                } else if (isIntegerKind(kind)) {
                    const int32_t value = stream.ReadJInt16();
                    record.cells.push_back(integers.add(value, value));
                } else if (isVectorKind(kind)) {
                    // Two separate statements fix the read order; as arguments of one call the two
                    // reads could be evaluated in either order.
                    const int first = stream.ReadJInt16();
                    const int second = stream.ReadJInt16();
                    record.cells.push_back(vectors.add({first, second}, {first, second}));
                } else {
                    // A kind outside the known ones consumes no bytes, but still gets a cell so
                    // that later fields keep their positions.
                    record.cells.push_back(kNoValue);
                }
            }
            // Checked before the record is stored, since its cells may hold values from reads past
            // the end.
            if (stream.failed()) {
                whole = false;
                break;
            }
            tables.records[t].push_back(std::move(record));
        }
    }
    whole = whole && !stream.failed();
    if (!whole) {
        size_t records = 0;
        for (const auto& table : tables.records)
            records += table.size();
        // The mismatch text is passed only when the stream itself did not fail; otherwise the
        // broken stream is the cause reported.
        datafile::logBrokenFile(
            name, stream,
            datafile::count(tables.types.size(), "table type") + " and " + datafile::count(records, "record"),
            stream.failed() ? "" : mismatch);
    }
    // Done for a partial read as well, so the whole records stay usable. References and pointers
    // handed out by the getters refer to the old pools and must not be kept across this call.
    tables_ = std::move(tables);
    return whole;
}

bool EditorDataManager::loadSystemVariates(InputStream& stream, const std::string& name) {
    if (stream.invalid()) {
        datafile::logLoadFailed(name);
        return false;
    }
    int count = stream.ReadJInt16();
    // A negative count would turn into a huge size in the vector constructors below.
    if (count < 0) count = 0;
    // The file supplies scopes but no values, so loading also sets every variable back to 0.
    std::vector<int16_t> values(count, 0);
    std::vector<int8_t> scopes(count, 0);
    size_t scoped = 0;
    for (int i = 0; i < count; ++i) {
        // Entries are index and scope pairs in any order. With a count of 3, the pairs (2, 1) and
        // (0, 2) give the scopes 2, 0, 1; a variable without a pair keeps scope 0, and the last of
        // several pairs for one index wins.
        const int index = stream.ReadInt8();
        const int8_t scope = stream.ReadInt8();
        if (stream.failed()) break;
        ++scoped;
        // A pair with an index outside the table is skipped, though it still counts as read.
        if (index >= 0 && index < count) scopes[index] = scope;
    }
    variateValues_ = std::move(values);
    variateScopes_ = std::move(scopes);
    if (stream.failed()) {
        datafile::logBrokenFile(name, stream,
                                datafile::count(scoped, "variable scope") + " of " + std::to_string(count));
        return false;
    }
    return true;
}

const EditorDataManager::GameDataType* EditorDataManager::getGameDataType(int table) const {
    if (table < 0 || table >= static_cast<int>(tables_.types.size())) return nullptr;
    return &tables_.types[table];
}

int EditorDataManager::getDataCountByType(int table) const {
    if (table < 0 || table >= static_cast<int>(tables_.records.size())) return 0;
    return static_cast<int>(tables_.records[table].size());
}

// Taken from the first record and not from the type, so a table without records gives 0 even when
// its type lists fields.
int EditorDataManager::getElementCountByType(int table) const {
    const RecordData* first = findRecord(table, 0);
    return first ? static_cast<int>(first->cells.size()) : 0;
}

const EditorDataManager::RecordData* EditorDataManager::findRecord(int table, int record) const {
    if (table < 0 || table >= static_cast<int>(tables_.records.size())) return nullptr;
    const std::vector<RecordData>& records = tables_.records[table];
    if (record < 0 || record >= static_cast<int>(records.size())) return nullptr;
    return &records[record];
}

// The common path of the cell getters. The two outputs are written only on success, so callers
// must test the result before using them.
bool EditorDataManager::findCell(int table, int record, int field, BaseDataElementType& type,
                                 uint32_t& index) const {
    const RecordData* data = findRecord(table, record);
    if (!data || field < 0 || field >= static_cast<int>(data->cells.size())) return false;
    const std::vector<BaseDataElementType>& kinds = tables_.types[table].elementTypes;
    if (field >= static_cast<int>(kinds.size())) return false;
    type = kinds[field];
    index = data->cells[field];
    return true;
}

// Gives 0 for an absent cell and for a field of another kind, so a caller cannot tell these from a
// stored 0; getData can.
int32_t EditorDataManager::getIntValue(int table, int record, int field) const {
    BaseDataElementType type;
    uint32_t index;
    if (!findCell(table, record, field, type, index) || !isIntegerKind(type)) return 0;
    return index < tables_.integers.size() ? tables_.integers[index] : 0;
}

const std::string& EditorDataManager::getString(int table, int record, int field) const {
    BaseDataElementType type;
    uint32_t index;
    if (!findCell(table, record, field, type, index) || type != BDET_STRING) return kEmptyText;
    return index < tables_.texts.size() ? tables_.texts[index] : kEmptyText;
}

const std::vector<int>& EditorDataManager::getIntVector(int table, int record, int field) const {
    BaseDataElementType type;
    uint32_t index;
    if (!findCell(table, record, field, type, index) || !isVectorKind(type)) return kEmptyVector;
    return index < tables_.vectors.size() ? tables_.vectors[index] : kEmptyVector;
}

// At most one of the pointers is set, chosen by the field's kind. They point into the pools and
// last until the next loadGameData that replaces the tables.
EditorDataManager::DataRef EditorDataManager::getData(int table, int record, int field) const {
    DataRef ref;
    uint32_t index;
    if (!findCell(table, record, field, ref.type, index)) return DataRef{};
    if (ref.type == BDET_STRING && index < tables_.texts.size()) {
        ref.text = &tables_.texts[index];
    } else if (isIntegerKind(ref.type) && index < tables_.integers.size()) {
        ref.integer = &tables_.integers[index];
    } else if (isVectorKind(ref.type) && index < tables_.vectors.size()) {
        ref.vector = &tables_.vectors[index];
    }
    return ref;
}

// Here -1 means there is no such record, while 0 means a record without links.
int EditorDataManager::getLinkDataCount(int table, int record) const {
    const RecordData* data = findRecord(table, record);
    return data ? static_cast<int>(data->links.size()) : -1;
}

const EditorDataManager::LinkData* EditorDataManager::findLink(int table, int record, int link) const {
    const RecordData* data = findRecord(table, record);
    if (!data || link < 0 || link >= static_cast<int>(data->links.size())) return nullptr;
    return &data->links[link];
}

// Like the three getters after it, answers -1 for an absent link, which looks the same as a stored
// -1.
int EditorDataManager::getLinkDataType(int table, int record, int link) const {
    const LinkData* data = findLink(table, record, link);
    return data ? data->type : -1;
}

int EditorDataManager::getLinkDataIndex(int table, int record, int link) const {
    const LinkData* data = findLink(table, record, link);
    return data ? data->index : -1;
}

int EditorDataManager::getLinkDataValue1(int table, int record, int link) const {
    const LinkData* data = findLink(table, record, link);
    return data ? data->value1 : -1;
}

int EditorDataManager::getLinkDataValue2(int table, int record, int link) const {
    const LinkData* data = findLink(table, record, link);
    return data ? data->value2 : -1;
}

int EditorDataManager::getSystemVariateValue(int index) const {
    if (index < 0 || index >= static_cast<int>(variateValues_.size())) return -1;
    return variateValues_[index];
}

int EditorDataManager::getSystemVariateScope(int index) const {
    if (index < 0 || index >= static_cast<int>(variateScopes_.size())) return -1;
    return variateScopes_[index];
}

void EditorDataManager::setSystemVariateValue(int index, int value) {
    if (index < 0 || index >= static_cast<int>(variateValues_.size())) return;
    const int oldValue = variateValues_[index];
    // Values are kept in 16 bits, and listeners receive the narrowed number: 40000 is stored and
    // reported as -25536.
    const int16_t stored = static_cast<int16_t>(value);
    auto it = variateListeners_.find(index);
    if (it == variateListeners_.end() || !it->second.callback) {
        variateValues_[index] = stored;
        return;
    }
    // A copy: the callback may replace or remove its own listener.
    const SystemVariateListener listener = it->second;
    // In this mode the callback still reads the old value through the getter. Anything it writes
    // to the same variable is overwritten afterwards.
    if (listener.mode == SVLM_BEFORE) {
        listener.callback(oldValue, stored);
        // The index is tested again because the callback may have loaded a shorter variable table.
        if (index < static_cast<int>(variateValues_.size())) variateValues_[index] = stored;
    } else if (listener.mode == SVLM_POSTED) {
        variateValues_[index] = stored;
        // The callback and both numbers are captured by value, so the queued call reports this
        // change even if the variable or its listener changes before it runs.
        engine::MainQueue::shared().post(
            [callback = listener.callback, oldValue, stored] { callback(oldValue, stored); });
    } else {
        // Any other mode stores first and calls at once, so the callback already reads the new
        // value.
        variateValues_[index] = stored;
        listener.callback(oldValue, stored);
    }
}

void EditorDataManager::changeSystemVariateValue(int index, int delta) {
    if (index < 0 || index >= static_cast<int>(variateValues_.size())) return;
    // Goes through the setter so that the listener runs: a value of 10 with a delta of 5 reports
    // (10, 15). The sum is made as int and narrowed there.
    setSystemVariateValue(index, variateValues_[index] + delta);
}

// Writes the values directly, so no listener runs.
void EditorDataManager::clearAllSystemVariates() {
    for (int16_t& value : variateValues_)
        value = 0;
}

void EditorDataManager::resetLocalLSystemVariates() {
    for (size_t i = 0; i < variateValues_.size() && i < variateScopes_.size(); ++i) {
        // Scopes of 1 or less keep their value. Listeners are not told of the reset.
        if (variateScopes_[i] > 1) variateValues_[i] = 0;
    }
}

void EditorDataManager::setSystemVariateListener(int index, int mode, SystemVariateCallback callback) {
    // Replaces an earlier listener of the same index. The index is not checked against the table,
    // so a listener can be set before the variables are loaded, and it stays in place when they
    // are loaded again.
    variateListeners_[index] = SystemVariateListener{mode, std::move(callback)};
}

void EditorDataManager::removeSystemVariateListener(int index) {
    variateListeners_.erase(index);
}

std::string EditorDataManager::actorNameOf(int classId) const {
    if (animationSource_.actorNameByClassId) return animationSource_.actorNameByClassId(classId);
    return "__cantFind__";
}

std::shared_ptr<AnimationData> EditorDataManager::getAnimationDataBy(const std::string& actorName) {
    auto it = animationCache_.find(actorName);
    if (it != animationCache_.end()) return it->second;
    if (!animationSource_.loadAnimation) return nullptr;
    std::shared_ptr<AnimationData> data = animationSource_.loadAnimation(actorName);
    // Only successful loads are cached, so a name that failed is tried again on the next call.
    if (data) animationCache_.emplace(actorName, data);
    return data;
}

std::shared_ptr<AnimationData> EditorDataManager::getAnimationDataBy(int classId) {
    return getAnimationDataBy(actorNameOf(classId));
}

std::shared_ptr<SpineAnimationData> EditorDataManager::getSpineAnimationDataBy(const std::string& fileName,
                                                                               const std::string& atlasName) {
    // The file name alone is the key. Once the data is cached, the atlas name of later calls has
    // no effect.
    auto it = spineCache_.find(fileName);
    if (it != spineCache_.end()) return it->second;
    if (!animationSource_.loadSpineAnimation) return nullptr;
    std::shared_ptr<SpineAnimationData> data = animationSource_.loadSpineAnimation(fileName, atlasName);
    if (data) spineCache_.emplace(fileName, data);
    return data;
}

std::shared_ptr<SpineAnimationData> EditorDataManager::getSpineAnimationDataBy(int classId) {
    return getSpineAnimationDataBy(actorNameOf(classId), std::string());
}

void EditorDataManager::unloadSpineAnimation(const std::string& fileName) {
    auto it = spineCache_.find(fileName);
    if (it == spineCache_.end()) return;
    // This copy keeps the data alive after its cache entry is erased, so the release callback gets
    // a valid object even if the cache was the last owner.
    std::shared_ptr<SpineAnimationData> data = it->second;
    spineCache_.erase(it);
    if (data && animationSource_.releaseSpineTextures) animationSource_.releaseSpineTextures(*data);
}

// Loads and caches the skeletal data if needed, so the first call for an actor can cost a file
// read.
float EditorDataManager::getSpineAnimationDurationBy(int classId, int actionIndex) {
    std::shared_ptr<SpineAnimationData> data = getSpineAnimationDataBy(classId);
    if (!data || !animationSource_.spineAnimationDuration) return -1.0f;
    return animationSource_.spineAnimationDuration(*data, actionIndex);
}

}  // namespace cc
