/*
 * Builds small sample files of four kinds from the descriptions below. seedFiles picks the
 * description by kind, has it turned into bytes and returns three versions: whole, first half and
 * first five bytes. Conversion errors are not reported, so a mistake in a description shows up
 * only as empty files.
 */
#include "editorwriter/Seeds.h"

#include <algorithm>

#include "editorwriter/GameDataWriter.h"
#include "editorwriter/LayoutWriter.h"

namespace editorwriter {

namespace {

// The Item rows carry no link, one link and two links, with the target table given by name and by
// number.
const char* kGameData = R"(
table Config
  fields key:text value:int
  row "version" 1
table Item
  fields id:int icon:pair name:text kind:short odd:5 none:7
  row 0 3,10 "Coins" 1 -1 -
  row 1 3,11 "Bomb" 2 0xFFFF - link Item 0 5 1
  row 2 3,11 "Coins" 2 7 - link Item 0 5 link 0 0 -1 -1
)";

const char* kQuestVar = R"(
variables 5
scope 0 1
scope 3 2
scope 4 -1
)";

// UILabelTTF uses value kinds 0 to 6, and cover has kind 3 for the longer block record.
const char* kLayout = R"(
type UIAniBox I I I U I I I I I
type UIButton I I I I I I I I I I I
type UILabelTTF I I I S S I U H F 0 6
anifile ui_common
anifile ui_cover
list groups 1 2 3
form cover kind 3 anim3 ui_cover 1 0
  bg UIAniBox rect 0 0 720 1280 anim ui_common 2 0 values 0 -1 -1 0xFFFFFFFF 0 0 0 0 0
  bt1 UIButton rect 260 900 200 80 z 2 align 0x10 values 0 -1 -1 1 2
    tb1 UILabelTTF rect 0 0 200 80 values 0 -1 -1 "Start" "font.ttf" 24 0xFF00FF00 -3 1.25 - 7
  or2 - rect 1 2 3 4 hidden
  or3 -1 father missing
form shop
  bt1 UIButton values 1 2 3
)";

// The minimum keeps the end iterator inside the data when fewer bytes exist than asked for.
std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes, size_t keep) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(keep, bytes.size()));
}

void addWithCuts(std::vector<std::pair<std::string, std::vector<uint8_t>>>& out, const std::string& name,
                 const std::vector<uint8_t>& bytes) {
    out.emplace_back(name + ".bin", bytes);
    out.emplace_back(name + "-half.bin", cut(bytes, bytes.size() / 2));
    out.emplace_back(name + "-head.bin", cut(bytes, 5));
}

}  // namespace

// An unknown kind gives an empty list.
std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    if (kind == "gamedata") {
        addWithCuts(out, "gamedata", gameDataFromText(kGameData));
    } else if (kind == "questvar") {
        addWithCuts(out, "questvar", questVarFromText(kQuestVar));
    } else if (kind == "uiform") {
        addWithCuts(out, "uiform", layoutFromText(kLayout).uiform);
    } else if (kind == "uicontrol") {
        addWithCuts(out, "uicontrol", layoutFromText(kLayout).uicontrol);
    }
    return out;
}

}  // namespace editorwriter
