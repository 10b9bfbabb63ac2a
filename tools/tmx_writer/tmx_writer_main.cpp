// tmx_writer: TMX fixtures and fuzz seeds from the command line.
//   tmx_writer tmx-seeds <dir>
//   tmx_writer markup-seeds <dir>
//   tmx_writer map <lines.txt> <out.tmx>      (lines as tmx_writer.h describes)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tmx_writer.h"

namespace {

// Returns 2, so a wrong command line can be told apart from a command that failed, which exits
// with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: tmx_writer tmx-seeds|markup-seeds <dir>\n"
                 "       tmx_writer map <lines.txt> <out.tmx>\n");
    return 2;
}

}  // namespace

// Each command leaves its outcome in ok and its message in error, and the shared check at the end
// prints it.
int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    std::string error;
    bool ok = false;
    if (command == "tmx-seeds") {
        ok = tmx_writer::writeTmxSeeds(argv[2], &error);
    } else if (command == "markup-seeds") {
        // A "map" command with a wrong number of arguments matches no branch and ends in the usage
        // text.
        ok = tmx_writer::writeMarkupSeeds(argv[2], &error);
    } else if (command == "map" && argc == 4) {
        std::ifstream in(argv[2]);
        if (!in) {
            std::fprintf(stderr, "tmx_writer: cannot read %s\n", argv[2]);
            return 1;
        }
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        std::string tmx;
        // Conversion finishes before the output is opened, so a bad line leaves an existing output
        // file untouched.
        ok = tmx_writer::fromLines(lines, &tmx, &error);
        if (ok) {
            std::ofstream out(argv[3], std::ios::binary);
            out << tmx;
            ok = static_cast<bool>(out);
            if (!ok) error = std::string("cannot write ") + argv[3];
        }
    } else {
        return usage();
    }
    if (!ok) {
        std::fprintf(stderr, "tmx_writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
