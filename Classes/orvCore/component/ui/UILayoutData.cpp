/*
 * Reads two binary files into memory and answers lookups on them. loadUIData gives the animation
 * file names and, per form, its element blocks, a name index and a tree of elements;
 * loadUIControlData gives the control types and, per form, the typed values of its controls. Both
 * fill a fresh structure and swap it in at the end, so a file that breaks off still delivers what
 * was read before the break, while an invalid stream leaves the previous data in place. Pointers
 * and references handed out by the getters end with the next load of the same kind.
 */
#include "orvCore/component/ui/UILayoutData.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {

namespace {

// The getters return references, so a miss needs objects that outlive the call; these four serve
// as the shared answers.
const std::string kEmptyText;
const std::string kUnknownFile = "unknownFile";
const UILayoutData::UIDataIndex kNoIndex;
const UISourceControlData kNoControlData;

// Fields every element carries in the file; kind-3 elements add three more.
constexpr int kStoredFieldCount = 22;

// Gives equal values one index of their pool, in order of first appearance.
template <class Value, class Key = Value>
class Pooler {
public:
    // Keeps a reference to the pool, and the indexes it hands out are positions in it, so nothing
    // else may add to or reorder the pool meanwhile.
    explicit Pooler(std::vector<Value>& pool) : pool_(pool) {}
    int add(const Key& key, Value value) {
        // The pool's size before insertion is the index a new value will get. Adding 7, 3, 7
        // returns 0, 1, 0 and leaves the pool as 7, 3.
        auto [it, inserted] = known_.try_emplace(key, static_cast<int>(pool_.size()));
        if (inserted) pool_.push_back(std::move(value));
        return it->second;
    }

private:
    std::vector<Value>& pool_;
    std::unordered_map<Key, int> known_;
};

// Gives the float pool an integer key, so that two floats share an entry exactly when their bits
// agree. Copying the bytes is the well-defined way to read them as another type.
uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// Everything read from the layout file. nodes owns the tree nodes, while roots and the children
// maps hold plain pointers; since each node is allocated separately, those stay valid as nodes
// grows.
struct UILayoutData::FormData {
    struct Form {
        std::string name;
        std::vector<BlockRecord> blocks;
    };
    std::vector<std::string> aniFiles;
    std::vector<std::string> namedLists;  // names of the second list; their values are dropped
    std::vector<Form> forms;
    // Form name, then element name, to the element's position in forms.
    std::unordered_map<std::string, std::unordered_map<std::string, UIDataIndex>> index;
    std::vector<std::unique_ptr<BlockTreeData>> nodes;
    std::unordered_map<std::string, BlockTreeData*> roots;

