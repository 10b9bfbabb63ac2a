/*
 * Writes layouts to two binary files, one for the forms and one for the controls, and checks what
 * UILayoutData reads back. Text goes through the layout parser into a document, the writers turn
 * that into bytes under a temporary resource root, and the fixture's layout object loads both. The
 * tests then look elements up by name, by number and through the tree, and watch the captured log.
 * The last ones feed missing, empty, inconsistent and cut-off files: records read in full must
 * stay usable, and nothing half read may show up.
 */
#include "orvCore/component/ui/UILayoutData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editorwriter/LayoutWriter.h"
#include "orvCore/component/base/InputStream.h"
#include "testing/log_capture.h"
#include "testing/temp_roots.h"

namespace {

using cc::UILayoutData;

// The order of the lines fixes the numbers used below. Control types are 0 UIAniBox, 1 UIButton
// and 2 UILabelTTF; the animation files are 0 and 1. Element 0 of a form is the form itself, so
// cover has bg 1, bt1 2, tb1 3 and panel 4. A line added in the middle shifts these numbers.
const char* kLayout = R"(
type UIAniBox   I I I U I I I I I
type UIButton   I I I I I I I I I I I
type UILabelTTF I I I S S I U H F 0 6
anifile ui_common
anifile ui_cover

form cover
  bg    UIAniBox rect 0 0 720 1280 anim ui_common 2 0 values 0 -1 -1 0xFFFF0000
  bt1   UIButton rect 260 900 200 80 z 2 kind 2 values 0 7 -1
    tb1 UILabelTTF rect 10 20 180 40 values 0 -1 -1 "Start" "font.ttf" 24 0xFFFF0000 -3 1.25 - 9
  panel UIAniBox kind 3 anim3 ui_cover 5 1 align 0x12
    bt2 UIButton values 3
  or2   - hidden scale 50 80
  or3   -1
  orphan UIAniBox father nowhere
form shop
  bt1 UIButton values 1 2 3
)";

class UILayoutDataTest : public testing::Test {
protected:
    // Nothing is returned, so a bad file shows only in the log and in what can be looked up
    // afterwards.
    void load(const editorwriter::LayoutDoc& doc) {
        roots.writeResource("UI/uiform.bin", editorwriter::writeUIForm(doc));
        roots.writeResource("UI/uicontrol.bin", editorwriter::writeUIControl(doc));
        layout.initUIDataWithFile("UI/uiform.bin");
        layout.initUIControlDataWithFile("UI/uicontrol.bin");
    }

    editorwriter::LayoutDoc parse(const std::string& text) {
        editorwriter::LayoutDoc doc;
        std::string error;
        EXPECT_TRUE(editorwriter::parseLayout(text, doc, error)) << error;
        return doc;
    }

    // The names come in the order of the children map, which the tree test relies on. A null node
    // gives an empty list, so a missing node fails a comparison instead of crashing.
    std::vector<std::string> childNames(const cc::BlockTreeData* node) {
        std::vector<std::string> names;
        if (node) {
            for (const auto& [name, child] : node->children)
                names.push_back(name);
        }
        return names;
    }

    engine::test::TempRoots roots;
    engine::test::LogCapture logs;
    UILayoutData layout;
};

TEST_F(UILayoutDataTest, IndexesElementsByFormAndName) {
    load(parse(kLayout));
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(layout.getFormCount(), 2);

    const UILayoutData::UIDataIndex& form = layout.getUIDataIndexByName("cover", "cover");
    EXPECT_EQ(form.formIndex, 0);
    EXPECT_EQ(form.elementIndex, 0);
    const UILayoutData::UIDataIndex& label = layout.getUIDataIndexByName("cover", "tb1");
    EXPECT_EQ(label.formIndex, 0);
    EXPECT_EQ(label.elementIndex, 3);
    EXPECT_EQ(label.fatherName, "bt1");
    EXPECT_EQ(layout.getUIDataIndexByName("shop", "bt1").formIndex, 1);
    EXPECT_EQ(layout.getBlockFatherName("cover", "bt2"), "panel");
    // An element directly under the form has an empty father name, not the form's name.
    EXPECT_EQ(layout.getBlockFatherName("cover", "bg"), "");

    // An unknown form and an unknown element get the same answers. Since 0 can also be a real
    // field value, only the index of -1 tells a miss from a hit.
    for (auto [form, element] : {std::pair{"cover", "nothing"}, std::pair{"nothing", "bt1"}}) {
        const UILayoutData::UIDataIndex& none = layout.getUIDataIndexByName(form, element);
        EXPECT_EQ(none.formIndex, -1);
        EXPECT_EQ(none.elementIndex, -1);
        EXPECT_EQ(none.fatherName, "");
        EXPECT_EQ(layout.getBlockFatherName(form, element), "");
        EXPECT_EQ(layout.getBlockDataByType(form, element, UILayoutData::FDT_ZORDER), 0);
        EXPECT_EQ(layout.getBlockRect(form, element), engine::Rect());
    }
}

