// Writers of "UI/uiform.bin" (forms, element trees, block records) and "UI/uicontrol.bin" (control
// types and control records), both from one readable layout description or from the document structs
// (tests change those to make broken files).
//
//   type UIAniBox I I I U I I I I I           # control type 0: one kind per value
//   type UIButton I I I I I I I I I I I       # control type 1
//   anifile ui_common                         # UI animation file 0
//
//   form cover rect 0 0 720 1280              # the form's own element (element 0), then its children:
//     bg   UIAniBox rect 0 0 720 1280 anim ui_common 2 0
//     bt1  UIButton rect 260 900 200 80 z 2 values 0 -1 -1
//       tb1 UIAniBox rect 10 10 180 60        # a child of bt1 (deeper indentation)
//     or2  -        rect 0 0 10 10            # an element without a control record
//
// Value kinds of a type: S text (1), I 32-bit integer (2), H 16-bit integer (3), U unsigned 32-bit
// (4), F number written as hundredths (5), or a kind number (6 is 16-bit; 0 and 7 and above store
// nothing and take "-" as their value).
//
// An element line is: name, control type (a declared name, a type id, "-" for no control record,
// -1 for a record without a type), then block fields by keyword, then "values" and the values.
// Block field keywords (defaults in brackets):
//   kind N [0]          z N [0]               anim FILE ACTION SEQUENCE [-1 -1 -1]
//   align FLAGS [-1]    hidden [0; 1 when written]                rect X Y W H [0 0 0 0; forms 0 0 720 1280]
//   scale SX SY [100 100]   place MODE [1]    dissolve [0; 1 when written]
//   anim2 F A S [-1 -1 -1]  anim3 F A S [-1 -1 -1; sets kind 3]   field INDEX VALUE (any of 0..24)
//   father NAME (instead of the one the indentation gives)
// FILE is an anifile name or a file id. Top-level elements have an empty father name.
//
// Other statements: "list NAME V..." (the file's second name list), "include FILE" (when the caller
// gives an include reader).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editorwriter/Description.h"

namespace editorwriter {

constexpr int kBlockFieldCount = 25;

struct LayoutValue {
    int kind = 2;
    int64_t integer = 0;  // kinds 2, 3, 4, 6
    double number = 0;    // kind 5 (written as round(number * 100))
    std::string text;     // kind 1
};

struct LayoutControl {
    int typeId = -1;
    std::vector<LayoutValue> values;  // each written by its own kind
    int valueCountOverride = -1;      // >= 0: written instead of values.size()
};

struct LayoutElement {
    std::string name;
    std::string fatherName;
    std::array<int, kBlockFieldCount> fields{};
    std::optional<LayoutControl> control;
};

struct LayoutForm {
    std::string name;
    std::vector<LayoutElement> elements;  // element 0 is the form's own
};

struct LayoutControlType {
    std::string name;
    std::vector<int> kinds;
};

struct LayoutNamedList {
    std::string name;
    std::vector<int> values;
};

struct LayoutDoc {
    std::vector<std::string> aniFiles;
    std::vector<LayoutNamedList> lists;
    std::vector<LayoutControlType> types;
    std::vector<LayoutForm> forms;
};

struct LayoutFiles {
    std::vector<uint8_t> uiform;
    std::vector<uint8_t> uicontrol;
};

// Block record defaults of a new element (forms: the whole 720 x 1280 design screen).
std::array<int, kBlockFieldCount> defaultBlockFields(bool form);

std::vector<uint8_t> writeUIForm(const LayoutDoc& doc);
std::vector<uint8_t> writeUIControl(const LayoutDoc& doc);

bool parseLayout(const std::string& text, LayoutDoc& doc, std::string& error,
                 const IncludeReader& include = {});

// Description to both files in one step; empty files (and the message in *error) when the text is wrong.
LayoutFiles layoutFromText(const std::string& text, std::string* error = nullptr);

}  // namespace editorwriter
