// The action description's blank statement: empty records up to a number, so that a later record
// can keep its editor id; a blank that would go back is refused.
#include <gtest/gtest.h>

#include <string>

#include "actionwriter/ActionWriter.h"

namespace {

TEST(ActionWriterBlank, FillsEmptyRecordsUpToTheNextNumber) {
    actionwriter::ActionDoc doc;
    std::string error;
    ASSERT_TRUE(
        actionwriter::parseGameActions("types standard\n"
                                       "action 0\n"
                                       "  fadeIn 0.2\n"
                                       "blank 5\n"
                                       "action 5 late\n"
                                       "  fadeOut 0.1\n",
                                       doc, error))
        << error;
    ASSERT_EQ(doc.records.size(), 6u);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(doc.records[i].treeFlag, 0) << i;
    EXPECT_EQ(doc.records[5].label, "late");
    EXPECT_EQ(doc.records[5].treeFlag, 1);
}

TEST(ActionWriterBlank, RefusesToGoBackOrAWrongForm) {
    for (const char* text : {"types standard\naction 0\naction 1\nblank 1\nblank 0\n",
                             "types standard\nblank\n", "types standard\nblank x\n"}) {
        actionwriter::ActionDoc doc;
        std::string error;
        EXPECT_FALSE(actionwriter::parseGameActions(text, doc, error)) << text;
        EXPECT_NE(error.find("blank"), std::string::npos) << error;
    }
}

}  // namespace