TEST_F(UILayoutDataTest, BlockRecordsCarryTheirFields) {
    load(parse(kLayout));
    EXPECT_EQ(layout.getBlockRect("cover", "bt1"), engine::Rect(260, 900, 200, 80));
    EXPECT_EQ(layout.getBlockDataByType("cover", "bt1", UILayoutData::FDT_ZORDER), 2);
    EXPECT_EQ(layout.getBlockDataByType("cover", "bg", UILayoutData::FDT_ANI_FILE), 0);
    EXPECT_EQ(layout.getBlockDataByType("cover", "bg", UILayoutData::FDT_ANI_ACTION), 2);
    EXPECT_EQ(layout.getBlockDataByType("cover", "or2", UILayoutData::FDT_HIDDEN), 1);
    EXPECT_EQ(layout.getBlockDataByType("cover", "or2", UILayoutData::FDT_SCALE_Y), 80);
    // Align flags that the layout leaves out read as -1, which keeps them apart from flags of 0.
    EXPECT_EQ(layout.getBlockDataByType("cover", "bg", UILayoutData::FDT_ALIGN_FLAGS), -1);
    EXPECT_EQ(layout.getBlockDataByType("cover", "panel", UILayoutData::FDT_ALIGN_FLAGS), 0x12);
    EXPECT_EQ(layout.getBlockRect("cover", "cover"), engine::Rect(0, 0, 720, 1280));

    // Kind 3 carries the third animation; every other kind reads 22 fields and answers -1 for it.
    EXPECT_EQ(layout.getBlockDataByType("cover", "panel", UILayoutData::FDT_ANI3_FILE), 1);
    EXPECT_EQ(layout.getBlockDataByType("cover", "panel", UILayoutData::FDT_ANI3_ACTION), 5);
    EXPECT_EQ(layout.getBlockDataByType("cover", "panel", UILayoutData::FDT_ANI3_SEQUENCE), 1);
    // Fields 22 to 24 are the third animation. They are valid numbers for bt1 too, which merely
    // has no data there, hence -1; a number outside 0 to 24, as tried further down, gives 0.
    for (int field : {22, 23, 24})
        EXPECT_EQ(layout.getBlockDataByType("cover", "bt1", field), -1);
    // The element after a kind-3 one is read from the right place.
    EXPECT_EQ(layout.getBlockDataByType("cover", "bt2", UILayoutData::FDT_SCALE_X), 100);
    EXPECT_EQ(layout.getBlockFatherName("cover", "bt2"), "panel");

    // The overload by number takes the position directly: form 0, element 2 is cover's bt1. A bad
    // form, element or field number reads as 0.
    EXPECT_EQ(layout.getBlockDataByType(0, 2, UILayoutData::FDT_ZORDER), 2);
    EXPECT_EQ(layout.getBlockDataByType(-1, 2, UILayoutData::FDT_ZORDER), 0);
    EXPECT_EQ(layout.getBlockDataByType(0, 99, UILayoutData::FDT_ZORDER), 0);
    EXPECT_EQ(layout.getBlockDataByType(0, 2, 25), 0);
    EXPECT_EQ(layout.getBlockDataByType(0, 2, -1), 0);

    EXPECT_EQ(layout.getAniFileNameByUIAniID(1), "ui_cover");
    EXPECT_EQ(layout.getAniFileNameByUIAniID(-1), "unknownFile");
    EXPECT_EQ(layout.getAniFileNameByUIAniID(2), "unknownFile");
}

