// levelwriter: turns readable level descriptions into level files.
//
//   levelwriter <description.txt> <output.bin> [<description.txt> <output.bin> ...]
//   levelwriter --seeds <dir>      writes a small file of every format and table form into dir
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "levelwriter/LevelText.h"
#include "levelwriter/LevelWriter.h"

namespace {

// Replaces the file and reports the stream's state, which also covers a failed open: writing to an
// unopened stream sets its fail bit.
bool save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Returns the exit status 2, so that callers can tell a wrong command line from a failed
// conversion, which gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: levelwriter <description.txt> <output.bin> [...]\n"
                 "       levelwriter --seeds <dir>\n");
    return 2;
}

// Stops at the first sample that fails; files saved before it stay in dir.
int writeSeeds(const std::string& dir) {
    for (const auto& [name, file] : levelwriter::sampleFiles()) {
        levelwriter::Result result = levelwriter::write(file);
        if (!result.ok()) {
            std::fprintf(stderr, "levelwriter: %s: %s\n", name.c_str(), result.error.c_str());
            return 1;
        }
        if (!save(dir + "/" + name, result.bytes)) {
            std::fprintf(stderr, "levelwriter: cannot write %s/%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the pair check, because "--seeds dir" is also two arguments and would
    // pass as a description and its output.
    if (argc == 3 && std::string(argv[1]) == "--seeds") return writeSeeds(argv[2]);
    // The arguments must form whole pairs: argc 5 leaves 4, two pairs, while argc 4 leaves 3 and
    // is refused.
    if (argc < 3 || (argc - 1) % 2 != 0) return usage();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "levelwriter: cannot read %s\n", argv[i]);
            return 1;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        levelwriter::Result result = levelwriter::writeText(text);
        if (!result.ok()) {
            std::fprintf(stderr, "levelwriter: %s: %s\n", argv[i], result.error.c_str());
            return 1;
        }
        // Reached only when the description converted without error, so a bad description leaves
        // an existing output file as it was.
        if (!save(argv[i + 1], result.bytes)) {
            std::fprintf(stderr, "levelwriter: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
