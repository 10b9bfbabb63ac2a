// teachwriter: writes "teachData.bin" (tutorial step types and tutorials) from a readable description
// or from the document structs (tests change those to make broken files).
//
//   type tap rect choice int text      # step type 0: one kind per field
//   type wait int action action        # step type 1
//   teach                              # tutorial 0; its steps follow, indented
//     step tap 10,20,300,80 1 180 "mask.png"
//     step wait 30 -1 -1
//     step 9 fields 3                  # a type id without a description: three fields, no bytes
//
// Kinds (file codes): int (1, 32-bit), text (2), rect (3, four 32-bit integers "x,y,w,h"), float (4,
// a number written as hundredths), ani (5, two 16-bit integers "file,action"), choice (6, 16-bit),
// point (7, two numbers "x,y" written as hundredths), action (8, 16-bit); a plain number is any
// other code (it stores nothing and takes "-" as its value). A step gives at most one value per field
// of its type, in order; "fields N" declares N fields (more than the values given write nothing for
// the rest).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace teachwriter {

enum Kind : int {
    kInt = 1,
    kText = 2,
    kRect = 3,
    kFloat = 4,
    kAni = 5,
    kChoice = 6,
    kPoint = 7,
    kAction = 8
};

struct TeachValue {
    int kind = kInt;
    int64_t a = 0, b = 0, c = 0, d = 0;  // int, choice, action: a; ani: a, b; rect: a, b, c, d
    double x = 0, y = 0;                 // float: x; point: x, y (written as round(v * 100))
    std::string text;
};

struct TeachStep {
    int typeId = -1;
    std::vector<TeachValue> values;  // each written by its own kind
    int fieldCount = -1;             // >= 0: written instead of values.size()
};

struct TeachType {
    std::string name;
    std::vector<int> kinds;
};

struct TeachDoc {
    std::vector<TeachType> types;
    std::vector<std::vector<TeachStep>> teaches;
};

std::vector<uint8_t> writeTeachData(const TeachDoc& doc);
bool parseTeachData(const std::string& text, TeachDoc& doc, std::string& error);
// Description to bytes; empty bytes (and the message in *error) when the text is wrong.
std::vector<uint8_t> teachDataFromText(const std::string& text, std::string* error = nullptr);

// Small files for fuzz seeds: (file name, bytes).
std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles();
// Seeds of the tutorial text boxes' rich-text markup: a width byte (x 4 points), a flags byte (bit 0
// per-character wrap, bit 1 size-adaptive, bits 2-3 alignment), then the markup.
std::vector<std::pair<std::string, std::vector<uint8_t>>> markupSeedFiles();

}  // namespace teachwriter
