// spritesheetwriter: sprite sheets of plain shapes from readable frame lists.
//   spritesheetwriter <frames.txt> <out.plist> [<frames.txt> <out.plist>]...
// Each plist gets its texture beside it (same name, ".png"). Line format: SpriteSheetWriter.h.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SpriteSheetWriter.h"

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: spritesheetwriter <frames.txt> <out.plist> [...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::fprintf(stderr, "spritesheetwriter: cannot read %s\n", argv[i]);
            return 1;
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        spritesheet::Sheet sheet;
        std::string error;
        if (!spritesheet::parseLines(lines, &sheet, &error) ||
            !spritesheet::writeSheet(sheet, argv[i + 1], &error)) {
            std::fprintf(stderr, "spritesheetwriter: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
    }
    return 0;
}
