// A few small files that between them use every record format, table form and cell encoding.
#include "levelwriter/LevelText.h"
#include "levelwriter/LevelWriter.h"

namespace levelwriter {
namespace {

// Inline grids in formats 0 and 1, with old-packed words for the cells. In the second level
// cellcount 15 gives ceil(15 / 11) = 2 rows, of which the last counts 4 cells.
const char* const kOrvBinInline = R"(
file ORVBIN
level
format 0
stars 100 200 300
preset 1 2
colors 0 0 0 0 0 0
shots 10
difficulty 1
diffstars 1
grid
1 1 2 2 3+second=1 . . . . . .
 k1 w0x23 red+ice 4+stone=2 . . . . . . .
end
level
format 1
stars 150 250 350
shots 12
spare 7
cellcount 15
inline table
grid
5 5 6 6 5+count=3 . . . . . .
 6 6 k2
end
)";

// At version 2 the table words are old-packed, with 5 bits for the type, so a type here has to
// stay at 31 or below to fit. The second level leaves out cols and so gets the default of 11.
const char* const kOrvVer2Keyed = R"(
file ORVVER 2
level
format 2
stars 500 900 1500
preset 3 3 1 0 0
colors 1 0 1 0 1 0
shots 20
difficulty 2
diffstars 3
twocolor 1
cols 9
grid
1 2 3 1 2 3 1 2 3
 17 18 19 random 20+fly . . .
end
level
format 3
stars 1 2 3
shots 5
grid
rock grey blackhole cloud lava single rainbow 26 21 30 .
end
)";

// The format belongs to the level, not to the file: 4, 5 and 1 stand side by side here under one
// table.
const char* const kOrvVer3Special = R"(
file ORVVER 3
level
format 4
stars 1000 2000 3000
preset bomb fireball lightning 2
shots 25
difficulty 3
extra 0x0102030405060708
grid
bomb fireball lightning 1+laser=3 2+flip=2 3+chain=2 4+water 5+fire 6+slime 1+block 2+second=6
 1 1 1 1 1 1 1 1 1 1 .
end
level
format 5
stars 10 20 30
preset
shots 3
grid
2 2 2
end
level
format 1
stars 7 8 9
shots 6
inline table
grid
bomb 1 1 . . . . . . . .
end
)";

const char* const kPlainTag = R"(
file TAG ORVXXX
level
format 0
shots 4
grid
1 2 3 4 5 6 . . . . .
end
level
format 4
shots 4
grid
k1 k2 k3
end
)";

// The middle level is 12 columns wide, one more than the default, between two levels of default
// width.
const char* const kOversized = R"(
file ORVVER 3
level
format 4
shots 9
grid
1 1 1
end
level
format 4
shots 9
cols 12
grid
1 1 1 1 1 1 1 1 1 1 1 1
end
level
format 2
shots 9
grid
2 2 2
end
)";

}  // namespace

std::vector<std::pair<std::string, LevelFile>> sampleFiles() {
    const std::pair<const char*, const char*> sources[] = {
        {"orvbin_inline.bin", kOrvBinInline},
        {"orvver2_keyed.bin", kOrvVer2Keyed},
        {"orvver3_special.bin", kOrvVer3Special},
        {"plain_tag.bin", kPlainTag},
        {"oversized.bin", kOversized},
    };
    std::vector<std::pair<std::string, LevelFile>> files;
    for (const auto& [name, text] : sources) {
        LevelFile file;
        std::string error;
        // A description that does not parse is left out and its error dropped, so a mistake in a
        // text above shows only as a missing entry.
        if (parseText(text, file, error)) files.emplace_back(name, std::move(file));
    }
    return files;
}

}  // namespace levelwriter
