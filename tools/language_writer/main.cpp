// language_writer <description> <out-file>: writes a language file or a language's data file.
// language_writer --seeds <description> <dir>: writes the file as <dir>/seed0 and, from its "kind"
// lines alone, a data file as <dir>/seed1 (the seeds of the language file's fuzz target).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "language_writer/LanguageWriter.h"

namespace {

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool build(const std::string& description, std::vector<uint8_t>& bytes) {
    std::string error;
    if (languagewriter::writeLanguageFile(description, bytes, error)) return true;
    std::fprintf(stderr, "language_writer: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool seeds = argc == 4 && std::string(argv[1]) == "--seeds";
    if (argc != 3 && !seeds) {
        std::fprintf(stderr,
                     "usage: language_writer <description> <out-file> | --seeds <description> <dir>\n");
        return 2;
    }
    std::ifstream in(argv[seeds ? 2 : 1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "language_writer: cannot read the description\n");
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<uint8_t> bytes;
    if (!build(text.str(), bytes)) return 1;
    if (!seeds) return writeBytes(argv[2], bytes) ? 0 : 1;

    const std::string dir = argv[3];
    std::string kindsOnly;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("kind", 0) == 0) kindsOnly += line + "\n";
    }
    std::vector<uint8_t> data;
    if (!build(kindsOnly, data)) return 1;
    return writeBytes(dir + "/seed0", bytes) && writeBytes(dir + "/seed1", data) ? 0 : 1;
}