TEST_F(UILayoutDataTest, TreesLinkChildrenUnderTheirFathers) {
    load(parse(kLayout));
    const cc::BlockTreeData* root = layout.getFormBlockTreeData("cover");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "cover");
    EXPECT_EQ(root->fatherName, "");
    // Ascending name order; "orphan" names a father the form lacks and stays out of the tree.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"bg", "bt1", "or2", "or3", "panel"}));
    EXPECT_EQ(childNames(root->children.at("bt1")), (std::vector<std::string>{"tb1"}));

    const cc::BlockTreeData* bt2 = layout.getBlockTreeDataByName("cover", "bt2");
    ASSERT_NE(bt2, nullptr);
    EXPECT_EQ(bt2->fatherName, "panel");
    // Compared by address: the search by name must return the very node that hangs in the tree.
    EXPECT_EQ(bt2, root->children.at("panel")->children.at("bt2"));
    EXPECT_EQ(layout.getBlockTreeDataByName("cover", "cover"), nullptr);  // element 0 has no node
    EXPECT_EQ(layout.getBlockTreeDataByName("cover", "orphan"), nullptr);
    EXPECT_EQ(layout.getBlockTreeDataByName("nothing", "bt1"), nullptr);
    EXPECT_EQ(layout.getFormBlockTreeData("nothing"), nullptr);
    // Names are unique only within a form. Both forms have a bt1, and each must lead to its own
    // node.
    EXPECT_NE(layout.getBlockTreeDataByName("shop", "bt1"), layout.getBlockTreeDataByName("cover", "bt1"));
}

TEST_F(UILayoutDataTest, DeepChainsAreSearchedWithoutRecursion) {
    // The parsed form line supplies element 0. Each element then hangs under the one before it,
    // and the first has an empty father, which puts it under the form. With 20000 levels, one
    // stack frame for each could overflow the stack.
    editorwriter::LayoutDoc doc = parse("form deep\n");
    for (int i = 0; i < 20000; ++i) {
        editorwriter::LayoutElement e;
        e.name = "e" + std::to_string(i);
        e.fatherName = i == 0 ? "" : "e" + std::to_string(i - 1);
        e.fields = editorwriter::defaultBlockFields(false);
        doc.forms[0].elements.push_back(e);
    }
    load(doc);
    const cc::BlockTreeData* last = layout.getBlockTreeDataByName("deep", "e19999");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->fatherName, "e19998");
}

TEST_F(UILayoutDataTest, ControlRecordsPoolTheirValues) {
    load(parse(kLayout));
    ASSERT_EQ(layout.getUISourceControlTypeCount(), 3);
    EXPECT_EQ(layout.getUISourceControlType(2)->name, "UILabelTTF");
    EXPECT_EQ(layout.getUISourceControlType(2)->elementTypes.size(), 11u);
    EXPECT_EQ(layout.getUISourceControlType(3), nullptr);

    const cc::UISourceControlData& button = layout.getUISourceControlData("cover", "bt1");
    EXPECT_EQ(button.sourceType, 1);
    // The type lists eleven kinds but the layout gives three values, so the record stops at three.
    ASSERT_EQ(button.dataIndexes.size(), 3u);
    EXPECT_EQ(layout.getControlIntDataByFindIndex(button.dataIndexes[1]), 7);
    EXPECT_EQ(layout.getControlIntDataByFindIndex(button.dataIndexes[2]), -1);

    // Eleven values, one of kind 0: ten indexes.
    const cc::UISourceControlData& label = layout.getUISourceControlData("cover", "tb1");
    EXPECT_EQ(label.sourceType, 2);
    // The value written as - has kind 0 and takes no place, so what follows moves up by one: the 9
    // is the eleventh value but stands at position 9, counted from zero.
    ASSERT_EQ(label.dataIndexes.size(), 10u);
    EXPECT_EQ(layout.getControlStringDataByFindIndex(label.dataIndexes[3]), "Start");
    EXPECT_EQ(layout.getControlStringDataByFindIndex(label.dataIndexes[4]), "font.ttf");
    EXPECT_EQ(layout.getControlUIntDataByFindIndex(label.dataIndexes[6]), 0xFFFF0000u);
    EXPECT_EQ(layout.getControlIntDataByFindIndex(label.dataIndexes[7]), -3);
    EXPECT_FLOAT_EQ(layout.getControlFloatDataByFindIndex(label.dataIndexes[8]), 1.25f);
    EXPECT_EQ(layout.getControlIntDataByFindIndex(label.dataIndexes[9]), 9);

    // Equal values share one index per pool.
    const cc::UISourceControlData& box = layout.getUISourceControlData("cover", "bg");
    // Indexes can be compared only within one pool. These two point at 0xFFFF0000 among the
    // unsigned values: the fourth value of bg and the seventh of tb1.
    EXPECT_EQ(box.dataIndexes[3], label.dataIndexes[6]);  // the same colour
    EXPECT_EQ(box.dataIndexes[0], button.dataIndexes[0]);
    EXPECT_EQ(button.dataIndexes[0], 0);  // first integer of the file

    const cc::UISourceControlData& none = layout.getUISourceControlData("cover", "or2");
    // An element without a control gives the same empty record as an unknown form, so the type has
    // to be checked before the indexes are used.
    EXPECT_EQ(none.sourceType, -1);
    EXPECT_TRUE(none.dataIndexes.empty());
    EXPECT_EQ(layout.getUISourceControlData("cover", "or3").sourceType,
              -1);  // a record of no type is not kept
    EXPECT_EQ(layout.getUISourceControlData("nothing", "bt1").sourceType, -1);

    const cc::UISourceControlDataMap* cover = layout.getFormSourceControlData("cover");
    ASSERT_NE(cover, nullptr);
    // orphan has no place in the tree but keeps its control record.
    EXPECT_EQ(cover->size(), 6u);  // bg, bt1, tb1, panel, bt2, orphan
    EXPECT_EQ(layout.getFormSourceControlData("nothing"), nullptr);

    EXPECT_EQ(layout.getControlIntDataByFindIndex(-1), 0);
    EXPECT_EQ(layout.getControlUIntDataByFindIndex(1000), 0u);
    EXPECT_EQ(layout.getControlFloatDataByFindIndex(1000), 0.0f);
    EXPECT_EQ(layout.getControlStringDataByFindIndex(1000), "");
}

