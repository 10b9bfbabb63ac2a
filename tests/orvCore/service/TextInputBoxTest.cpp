// The framework's text-input box: the platform has none, so nothing is ever entered.
#include "orvCore/component/service/TextInputBox.h"

#include <gtest/gtest.h>

#include "testing/log_capture.h"

namespace {

TEST(TextInputBox, AnswersAtOnceWithAnEmptyText) {
    engine::test::LogCapture logs;
    EXPECT_EQ(cc::TextInputBox::show("Name", "Enter your name", "player"), "");
    EXPECT_EQ(cc::TextInputBox::show("", ""), "");
    EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
