// particlewriter: writes the effect library, the flyer unit file and particle textures.
//
//   particlewriter library <description> <particle.bin>
//   particlewriter flyer <description> <flyer.bin>
//   particlewriter dot <out.png> <size> <RRGGBB>          a round soft dot
//   particlewriter grid <out.png> <columns> <rows> <cell>  a frame strip (a growing dot per cell)
//   particlewriter seeds <library|flyer> <directory>
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "particlewriter/ParticleWriter.h"

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || bytes.empty()) {
        std::fprintf(stderr, "particlewriter: cannot write %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: particlewriter library|flyer <description> <out.bin>\n"
                 "       particlewriter dot <out.png> <size> <RRGGBB>\n"
                 "       particlewriter grid <out.png> <columns> <rows> <cell>\n"
                 "       particlewriter seeds <library|flyer> <directory>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string command = argv[1];
    if (command == "seeds" && argc == 4) {
        const auto seeds = particlewriter::seedFiles(argv[2]);
        if (seeds.empty()) return usage();
        for (const auto& [name, bytes] : seeds) {
            if (!writeFile(fs::path(argv[3]) / name, bytes)) return 1;
        }
        return 0;
    }
    if (command == "dot" && argc == 5) {
        const auto rgb = static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 16));
        return writeFile(argv[2], particlewriter::dotPng(std::atoi(argv[3]), rgb)) ? 0 : 1;
    }
    if (command == "grid" && argc == 6) {
        return writeFile(argv[2],
                         particlewriter::gridPng(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])))
                   ? 0
                   : 1;
    }
    if ((command != "library" && command != "flyer") || argc != 4) return usage();
    const fs::path source = argv[2];
    std::string text;
    if (!readFile(source, text)) {
        std::fprintf(stderr, "particlewriter: %s: cannot read the description\n", source.c_str());
        return 1;
    }
    std::string error;
    const std::vector<uint8_t> bytes = command == "library" ? particlewriter::libraryFromText(text, &error)
                                                            : particlewriter::flyerFromText(text, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "particlewriter: %s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    return writeFile(argv[3], bytes) ? 0 : 1;
}
