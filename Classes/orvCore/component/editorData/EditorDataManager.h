// cc::EditorDataManager: the editor's game tables ("gamedata.bin"), the system variables
// ("Scene/questvar.bin") and the caches of loaded animation data.
//
//   auto* data = cc::EditorDataManager::getInstance();
//   data->initGameDataWithFile("gamedata.bin");
//   for (int r = 0; r < data->getDataCountByType(1); ++r) {
//       int id = data->getValue<int>(1, r, 0);
//       const std::vector<int>& icon = data->getVector<int>(1, r, 1);
//   }
//
// Every getter checks table, record and field against what was loaded and answers a default (0, an
// empty text or list, -1 for links and variables) instead of failing. Cell values are pooled per value
// family while a file loads; a cell keeps a 32-bit pool index, so a file may hold any number of
// distinct values.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace cc {

class InputStream;
class AnimationData;
class SpineAnimationData;

class EditorDataManager : public SingletonT<EditorDataManager> {
    friend class SingletonT<EditorDataManager>;

public:
    // How a field of a table's records is stored, and which getter answers it.
    enum BaseDataElementType : int32_t {
        BDET_STRING = 0,     // text -> getString
        BDET_INT = 1,        // big-endian 32-bit -> getValue
        BDET_VECTOR = 2,     // two big-endian 16-bit -> getVector
        BDET_VECTOR_2 = 3,   // as 2
        BDET_SHORT = 4,      // big-endian 16-bit -> getValue
        BDET_SHORT_2 = 5,    // as 4
        BDET_SHORT_3 = 6,    // as 4
        BDET_FIRST_NONE = 7  // 7 and above store nothing
    };

    // One table's header: its name and the kind of each field.
    struct GameDataType {
        std::string name;
        std::vector<BaseDataElementType> elementTypes;
    };

    // A record's link to a record of another table, with two values.
    struct LinkData {
        int16_t type = 0;   // target table
        int16_t index = 0;  // target record
        int16_t value1 = 0;
        int16_t value2 = 0;
    };

    // An untyped view of one cell's pool entry; the pointer of the cell's value family is set.
    struct DataRef {
        BaseDataElementType type = BDET_FIRST_NONE;
        const int32_t* integer = nullptr;
        const std::string* text = nullptr;
        const std::vector<int>* vector = nullptr;
    };

    // A system-variable change listener: mode 0 runs before the value is stored, 1 after, 2 after and
    // posted to the main-thread queue.
    enum SystemVariateListenerMode : int { SVLM_BEFORE = 0, SVLM_AFTER = 1, SVLM_POSTED = 2 };
    using SystemVariateCallback = std::function<void(int oldValue, int newValue)>;
    struct SystemVariateListener {
        int mode = SVLM_AFTER;
        SystemVariateCallback callback;
    };

    // Where loaded animation data comes from. The animation modules install it at start-up; until they
    // do, every animation lookup answers null (and getSpineAnimationDurationBy -1).
    struct AnimationDataSource {
        // Clip animation data of an actor, read from the configured "ANIMATION/%s.actor" path, or null.
        std::function<std::shared_ptr<AnimationData>(const std::string& actorName)> loadAnimation;
        // Skeletal animation data of a skeleton file and atlas name (the atlas may be empty), or null.
        std::function<std::shared_ptr<SpineAnimationData>(const std::string& fileName,
                                                          const std::string& atlasName)>
            loadSpineAnimation;
        // The actor name the scene configuration lists for a class id ("__cantFind__" outside the list).
        std::function<std::string(int classId)> actorNameByClassId;
        // Removes the textures of the data's atlas pages from the texture cache.
        std::function<void(SpineAnimationData& data)> releaseSpineTextures;
        // Seconds of the data's action by index, -1 when the skeleton has no such animation.
        std::function<float(SpineAnimationData& data, int actionIndex)> spineAnimationDuration;
    };

