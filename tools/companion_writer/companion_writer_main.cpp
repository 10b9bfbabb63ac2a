// companion_writer <lines-file> <out-dir>: writes the files the lines describe (see companion_writer.h).
// companion_writer --seeds <dir>: writes companion bytes as seeds for the companion reader's fuzz target.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "companion_writer.h"

namespace {

// Creates no folders, so the directory has to exist already. A failed open shows up in the
// returned stream state as well, because writing to a failed stream does nothing.
bool writeSeed(const std::string& path, const companion_writer::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int writeSeeds(const std::string& dir) {
    using companion_writer::companion;
    // The seeds vary the mask length over positive, zero, negative and its maximum of 127, and the
    // names over empty, short and 300 bytes. That last count is 0x012C, so both of its bytes are
    // non-zero.
    const companion_writer::Bytes seeds[] = {
        companion(0x1234, 4, "data/a.part1", "data/a.part2"),
        companion(0x00FF, 0, "p1", "p2"),
        companion(-1, -5, "x", ""),
        companion(7, 127, "../escape", "/absolute"),
        companion(0, 1, std::string(300, 'n'), "b", 0),
        {0x12, 0x34, 0x02, 0x00, 0x05, 0x00},  // truncated in the first name
    };
    int index = 0;
    for (const auto& seed : seeds) {
        // The index follows the array order, giving seed0, seed1 and so on. Putting a new seed
        // anywhere but at the end renames those after it.
        if (!writeSeed(dir + "/seed" + std::to_string(index++), seed)) {
            std::fprintf(stderr, "companion_writer: cannot write seeds into %s\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before the general form, since both take two arguments and "--seeds" would otherwise
    // be opened as a lines file.
    if (argc == 3 && std::string(argv[1]) == "--seeds") return writeSeeds(argv[2]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: companion_writer <lines-file> <out-dir> | --seeds <dir>\n");
        // Wrong usage exits with 2, and a failure to read, parse or write with 1, so scripts can
        // tell them apart.
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "companion_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    // An empty file sets the fail bit on text, but str() still returns an empty string, so the run
    // succeeds and writes nothing.
    text << in.rdbuf();
    std::string error;
    if (!companion_writer::writeFromLines(text.str(), argv[2], error)) {
        std::fprintf(stderr, "companion_writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
