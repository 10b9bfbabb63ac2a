// The form editor's layout data: "UI/uiform.bin" (forms, their element trees and one block record of
// 25 small integers per element) and "UI/uicontrol.bin" (control types and, per form, each element's
// control record with its pooled values).
//
// cc::UILayoutData is the store the form manager keeps: cc::UIManager derives from it publicly, so
// its lookups and nested types are the manager's own (cc::UIManager::UIDataIndex,
// cc::UIManager::FormDataType, cc::UIManager::getInstance()->getBlockRect(form, element), ...).
//
//   layout.initUIDataWithFile("UI/uiform.bin");
//   layout.initUIControlDataWithFile("UI/uicontrol.bin");
//   const cc::BlockTreeData* root = layout.getFormBlockTreeData("cover");
//   for (const auto& [name, child] : root->children) { ... layout.getUISourceControlData("cover", name) ... }
//
// Unknown names and indexes answer defaults ({-1, -1, ""}, 0, the zero rectangle, null, "unknownFile");
// no lookup fails loudly. Data is loaded once at start-up; tree nodes and records live as long as the
// store, so forms may keep pointers and references to them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace cc {

class InputStream;

// An element's node in its form's tree. A form's root carries the form name and an empty father name;
// the form's own element (element 0) has no node of its own. Every node has one father, so a walk from
// the root never loops; but a malformed file can chain thousands of elements, so code that walks a
// whole tree should not rely on deep recursion.
struct BlockTreeData {
    std::string name;
    std::string fatherName;
    // Child nodes by element name, in ascending name order. Owned by the layout data.
    std::map<std::string, BlockTreeData*> children;
};

// A control type of "UI/uicontrol.bin"; its position in the file is its type id.
struct UISourceControlType {
    // How one value of a control record is stored, and which pool keeps it.
    enum BaseElementType : int32_t {
        BET_NONE = 0,     // nothing stored (so are 7 and above)
        BET_STRING = 1,   // text -> texts
        BET_INT = 2,      // big-endian signed 32-bit -> integers
        BET_SHORT = 3,    // big-endian signed 16-bit -> integers
        BET_UINT = 4,     // big-endian unsigned 32-bit -> unsigned integers
        BET_FLOAT = 5,    // big-endian signed 32-bit m, m / 100 -> floats
        BET_SHORT_2 = 6,  // as 3
    };

    std::string name;
    std::vector<BaseElementType> elementTypes;
};

// An element's control record: its control type id and the pool index of each stored value.
struct UISourceControlData {
    int sourceType = -1;
    std::vector<int> dataIndexes;
};

// A form's control records by element name.
using UISourceControlDataMap = std::map<std::string, UISourceControlData>;

class UILayoutData {
public:
    // Where an element stands: its form's index, its own index in the form and its father's name.
    struct UIDataIndex {
        int formIndex = -1;
        int elementIndex = -1;
        std::string fatherName;
    };

    // The fields of an element's block record.
    enum FormDataType : int {
        FDT_ELEMENT_KIND = 0,  // only kind 3 carries fields 22 to 24 in the file
        FDT_ZORDER = 1,
        FDT_ANI_FILE = 2,  // first animation: UI animation file id, action id, sequence id (-1 = none)
        FDT_ANI_ACTION = 3,
        FDT_ANI_SEQUENCE = 4,
        FDT_ALIGN_FLAGS = 5,  // screen-alignment flags
        FDT_FIELD_6 = 6,
        FDT_HIDDEN = 7,  // 1 = starts hidden
        FDT_FIELD_8 = 8,
        FDT_X = 9,  // rectangle in design units, origin top-left, y downwards
        FDT_Y = 10,
        FDT_WIDTH = 11,
        FDT_HEIGHT = 12,
        FDT_FIELD_13 = 13,
        FDT_FIELD_14 = 14,
        FDT_SCALE_X = 15,  // percent
        FDT_SCALE_Y = 16,
        FDT_PLACEMENT = 17,  // placement mode when the form is ready (1 = by the rectangle)
        FDT_DISSOLVE = 18,   // 1 = the nine-slice box draws through the dissolve shader
        FDT_ANI2_FILE = 19,  // second animation
        FDT_ANI2_ACTION = 20,
        FDT_ANI2_SEQUENCE = 21,
        FDT_ANI3_FILE = 22,  // third animation; -1 unless the element kind is 3
        FDT_ANI3_ACTION = 23,
        FDT_ANI3_SEQUENCE = 24,
        FDT_COUNT = 25
    };
    using BlockRecord = std::array<int16_t, FDT_COUNT>;

    static constexpr int kElementKindWithThirdAnimation = 3;

    UILayoutData();
    virtual ~UILayoutData();
    UILayoutData(const UILayoutData&) = delete;
    UILayoutData& operator=(const UILayoutData&) = delete;

    // Loading. A missing or empty file logs "LoadFile :%s Failed!" and leaves the data as it was; a
    // truncated or malformed file logs too and keeps what was read completely before the fault.
    void initUIDataWithFile(const std::string& path);
    void initUIControlDataWithFile(const std::string& path);
    // The same over an open stream; `name` is only for the log. Answers whether the data was whole.
    bool loadUIData(InputStream& stream, const std::string& name);
    bool loadUIControlData(InputStream& stream, const std::string& name);

    // "UI/uiform.bin" lookups.
    int getFormCount() const;
    // The name of the form at an index of the file, or an empty text.
    const std::string& getFormName(int formIndex) const;
    const UIDataIndex& getUIDataIndexByName(const std::string& formName,
                                            const std::string& elementName) const;
    int getBlockDataByType(const std::string& formName, const std::string& elementName, int field) const;
    int getBlockDataByType(int formIndex, int elementIndex, int field) const;
    // Fields 9 to 12 as (x, y, width, height) in design units, origin top-left.
    engine::Rect getBlockRect(const std::string& formName, const std::string& elementName) const;
    const std::string& getBlockFatherName(const std::string& formName, const std::string& elementName) const;
    // Depth-first from the form's root, children in ascending name order, direct children first.
    const BlockTreeData* getBlockTreeDataByName(const std::string& formName,
                                                const std::string& elementName) const;
    // The root of a form's tree, or null for an unknown form.
    const BlockTreeData* getFormBlockTreeData(const std::string& formName) const;
    const std::string& getAniFileNameByUIAniID(int fileId) const;

    // "UI/uicontrol.bin" lookups.
    int getUISourceControlTypeCount() const;
    const UISourceControlType* getUISourceControlType(int typeId) const;
    const UISourceControlData& getUISourceControlData(const std::string& formName,
                                                      const std::string& elementName) const;
    // The forms the file lists, in ascending name order.
    std::vector<std::string> getSourceControlFormNames() const;
    // All control records of a form, or null when the file lists no such form.
    const UISourceControlDataMap* getFormSourceControlData(const std::string& formName) const;
    int getControlIntDataByFindIndex(int index) const;
    uint32_t getControlUIntDataByFindIndex(int index) const;
    float getControlFloatDataByFindIndex(int index) const;
    const std::string& getControlStringDataByFindIndex(int index) const;

private:
    struct FormData;
    struct ControlData;

    const BlockRecord* findBlock(int formIndex, int elementIndex) const;

    std::unique_ptr<FormData> forms_;
    std::unique_ptr<ControlData> controls_;
};

}  // namespace cc
