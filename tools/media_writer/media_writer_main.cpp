// media_writer: media fixtures from the command line.
//   media_writer image-seeds <dir>
//   media_writer plist-seeds <dir>
//   media_writer seeds <dir>                       both sets
//   media_writer png <out> <w> <h> <RRGGBBAA>
//   media_writer sheet <lines.txt> <out.plist>      (lines as media_writer.h describes)
//   media_writer particle <lines.txt> <out.plist>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "media_writer.h"

namespace {

// Runs one media-writing command per call and turns its outcome into an exit status. Each branch
// of main leaves success in ok and a reason in error, and the shared tail prints that reason. The
// status is 0 for success, 1 for failed work and 2 for misuse. The line-based commands load all
// their input and convert it before the output file is opened.
std::vector<std::string> readLines(const std::string& path, bool* ok) {
    // Success means the file opened, sampled before reading, so an empty file gives ok with no
    // lines.
    std::ifstream in(path);
    *ok = static_cast<bool>(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

int usage() {
    std::fprintf(stderr,
                 "usage: media_writer image-seeds|plist-seeds|seeds <dir>\n"
                 "       media_writer png <out> <w> <h> <RRGGBBAA>\n"
                 "       media_writer sheet|particle <lines.txt> <out.plist>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    std::string error;
    bool ok = false;
    if (command == "image-seeds") {
        ok = media_writer::writeImageSeeds(argv[2], &error);
    } else if (command == "plist-seeds") {
        ok = media_writer::writePlistSeeds(argv[2], &error);
    } else if (command == "seeds") {
        // The && stops after a failed image set, so error keeps that message and no plist seeds
        // are written.
        ok = media_writer::writeImageSeeds(argv[2], &error) && media_writer::writePlistSeeds(argv[2], &error);
    } else if (command == "png" && argc == 6) {
        // The colour is read as hex digits, so "ff000080" becomes 0xff000080: red ff, alpha 80.
        const auto bytes = media_writer::solidPng(std::atoi(argv[3]), std::atoi(argv[4]),
                                                  static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 16)));
        ok = !bytes.empty() && media_writer::writeFile(argv[2], bytes);
        if (!ok) error = "cannot write the PNG";
    } else if ((command == "sheet" || command == "particle") && argc == 4) {
        bool read = false;
        const auto lines = readLines(argv[2], &read);
        std::string out;
        ok = read &&
             (command == "sheet" ? media_writer::sheetFromLines(lines, &out, &error)
                                 : media_writer::particleFromLines(lines, &out, &error)) &&
             media_writer::writeFile(argv[3], out);
        if (!ok && error.empty()) error = "cannot read or write";
    } else {
        // A wrong operand count for png, sheet or particle also lands here, since the count is
        // part of their conditions.
        return usage();
    }
    if (!ok) {
        std::fprintf(stderr, "media_writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