    // Loading. A missing or empty file logs "LoadFile :%s Failed!" and leaves the data as it was; a
    // truncated or malformed one logs too and keeps the complete records read before the fault.
    void initGameDataWithFile(const std::string& path);
    void initSystemVariatesAndQuestVarWithFile(const std::string& path);
    // The same over an open stream; `name` is only for the log. Answers whether the data was whole.
    bool loadGameData(InputStream& stream, const std::string& name);
    bool loadSystemVariates(InputStream& stream, const std::string& name);

    // Game tables.
    int getGameDataTypeCount() const { return static_cast<int>(tables_.types.size()); }
    // The header of a table, or null for an unknown table.
    const GameDataType* getGameDataType(int table) const;
    int getDataCountByType(int table) const;
    int getElementCountByType(int table) const;

    template <class T = int>
    T getValue(int table, int record, int field) const {
        static_assert(std::is_arithmetic_v<T>, "getValue answers numbers");
        return static_cast<T>(getIntValue(table, record, field));
    }
    const std::string& getString(int table, int record, int field) const;
    template <class T = int>
    const std::vector<T>& getVector(int table, int record, int field) const {
        static_assert(std::is_same_v<T, int>, "pair cells hold ints");
        return getIntVector(table, record, field);
    }
    DataRef getData(int table, int record, int field) const;

    int getLinkDataCount(int table, int record) const;
    int getLinkDataType(int table, int record, int link) const;
    int getLinkDataIndex(int table, int record, int link) const;
    int getLinkDataValue1(int table, int record, int link) const;
    int getLinkDataValue2(int table, int record, int link) const;

    // System variables.
    int getSystemVariateCount() const { return static_cast<int>(variateValues_.size()); }
    int getSystemVariateValue(int index) const;
    // The scope read from the file (above 1: local to a stage); -1 for an unknown index.
    int getSystemVariateScope(int index) const;
    void setSystemVariateValue(int index, int value);
    void changeSystemVariateValue(int index, int delta);
    void clearAllSystemVariates();
    void resetLocalLSystemVariates();
    void setSystemVariateListener(int index, int mode, SystemVariateCallback callback);
    void removeSystemVariateListener(int index);

    // Animation caches. Entries are added on the first successful load and kept; a failed load caches
    // nothing, so the next request tries again.
    void setAnimationDataSource(AnimationDataSource source) { animationSource_ = std::move(source); }
    std::shared_ptr<AnimationData> getAnimationDataBy(const std::string& actorName);
    std::shared_ptr<AnimationData> getAnimationDataBy(int classId);
    std::shared_ptr<SpineAnimationData> getSpineAnimationDataBy(const std::string& fileName,
                                                                const std::string& atlasName);
    std::shared_ptr<SpineAnimationData> getSpineAnimationDataBy(int classId);
    void unloadSpineAnimation(const std::string& fileName);
    float getSpineAnimationDurationBy(int classId, int actionIndex);

private:
    EditorDataManager() = default;

    struct RecordData {
        std::vector<uint32_t> cells;  // pool index per field; kNoValue for kinds that store nothing
        std::vector<LinkData> links;
    };
    struct Tables {
        std::vector<GameDataType> types;
        std::vector<std::vector<RecordData>> records;  // per table, per record
        // The value pools; a cell's index points into the pool of its kind.
        std::vector<std::string> texts;
        std::vector<int32_t> integers;
        std::vector<std::vector<int>> vectors;
    };

    static constexpr uint32_t kNoValue = UINT32_MAX;

    const RecordData* findRecord(int table, int record) const;
    // The cell's kind and pool index, or false when an index is out of range.
    bool findCell(int table, int record, int field, BaseDataElementType& type, uint32_t& index) const;
    const LinkData* findLink(int table, int record, int link) const;
    int32_t getIntValue(int table, int record, int field) const;
    const std::vector<int>& getIntVector(int table, int record, int field) const;
    std::string actorNameOf(int classId) const;

    Tables tables_;

    std::vector<int16_t> variateValues_;
    std::vector<int8_t> variateScopes_;
    std::map<int, SystemVariateListener> variateListeners_;

    AnimationDataSource animationSource_;
    std::map<std::string, std::shared_ptr<AnimationData>> animationCache_;
    std::map<std::string, std::shared_ptr<SpineAnimationData>> spineCache_;
};

}  // namespace cc