    BlockTreeData* makeNode(std::string name, std::string fatherName) {
        nodes.push_back(std::make_unique<BlockTreeData>());
        BlockTreeData* node = nodes.back().get();
        node->name = std::move(name);
        node->fatherName = std::move(fatherName);
        return node;
    }
};

// Everything read from the control file. A record holds only indexes into the four pools; which
// pool an index belongs to follows from the kind its control type lists for that value.
struct UILayoutData::ControlData {
    std::vector<UISourceControlType> types;
    std::unordered_map<std::string, UISourceControlDataMap> records;
    std::vector<int> integers;
    std::vector<uint32_t> unsignedIntegers;
    std::vector<float> floats;
    std::vector<std::string> texts;
};

// Both structures exist from the start, so the getters can be called before a file is loaded and
// find nothing.
UILayoutData::UILayoutData()
    : forms_(std::make_unique<FormData>()), controls_(std::make_unique<ControlData>()) {}

// Defined here because destroying the two unique_ptr members needs the complete FormData and
// ControlData, which only this source file has.
UILayoutData::~UILayoutData() = default;

// Drops the loader's result, so a failure shows up in the log alone.
void UILayoutData::initUIDataWithFile(const std::string& path) {
    InputStream stream(path);
    loadUIData(stream, path);
}

void UILayoutData::initUIControlDataWithFile(const std::string& path) {
    InputStream stream(path);
    loadUIControlData(stream, path);
}

namespace {

// Links a form's new nodes: top-level nodes under the root, others under their father when the
// father is a node of the same form; a node whose father is missing stays out of the tree.
void linkFormTree(BlockTreeData* root, const std::map<std::string, BlockTreeData*>& made) {
    for (const auto& [name, node] : made) {
        if (node->fatherName.empty()) {
            root->children[name] = node;
            continue;
        }
        // A node naming itself as father is left out. Nodes that name each other in a ring are
        // linked together but not to the root, so a walk from the root cannot run in circles.
        auto father = made.find(node->fatherName);
        if (father != made.end() && father->second != node) father->second->children[name] = node;
    }
}

}  // namespace

// The order of the reads is the file format: animation files, named lists, then forms with their
// elements. Counts come from the file, so the loops also stop once the stream has failed.
bool UILayoutData::loadUIData(InputStream& stream, const std::string& name) {
    if (stream.invalid()) {
        datafile::logLoadFailed(name);
        return false;
    }
    auto data = std::make_unique<FormData>();

    const int fileCount = stream.ReadJInt16();
    for (int i = 0; i < fileCount && !stream.failed(); ++i) {
        std::string file = stream.ReadStringUTF8();
        // Tested again after the read, so a half-read name does not enter the list, whose
        // positions serve as file ids.
        if (!stream.failed()) data->aniFiles.push_back(std::move(file));
    }
    const int listCount = stream.ReadJInt16();
    for (int i = 0; i < listCount && !stream.failed(); ++i) {
        const int valueCount = stream.ReadJInt16();
        // The values are unused but must be read to bring the stream to the list's name.
        for (int v = 0; v < valueCount && !stream.failed(); ++v)
            stream.ReadJInt16();
        std::string listName = stream.ReadStringUTF8();
        if (!stream.failed()) data->namedLists.push_back(std::move(listName));
    }

    const int formCount = stream.ReadJInt16();
    for (int i = 0; i < formCount && !stream.failed(); ++i) {
        const int elementCount = stream.ReadJInt16();
        std::string formName = stream.ReadStringUTF8();
        if (stream.failed()) break;

        const int formIndex = static_cast<int>(data->forms.size());
        data->forms.push_back(FormData::Form{formName, {}});
        // Points into the last form; it stays valid because forms does not grow until the next
        // pass of the loop.
        std::vector<BlockRecord>& blocks = data->forms.back().blocks;
        std::unordered_map<std::string, UIDataIndex>& formIndexes = data->index[formName];
        BlockTreeData* root = data->makeNode(formName, std::string());
        // When a form name occurs twice, the later root replaces the earlier one, while the
        // element index of both collects under the one name.
        data->roots[formName] = root;
        std::map<std::string, BlockTreeData*> made;

        for (int j = 0; j < elementCount; ++j) {
            std::string elementName = stream.ReadStringUTF8();
            std::string fatherName = stream.ReadStringUTF8();
            BlockRecord block;
            for (int f = 0; f < kStoredFieldCount; ++f)
                block[f] = stream.ReadJInt16();
            // The kind is among the fields just read, and it decides whether three more follow in
            // the stream. Reading them for another kind would shift all data after it; those slots
            // hold -1 instead.
            const bool thirdAnimation = block[FDT_ELEMENT_KIND] == kElementKindWithThirdAnimation;
            for (int f = kStoredFieldCount; f < FDT_COUNT; ++f)
                block[f] = thirdAnimation ? stream.ReadJInt16() : -1;
            // Checked before anything is stored, so an element cut off by the end of the file
            // leaves no trace, while the elements before it are kept and still linked below.
            if (stream.failed()) break;

            const int elementIndex = static_cast<int>(blocks.size());
            blocks.push_back(block);
            // An unnamed element cannot be found by name but still takes its place in blocks, so
            // the indexes keep matching the file's order. The father name is copied here because
            // the next statement moves it away.
            if (!elementName.empty())
                formIndexes[elementName] = UIDataIndex{formIndex, elementIndex, fatherName};
            // The form's first element has a block and an index entry but no tree node, so an
            // element that names it as father stays out of the tree.
            if (elementIndex > 0) made[elementName] = data->makeNode(elementName, std::move(fatherName));
        }
        // Linking waits until all elements are read, because a father may come after its children
        // in the file.
        linkFormTree(root, made);
    }

    const bool whole = !stream.failed();
    if (!whole) datafile::logBrokenFile(name, stream, datafile::count(data->forms.size(), "form"));
    // Installed even when the file broke off; the return value tells the caller whether the data
    // is whole. The old tree nodes are destroyed here.
    forms_ = std::move(data);
    return whole;
}

// The type list comes first and must be kept in order: a control names its type by position, and
// the type's kinds tell how many bytes each value takes and which pool it goes to.
bool UILayoutData::loadUIControlData(InputStream& stream, const std::string& name) {
    if (stream.invalid()) {
        datafile::logLoadFailed(name);
        return false;
    }
    auto data = std::make_unique<ControlData>();
    Pooler<int> integers(data->integers);
    Pooler<uint32_t> unsignedIntegers(data->unsignedIntegers);
    Pooler<float, uint32_t> floats(data->floats);
    Pooler<std::string> texts(data->texts);

    const int typeCount = stream.ReadJInt16();
    for (int t = 0; t < typeCount && !stream.failed(); ++t) {
        UISourceControlType type;
        type.name = stream.ReadStringUTF8();
        const int kindCount = stream.ReadJInt16();
        for (int k = 0; k < kindCount && !stream.failed(); ++k) {
            type.elementTypes.push_back(
                static_cast<UISourceControlType::BaseElementType>(stream.ReadJInt16()));
        }
        if (!stream.failed()) data->types.push_back(std::move(type));
    }

    std::string malformed;  // what the editor could not have written
    const int formCount = stream.ReadJInt16();
    for (int g = 0; g < formCount && !stream.failed() && malformed.empty(); ++g) {
        std::string formName = stream.ReadStringUTF8();
        const int controlCount = stream.ReadJInt16();
        if (stream.failed()) break;
        // Creates the form's entry even if it has no controls, so such a form yields an empty map
        // and not null.
        UISourceControlDataMap& records = data->records[formName];

        for (int c = 0; c < controlCount; ++c) {
            std::string elementName = stream.ReadStringUTF8();
            const int typeId = stream.ReadJInt16();
            if (stream.failed()) break;
            // A negative type means an element without control data; no value count follows it, so
            // the next read is the next element's name.
            if (typeId <= -1) continue;
            // The editor never writes a type it did not list, nor more values than the type has kinds.
            if (typeId >= static_cast<int>(data->types.size())) {
                malformed = "names control type " + std::to_string(typeId) + ", beyond the " +
                            std::to_string(data->types.size()) + " it lists";
                break;
            }
            const std::vector<UISourceControlType::BaseElementType>& kinds = data->types[typeId].elementTypes;
            // May be smaller than the number of kinds, in which case the record simply has fewer
            // indexes.
            const int valueCount = stream.ReadJInt16();
            if (valueCount > static_cast<int>(kinds.size())) {
                malformed = "gives " + std::to_string(valueCount) + " values to a control type of " +
                            std::to_string(kinds.size());
                break;
            }
            UISourceControlData record;
            record.sourceType = typeId;
            for (int v = 0; v < valueCount; ++v) {
                switch (kinds[v]) {
                    case UISourceControlType::BET_STRING: {
                        std::string text = stream.ReadStringUTF8();
                        record.dataIndexes.push_back(texts.add(text, text));
                        break;
                    }
                    case UISourceControlType::BET_INT: {
                        const int value = stream.ReadJInt32();
                        record.dataIndexes.push_back(integers.add(value, value));
                        break;
                    }
                    // Shorts take two bytes in the file but share the integer pool, so
                    // getControlIntDataByFindIndex serves both kinds, and a short 5 and an int 5
                    // get the same index.
                    case UISourceControlType::BET_SHORT:
                    case UISourceControlType::BET_SHORT_2: {
                        const int value = stream.ReadJInt16();
                        record.dataIndexes.push_back(integers.add(value, value));
                        break;
                    }
                    case UISourceControlType::BET_UINT: {
                        const uint32_t value = stream.ReadJUInt32();
                        record.dataIndexes.push_back(unsignedIntegers.add(value, value));
                        break;
                    }
                    case UISourceControlType::BET_FLOAT: {
                        // Floats are stored as whole hundredths: 4500 in the file becomes 45.0.
                        const float value = static_cast<float>(stream.ReadJInt32()) / 100.0f;
                        record.dataIndexes.push_back(floats.add(floatBits(value), value));
                        break;
                    }
                    default:
                        break;  // stores nothing: the record has one index fewer
                }
            }
            // Leaves before the record is stored, so a control whose values were cut short is
            // dropped whole.
            if (stream.failed()) break;
            records[elementName] = std::move(record);
        }
    }

    const bool whole = !stream.failed() && malformed.empty();
    if (!whole) {
        // A failed read takes precedence over the malformed text, since a count read from a
        // failing stream can look malformed by itself.
        datafile::logBrokenFile(name, stream, datafile::count(data->records.size(), "form"),
                                stream.failed() ? "" : malformed);
    }
    controls_ = std::move(data);
    return whole;
}

int UILayoutData::getFormCount() const {
    return static_cast<int>(forms_->forms.size());
}

const std::string& UILayoutData::getFormName(int formIndex) const {
    if (formIndex < 0 || formIndex >= static_cast<int>(forms_->forms.size())) return kEmptyText;
    return forms_->forms[formIndex].name;
}

// A miss in either map gives the shared kNoIndex, so callers get a reference in any case.
const UILayoutData::UIDataIndex& UILayoutData::getUIDataIndexByName(const std::string& formName,
                                                                    const std::string& elementName) const {
    auto form = forms_->index.find(formName);
    if (form == forms_->index.end()) return kNoIndex;
    auto element = form->second.find(elementName);
    return element == form->second.end() ? kNoIndex : element->second;
}

// The one place where block positions are checked; the block getters rely on its null for a form
// or element out of range.
const UILayoutData::BlockRecord* UILayoutData::findBlock(int formIndex, int elementIndex) const {
    if (formIndex < 0 || formIndex >= static_cast<int>(forms_->forms.size())) return nullptr;
    const std::vector<BlockRecord>& blocks = forms_->forms[formIndex].blocks;
    if (elementIndex < 0 || elementIndex >= static_cast<int>(blocks.size())) return nullptr;
    return &blocks[elementIndex];
}

// A missing element or field reads as 0, whereas a present element without the three extra fields
// reads as -1 there.
int UILayoutData::getBlockDataByType(int formIndex, int elementIndex, int field) const {
    const BlockRecord* block = findBlock(formIndex, elementIndex);
    if (!block || field < 0 || field >= FDT_COUNT) return 0;
    return (*block)[field];
}

int UILayoutData::getBlockDataByType(const std::string& formName, const std::string& elementName,
                                     int field) const {
    const UIDataIndex& at = getUIDataIndexByName(formName, elementName);
    return getBlockDataByType(at.formIndex, at.elementIndex, field);
}

// In editor coordinates, with y growing downwards; the controls convert it with the design height.
// An unknown element gives an empty rectangle.
engine::Rect UILayoutData::getBlockRect(const std::string& formName, const std::string& elementName) const {
    const UIDataIndex& at = getUIDataIndexByName(formName, elementName);
    const BlockRecord* block = findBlock(at.formIndex, at.elementIndex);
    if (!block) return engine::Rect();
    return engine::Rect((*block)[FDT_X], (*block)[FDT_Y], (*block)[FDT_WIDTH], (*block)[FDT_HEIGHT]);
}

const std::string& UILayoutData::getBlockFatherName(const std::string& formName,
                                                    const std::string& elementName) const {
    return getUIDataIndexByName(formName, elementName).fatherName;
}

// The root carries the form's name and has the elements without a father as its direct children.
const BlockTreeData* UILayoutData::getFormBlockTreeData(const std::string& formName) const {
    auto it = forms_->roots.find(formName);
    return it == forms_->roots.end() ? nullptr : it->second;
}

const BlockTreeData* UILayoutData::getBlockTreeDataByName(const std::string& formName,
                                                          const std::string& elementName) const {
    const BlockTreeData* root = getFormBlockTreeData(formName);
    if (!root) return nullptr;
    // Pre-order walk without recursion (element chains may be deep): at each node its direct children
    // are asked first, then its subtrees in ascending name order.
    std::vector<const BlockTreeData*> pending{root};
    while (!pending.empty()) {
        const BlockTreeData* node = pending.back();
        pending.pop_back();
        auto hit = node->children.find(elementName);
        if (hit != node->children.end()) return hit->second;
        // Pushed in reverse because the stack hands back the last entry first; the smallest name
        // is thus visited next.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            pending.push_back(child->second);
        }
    }
    return nullptr;
}

