// particlewriter: writes the effect library, the flyer unit file and particle textures.
//
//   particlewriter library <description> <particle.bin>
//   particlewriter flyer <description> <flyer.bin>
//   particlewriter dot <out.png> <size> <RRGGBB>          a round soft dot
//   particlewriter grid <out.png> <columns> <rows> <cell>  a frame strip (a growing dot per cell)
//   particlewriter seeds <library|flyer> <directory>
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "particlewriter/ParticleWriter.h"
#include "writer_common/WriterCli.h"

namespace fs = std::filesystem;

namespace {

using writer_common::EmptyOutput;

const writer_common::WriterCli cli("particlewriter",
                                   "usage: particlewriter library|flyer <description> <out.bin>\n"
                                   "       particlewriter dot <out.png> <size> <RRGGBB>\n"
                                   "       particlewriter grid <out.png> <columns> <rows> <cell>\n"
                                   "       particlewriter seeds <library|flyer> <directory>\n");

// Every output of this writer has content; nothing written means the arguments made no sense.
bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return cli.writeFile(path, bytes, EmptyOutput::Fails);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return cli.usage();
    const std::string command = argv[1];
    if (command == "seeds" && argc == 4) {
        const auto seeds = particlewriter::seedFiles(argv[2]);
        if (seeds.empty()) return cli.usage();
        return cli.writeSeeds(argv[3], seeds, EmptyOutput::Fails) ? 0 : 1;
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
    if ((command != "library" && command != "flyer") || argc != 4) return cli.usage();
    const fs::path source = argv[2];
    std::string text;
    if (!cli.readDescription(source, text)) return 1;
    std::string error;
    const std::vector<uint8_t> bytes = command == "library" ? particlewriter::libraryFromText(text, &error)
                                                            : particlewriter::flyerFromText(text, &error);
    if (!error.empty()) return cli.fail(source, error);
    return writeFile(argv[3], bytes) ? 0 : 1;
}