TEST_F(UILayoutDataTest, MissingOrEmptyFilesAreLogged) {
    layout.initUIDataWithFile("UI/uiform.bin");
    layout.initUIControlDataWithFile("UI/uicontrol.bin");
    logs.expectLine("LoadFile :UI/uiform.bin Failed!");
    logs.expectLine("LoadFile :UI/uicontrol.bin Failed!");
    EXPECT_EQ(layout.getFormCount(), 0);
    EXPECT_EQ(layout.getFormBlockTreeData("cover"), nullptr);

    load(parse(kLayout));
    // The log is not cleared, so the count below covers the whole test: two lines for the missing
    // files and four for the empty one, loaded twice. The good load in between adds none.
    roots.writeResource("empty.bin", std::string());
    layout.initUIDataWithFile("empty.bin");
    layout.initUIControlDataWithFile("empty.bin");
    // The framework's line for each, and one warning each for the file that is there but empty.
    EXPECT_EQ(logs.lines().size(), 6u);
    logs.expectLine("data file empty.bin is empty; nothing loaded");
    EXPECT_EQ(layout.getFormCount(), 2);  // left as it was
    EXPECT_EQ(layout.getUISourceControlData("cover", "bt1").sourceType, 1);
}

TEST_F(UILayoutDataTest, UnlistedControlTypeOrTooManyValuesStopTheLoad) {
    for (int broken : {0, 1}) {
        editorwriter::LayoutDoc doc = parse(kLayout);
        // Element 2 of cover is bt1. The reference makes the change land in the document that
        // load() writes.
        editorwriter::LayoutControl& bt1 = *doc.forms[0].elements[2].control;
        if (broken == 0) {
            bt1.typeId = 3;  // only types 0 to 2 are listed
        } else {
            bt1.valueCountOverride = 12;  // the type has 11 kinds
        }
        load(doc);
        EXPECT_TRUE(logs.contains("LoadFile :UI/uicontrol.bin Failed!"));
        // The load stops at the bad record. bg comes before it and is kept, while tb1 and the
        // whole form shop come after it and are not taken in.
        EXPECT_EQ(layout.getUISourceControlData("cover", "bg").sourceType, 0) << broken;
        EXPECT_EQ(layout.getUISourceControlData("cover", "bt1").sourceType, -1) << broken;
        EXPECT_EQ(layout.getUISourceControlData("cover", "tb1").sourceType, -1) << broken;
        EXPECT_EQ(layout.getFormSourceControlData("shop"), nullptr) << broken;
        // The second pass must find its own log line, not the one from the first.
        logs.clear();
    }
}

