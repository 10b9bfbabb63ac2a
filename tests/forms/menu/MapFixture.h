// The level map's files for tests: a page file of `buttons` objects on a page `height` points high
// (a column of buttons 120 points apart from the bottom), the extension picture, and the layouts of
// the level button ("maplist") and of the two map forms.
#pragma once

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "media_writer.h"
#include "tmx_writer.h"

namespace menutest {

inline const char* kMaplistForm =
    "form maplist rect 0 0 120 120\n"
    "  or1  UIAniBox   rect 0 0 120 120 values 0 -1 -1\n"
    "  or2  UIAniBox   rect 0 0 120 120 values 0 -1 -1\n"
    "  bt1  UIButton   rect 10 10 100 100 values 0 -1 -1\n"
    "  tb1  UILabelFNT rect 20 40 80 40 values 0 -1 -1 \"0\" \"fonts/number.fnt\"\n"
    "  tb2  UILabelFNT rect 20 40 80 40 values 0 -1 -1 \"0\" \"fonts/number.fnt\"\n"
    "  or11 UIAniBox   rect 0 0 20 20 hidden values 0 -1 -1\n"
    "  or12 UIAniBox   rect 0 0 20 20 hidden values 0 -1 -1\n"
    "  or13 UIAniBox   rect 0 0 20 20 hidden values 0 -1 -1\n"
    "  or14 UIAniBox   rect 0 0 20 20 hidden values 0 -1 -1\n"
    "  or15 UIAniBox   rect 0 0 20 20 hidden values 0 -1 -1\n"
    "  or7  UIAniBox   rect 0 90 30 30 hidden values 0 -1 -1\n"
    "  or10 UIAniBox   rect 40 90 30 30 hidden values 0 -1 -1\n"
    "  or9  UIAniBox   rect 80 90 30 30 hidden values 0 -1 -1\n"
    "  or28 UIAniBox   rect 0 0 120 120 values 0 -1 -1\n"
    "form standby\n"
    "  bt1 UIButton rect 0 0 100 100 values 0 -1 -1\n"
    "form comesoon\n"
    "  bt1 UIButton rect 0 0 100 100 values 0 -1 -1\n";

// The page file: `buttons` objects of 80 x 60, 120 points apart upward from y 100 (y-up).
inline void writePageFile(engine::test::TempRoots& roots, int buttons, int height,
                          const std::string& name = "background/background.tmx") {
    std::vector<std::string> lines = {"map 10 " + std::to_string(height / 100) + " 72 100", "group object"};
    for (int i = 0; i < buttons; ++i) {
        const int upY = 100 + 120 * i;
        const int tmxY = height - upY - 60;  // the reader turns TMX y (down) into y up
        lines.push_back("object - - 300 " + std::to_string(tmxY) + " 80 60");
    }
    std::string tmx;
    std::string error;
    ASSERT_TRUE(tmx_writer::fromLines(lines, &tmx, &error)) << error;
    roots.writeResource(name, tmx);
}
inline void writeExtensionPicture(engine::test::TempRoots& roots, int height) {
    roots.writeResource("background/background_ex.png", media_writer::solidPng(720, height, 0x336633ff));
}
// Pages of 15 buttons and 2000 points, a picture of 600 (bottom offset 200, top clamp 400).
inline void writeStandardMap(engine::test::TempRoots& roots) {
    writePageFile(roots, 15, 2000);
    writeExtensionPicture(roots, 600);
}

class MapFixture : public MenuFixture {
protected:
    void writePageFile(int buttons, int height, const std::string& name = "background/background.tmx") {
        menutest::writePageFile(roots(), buttons, height, name);
    }
    void writeExtensionPicture(int height) { menutest::writeExtensionPicture(roots(), height); }
    void writeStandardMap() { menutest::writeStandardMap(roots()); }
};

}  // namespace menutest