// An id out of range gives the placeholder name, not an empty string, so a caller testing for
// empty will not notice the miss.
const std::string& UILayoutData::getAniFileNameByUIAniID(int fileId) const {
    if (fileId < 0 || fileId >= static_cast<int>(forms_->aniFiles.size())) return kUnknownFile;
    return forms_->aniFiles[fileId];
}

int UILayoutData::getUISourceControlTypeCount() const {
    return static_cast<int>(controls_->types.size());
}

const UISourceControlType* UILayoutData::getUISourceControlType(int typeId) const {
    if (typeId < 0 || typeId >= static_cast<int>(controls_->types.size())) return nullptr;
    return &controls_->types[typeId];
}

std::vector<std::string> UILayoutData::getSourceControlFormNames() const {
    std::vector<std::string> names;
    names.reserve(controls_->records.size());
    for (const auto& [name, records] : controls_->records)
        names.push_back(name);
    // The records sit in an unordered map, so sorting is what makes the order of the names the
    // same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

const UISourceControlDataMap* UILayoutData::getFormSourceControlData(const std::string& formName) const {
    auto it = controls_->records.find(formName);
    return it == controls_->records.end() ? nullptr : &it->second;
}

// Both an unknown form and an element without control data give the shared empty record;
// getFormSourceControlData tells the two apart.
const UISourceControlData& UILayoutData::getUISourceControlData(const std::string& formName,
                                                                const std::string& elementName) const {
    const UISourceControlDataMap* records = getFormSourceControlData(formName);
    if (!records) return kNoControlData;
    auto it = records->find(elementName);
    return it == records->end() ? kNoControlData : it->second;
}

namespace {
// Checks the range for the four getters below, which turn its null into 0 or an empty text. A
// caller cannot tell that from a stored 0, and an index used with the wrong pool may well return
// an unrelated value.
template <class T>
const T* poolEntry(const std::vector<T>& pool, int index) {
    return index >= 0 && index < static_cast<int>(pool.size()) ? &pool[index] : nullptr;
}
}  // namespace

int UILayoutData::getControlIntDataByFindIndex(int index) const {
    const int* value = poolEntry(controls_->integers, index);
    return value ? *value : 0;
}

uint32_t UILayoutData::getControlUIntDataByFindIndex(int index) const {
    const uint32_t* value = poolEntry(controls_->unsignedIntegers, index);
    return value ? *value : 0;
}

float UILayoutData::getControlFloatDataByFindIndex(int index) const {
    const float* value = poolEntry(controls_->floats, index);
    return value ? *value : 0.0f;
}

const std::string& UILayoutData::getControlStringDataByFindIndex(int index) const {
    const std::string* value = poolEntry(controls_->texts, index);
    return value ? *value : kEmptyText;
}

}  // namespace cc