// A control record with each value resolved through the pool of its kind, for comparing loads.
std::string dumpRecord(const UILayoutData& layout, const cc::UISourceControlData& record) {
    // Compares values rather than indexes, which have meaning only within one load. For tb1 the
    // result is 2:0;-1;-1;Start;font.ttf;24;4294901760;-3;1.250000;9; and the value of kind 0
    // leaves no trace. The caller must pass a record whose type is listed, since its kinds drive
    // the loop.
    std::string out = std::to_string(record.sourceType) + ":";
    const cc::UISourceControlType* type = layout.getUISourceControlType(record.sourceType);
    // The loop walks the type's kinds while next counts stored indexes; the two drift apart at a
    // kind that stores nothing.
    size_t next = 0;
    for (int kind : type->elementTypes) {
        // A record may hold fewer values than its type has kinds, as bt1 does with three of
        // eleven.
        if (next >= record.dataIndexes.size()) break;
        if (kind == 0 || kind > 6) continue;  // stores nothing
        const int index = record.dataIndexes[next++];
        if (kind == 1) {
            out += layout.getControlStringDataByFindIndex(index);
        } else if (kind == 4) {
            out += std::to_string(layout.getControlUIntDataByFindIndex(index));
        } else if (kind == 5) {
            out += std::to_string(layout.getControlFloatDataByFindIndex(index));
        } else {
            out += std::to_string(layout.getControlIntDataByFindIndex(index));
        }
        out += ";";
    }
    return out;
}

TEST_F(UILayoutDataTest, TruncatedFilesKeepOnlyCompleteRecords) {
    const editorwriter::LayoutDoc doc = parse(kLayout);
    const std::vector<uint8_t> forms = editorwriter::writeUIForm(doc);
    const std::vector<uint8_t> controls = editorwriter::writeUIControl(doc);
    UILayoutData full;
    cc::InputStream wholeForms(forms.data(), forms.size());
    cc::InputStream wholeControls(controls.data(), controls.size());
    ASSERT_TRUE(full.loadUIData(wholeForms, "uiform"));
    ASSERT_TRUE(full.loadUIControlData(wholeControls, "uicontrol"));

    std::vector<std::pair<std::string, std::string>> names;
    for (const editorwriter::LayoutForm& form : doc.forms) {
        for (const editorwriter::LayoutElement& e : form.elements)
            names.emplace_back(form.name, e.name);
    }

    // Tries each cut from one byte to one byte short of the whole, so the end falls inside every
    // field once.
    for (size_t keep = 1; keep < forms.size(); ++keep) {
        UILayoutData cut;
        cc::InputStream stream(forms.data(), keep);
        EXPECT_FALSE(cut.loadUIData(stream, "uiform"));
        for (const auto& [form, element] : names) {
            const UILayoutData::UIDataIndex& at = cut.getUIDataIndexByName(form, element);
            // An element may be absent after a cut, but one that is listed must match the full
            // load in its place, its father and its fields.
            if (at.formIndex < 0) continue;
            const UILayoutData::UIDataIndex& expected = full.getUIDataIndexByName(form, element);
            ASSERT_EQ(at.elementIndex, expected.elementIndex) << keep;
            EXPECT_EQ(at.fatherName, expected.fatherName);
            // The count takes in fields 22 to 24, so panel cut inside its third animation but
            // still listed would show up here.
            for (int f = 0; f < UILayoutData::FDT_COUNT; ++f) {
                EXPECT_EQ(cut.getBlockDataByType(form, element, f), full.getBlockDataByType(form, element, f))
                    << "cut at " << keep << ", " << element << " field " << f;
            }
            const cc::BlockTreeData* node = cut.getBlockTreeDataByName(form, element);
            // A cut tree may lack nodes, but it must not hold one that the full tree leaves out,
            // such as orphan.
            if (node) EXPECT_NE(full.getBlockTreeDataByName(form, element), nullptr);
        }
    }

    for (size_t keep = 1; keep < controls.size(); ++keep) {
        UILayoutData cut;
        cc::InputStream stream(controls.data(), keep);
        EXPECT_FALSE(cut.loadUIControlData(stream, "uicontrol"));
        for (const auto& [form, element] : names) {
            const cc::UISourceControlData& record = cut.getUISourceControlData(form, element);
            if (record.sourceType < 0) continue;
            // A string cut in the middle, a lost value or a shifted index would all show as a
            // different text.
            EXPECT_EQ(dumpRecord(cut, record), dumpRecord(full, full.getUISourceControlData(form, element)))
                << "cut at " << keep << ", " << element;
        }
    }
}

}  // namespace
