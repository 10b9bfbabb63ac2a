/*
 * Holds the editor's text descriptions to exact results. The first tests turn small game data and
 * layout texts into files and compare them byte by byte, so a changed width, order or default
 * shows at once. The include test parses a layout through a reader backed by a map and looks at
 * the resulting document. The parameterised test feeds faulty texts to the layout, game data or
 * quest variable writer and expects empty output with one exact message.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editorwriter/GameDataWriter.h"
#include "editorwriter/LayoutWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The table is chosen so that every field kind in it shows its width: text is a 16-bit length and
// its characters, int takes four bytes, pair two 16-bit numbers, short two bytes, and kind 9
// nothing. Numbers are stored with the high byte first.
TEST(EditorWriter, WritesTheGameDataLayout) {
    const Bytes bytes = editorwriter::gameDataFromText(R"(
table T
  fields a:text b:int c:pair d:short e:9
  row "hi" 0x01020304 -1,2 -2 -
  row "" 0 0,0 0 - link 0 1 2 3
)");
    // In the first row -1,2 becomes FF FF 00 02 and -2 becomes FF FE; the "-" adds no bytes, yet
    // the record still counts five fields. In the second row the link stands last in the text but
    // is written before the values, which are then twelve zero bytes: 2 for the text, 4 for the
    // int, 4 for the pair and 2 for the short.
    const Bytes expected = {
        0x00, 0x01, 0x00, 0x01, 'T',  0x00, 0x05,        // one table "T", five fields
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,  // kinds 0 and 1, each with a second value
        0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,  // kinds 2 and 4
        0x00, 0x09, 0x00, 0x00, 0x00, 0x00,              // kind 9, then the unused value
        0x00, 0x02,                                      // two records
        0x00, 0x00, 0x00, 0x05,                          // no links, five fields
        0x00, 0x02, 'h',  'i',  0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0x00, 0x02, 0xFF, 0xFE,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x05,  // one link, five fields
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
}

TEST(EditorWriter, WritesTheLayoutFiles) {
    std::string error;
    const editorwriter::LayoutFiles files = editorwriter::layoutFromText(R"(
type B I F - S
anifile a
form f place 0
  x B field 21 7 values -2 1.5 - "t"
)",
                                                                         &error);
    ASSERT_EQ(error, "");
    Bytes form = {0x00, 0x01, 0x00, 0x01, 'a',  0x00, 0x00,  // one file "a", no lists
                  0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 'f',   // one form "f" of two elements
                  0x00, 0x01, 'f',  0x00, 0x00};             // element "f", no father
    // The 22 numbers stored for an element, here with the values the form gets when its line sets
    // none of them. The order is the file's order, so an index below is a position in the record.
    const std::vector<int> formFields = {0,   0,    -1, -1, -1,  -1,  0, 0, 0,  0,  0,
                                         720, 1280, 0,  0,  100, 100, 0, 0, -1, -1, -1};
    // The child differs from the form in four places only: no 720 x 1280 size at 11 and 12, a 1 at
    // 17, and the 7 that "field 21 7" puts at index 21.
    std::vector<int> childFields = formFields;
    childFields[11] = childFields[12] = 0;
    childFields[17] = 1;
    childFields[21] = 7;
    // Each number is cut to 16 bits, high byte first: 720 is 0x02D0 and gives 02 D0, -1 gives FF
    // FF.
    for (int v : formFields)
        form.insert(form.end(), {uint8_t(v >> 8), uint8_t(v)});
    form.insert(form.end(), {0x00, 0x01, 'x', 0x00, 0x00});
    for (int v : childFields)
        form.insert(form.end(), {uint8_t(v >> 8), uint8_t(v)});
    EXPECT_EQ(files.uiform, form);

    // The four value kinds I, F, - and S are stored as 2, 5, 0 and 1. Of the values, -2 fills four
    // bytes, 1.5 is stored as 150 (0x96), a hundred times its value, "-" leaves no bytes, and "t"
    // is a length and its character.
    const Bytes control = {
        0x00, 0x01, 0x00, 0x01, 'B',  0x00, 0x04, 0x00, 0x02, 0x00, 0x05,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 'f',  0x00, 0x01,  // form "f", one control
        0x00, 0x01, 'x',  0x00, 0x00, 0x00, 0x04,                          // "x" of type 0 with four values
        0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x96, 0x00, 0x01, 't'};
    EXPECT_EQ(files.uicontrol, control);
}

TEST(EditorWriter, IncludesAreReadThroughTheReader) {
    const std::map<std::string, std::string> files = {{"types.txt", "type Box I I\ninclude more.txt\n"},
                                                      {"more.txt", "type Button I\n"}};
    // The reader returns false for an unknown name, which the parser reports as an error. It
    // captures `files` by reference, so the map has to outlive it.
    editorwriter::IncludeReader reader = [&files](const std::string& name, std::string& text) {
        auto it = files.find(name);
        if (it == files.end()) return false;
        text = it->second;
        return true;
    };
    editorwriter::LayoutDoc doc;
    std::string error;
    ASSERT_TRUE(
        editorwriter::parseLayout("include types.txt\nform f\n  b Button values 4\n", doc, error, reader))
        << error;
    ASSERT_EQ(doc.types.size(), 2u);
    // Type ids follow the order of declaration across nested includes: Box in types.txt is 0, and
    // Button, which comes from more.txt, is 1.
    EXPECT_EQ(doc.forms[0].elements[1].control->typeId, 1);

    EXPECT_FALSE(editorwriter::parseLayout("include none.txt\n", doc, error, reader));
    EXPECT_EQ(error, "line 1: cannot include 'none.txt'");
    // With no reader passed, an include fails even for a name that the map holds.
    EXPECT_FALSE(editorwriter::parseLayout("include types.txt\n", doc, error));
}

// One faulty text with the message it must give. `kind` picks the writer that reads it.
struct BadText {
    const char* kind;
    const char* text;
    const char* error;
};

// Parameterised so that each faulty text runs as its own test, and one wrong message does not hide
// the others.
class BadDescriptions : public testing::TestWithParam<BadText> {};

TEST_P(BadDescriptions, NameTheLineAndTheFault) {
    const BadText& c = GetParam();
    std::string error;
    const std::string kind = c.kind;
    if (kind == "layout") {
        EXPECT_TRUE(editorwriter::layoutFromText(c.text, &error).uiform.empty());
    } else if (kind == "gamedata") {
        EXPECT_TRUE(editorwriter::gameDataFromText(c.text, &error).empty());
    } else {
        // Any kind other than "layout" and "gamedata" ends up here, so a misspelt kind in the list
        // is read as quest variables.
        EXPECT_TRUE(editorwriter::questVarFromText(c.text, &error).empty());
    }
    EXPECT_EQ(error, c.error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EditorWriter, BadDescriptions, testing::Values(
    BadText{"layout", "form f\n  a Nope\n", "line 2: unknown control type 'Nope' (declare it with 'type' first, or write '-')"},
    BadText{"layout", "  a -\n", "line 1: an element line before the first form"},
    BadText{"layout", "type B I\nform f\n  a B values 1 2\n", "line 3: type 'B' has 1 values"},
    BadText{"layout", "type B H\nform f\n  a B values 40000\n", "line 3: value 0 of B: '40000' is not a 16-bit integer"},
    BadText{"layout", "form f\n  a - values 1\n", "line 2: values need a declared control type"},
    BadText{"layout", "form f\n  a - rect 1 2\n", "line 2: 'rect' takes 4 numbers"},
    BadText{"layout", "form f\n  a - kind 2 anim3 0 1 2\n", "line 2: anim3 is stored only for elements of kind 3"},
    BadText{"layout", "form f\n  a - anim ui 1 2\n", "line 2: no anifile named 'ui'"},
    BadText{"layout", "form f\n  a -\n  a -\n", "line 3: element 'a' appears twice in form 'f'"},
    BadText{"layout", "form f\n\ta -\n", "line 2: indent with spaces, not tabs"},
    BadText{"layout", "form \"f\n", "line 1: unclosed quote"},
    BadText{"layout", "frm f\n", "line 1: unknown statement 'frm' (type, anifile, list, include, form, or an indented element)"},
    BadText{"gamedata", "row 1\n", "line 1: 'row' before the first table"},
    BadText{"gamedata", "table A\n  fields int int\n  row 1\n", "line 3: the row has fewer values than the table's 2 fields"},
    BadText{"gamedata", "table A\n  fields n:short\n  row 70000\n", "line 3: n: '70000' is not a 16-bit integer"},
    BadText{"gamedata", "table A\n  fields pair\n  row 3\n", "line 3: '3' is not a pair such as 3,10"},
    BadText{"gamedata", "table A\n  fields 8\n  row 3\n", "line 3: a field of kind 8 stores nothing; write '-'"},
    BadText{"gamedata", "table A 1\n", "line 1: table 'A' is table 0, not 1"},
    BadText{"gamedata", "table A\n  fields int\n  row 1 link B 0 0\n", "line 3: no table named 'B'"},
    BadText{"gamedata", "table A\n  fields float\n", "line 2: unknown field kind 'float' (text, int, pair, short or a number)"},
    BadText{"questvar", "scope 0 1\n", "no 'variables <count>' line"},
    BadText{"questvar", "variables 2\nscope 2 1\n", "scope of variable 2 beyond the 2 variables"},
    BadText{"questvar", "variables 200\n", "line 1: write: variables <count 0..128> or scope <index> <scope -128..127>"}));
// clang-format on

}  // namespace
