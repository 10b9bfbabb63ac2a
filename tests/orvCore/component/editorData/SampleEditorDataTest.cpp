// The sample data set's editor files load whole through the real loaders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/files.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "testing/log_capture.h"

namespace {

// Gives each test a fresh data manager that sees the sample directory and nothing else. The search
// paths are process-wide, so the old list is saved in SetUp and restored in TearDown, after the
// manager filled from the sample files is gone.
class SampleEditorData : public testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Files::instance().searchPaths();
        engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
        cc::EditorDataManager::destroyInstance();
    }
    void TearDown() override {
        cc::EditorDataManager::destroyInstance();
        engine::Files::instance().setSearchPaths(previous_);
    }

    engine::test::LogCapture logs;

private:
    std::vector<std::string> previous_;
};

TEST_F(SampleEditorData, GameTablesAndVariablesLoadWhole) {
    cc::EditorDataManager* data = cc::EditorDataManager::getInstance();
    data->initGameDataWithFile("gamedata.bin");
    data->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin");
    // The two loaders return nothing that is checked, so an empty log is the sign that neither
    // complained.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(data->getGameDataTypeCount(), 17);
    EXPECT_EQ(data->getDataCountByType(1), 7);  // one item row per item id
    // Column 0 repeats the row number, so row 3 must hold 3; this is what lets an item id serve
    // directly as a row index.
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(data->getValue<int>(1, id, 0), id);
    EXPECT_GT(data->getSystemVariateCount(), 0);
}

TEST_F(SampleEditorData, LayoutsLoadWholeWithTheSceneForms) {
    cc::UILayoutData layout;
    layout.initUIDataWithFile("UI/uiform.bin");
    layout.initUIControlDataWithFile("UI/uicontrol.bin");
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(layout.getUISourceControlTypeCount(), 24);
    // Each form must be found under its name by both lookups; one that is known to only one of
    // them fails with its name.
    for (const char* name : {"cover", "top_ui", "battleui", "zhuanchang", "map_a"}) {
        EXPECT_NE(layout.getFormBlockTreeData(name), nullptr) << name;
        EXPECT_NE(layout.getFormSourceControlData(name), nullptr) << name;
    }
}

}  // namespace
