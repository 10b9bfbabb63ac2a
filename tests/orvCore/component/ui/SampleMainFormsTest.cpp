// The sample data set's layouts build the scenes' main forms with the elements their forms look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "engine/services/files.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"

namespace {

// Adds nothing to the shared fixture: the layout comes from the sample files, not from text in the
// test.
class SampleMainFormsTest : public orvtest::UIFixture {};

TEST_F(SampleMainFormsTest, EveryMainFormBuildsWithItsNamedElements) {
    // The search path has to be set before the two loads below, which name their files relative to
    // it.
    engine::Files::instance().setSearchPaths({ORV_SAMPLE_DATA_DIR});
    ui()->initUIDataWithFile("UI/uiform.bin");
    ui()->initUIControlDataWithFile("UI/uicontrol.bin");
    // Both files must load without a single log line before any form is built from them.
    EXPECT_TRUE(logs().lines().empty());
    orv::RuntimeConfigManager::getInstance()->registerUI();
    setUpScene();
    struct Case {
        const char* form;
        std::vector<const char*> elements;
    };
    const Case cases[] = {
        {"cover", {"tb1", "or3", "or5", "or4", "bt1", "or8", "tb2"}},
        {"top_ui", {"or1", "or3", "or10", "bt1", "bt2", "bt3", "bt4", "bt5", "or5", "or9", "or16", "or19"}},
        {"battleui", {"tb3", "tb10", "bt1", "or7", "or11", "or14", "or13", "or39", "or48", "or47", "bt10"}},
        {"zhuanchang", {"or2"}},
        {"map_a", {"tb1", "tb2", "or31", "bt5", "tb3", "bt12", "tb15"}},
        {"map", {"tb1", "tb2", "or31", "bt8", "tb6"}},
        {"maplist", {"or1", "or2", "bt1", "tb1", "or7", "or10", "or9", "or28"}},
        {"map_swipe", {"or2", "or3", "or4", "or5"}},
        {"exitgame", {"bt1", "bt2", "tb1"}},
        {"comesoon", {"bt1", "tb1"}},
    };
    // The forms stay open on top of one another, so the check after the loop has to find the cover
    // by its name, not as the topmost form. A missing form ends the test at once, since it is
    // dereferenced next, while missing elements are each reported as form/element.
    for (const Case& c : cases) {
        cc::UIBase* form = ui()->popUpFormByName(c.form, false);
        ASSERT_NE(form, nullptr) << c.form;
        for (const char* element : c.elements)
            EXPECT_NE(form->findChildByName(c.form, element), nullptr) << c.form << "/" << element;
    }
    // The cover's start button waits hidden until loading is done.
    EXPECT_FALSE(ui()->getTopPopUpFormByName("cover")->findChildByName("cover", "bt1")->isVisible());
}

}  // namespace
