// animwriter: writes the animation data files from readable descriptions.
//
//   animwriter scene <description> <scene.config>
//   animwriter actor <description> <name.actor>
//   animwriter image <description> <name.png>
//   animwriter seeds <scene|actor> <directory>
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <filesystem>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "animwriter/SheetImage.h"
#include "writer_common/WriterCli.h"

namespace fs = std::filesystem;

namespace {

const writer_common::WriterCli cli("animwriter",
                                   "usage: animwriter scene <description> <scene.config>\n"
                                   "       animwriter actor <description> <name.actor>\n"
                                   "       animwriter image <description> <name.png>\n"
                                   "       animwriter seeds <scene|actor> <directory>\n");

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return cli.usage();
    const std::string command = argv[1];
    if (command == "seeds") {
        const auto seeds = animwriter::seedFiles(argv[2]);
        if (seeds.empty()) return cli.usage();
        return cli.writeSeeds(argv[3], seeds) ? 0 : 1;
    }
    if (command != "scene" && command != "actor" && command != "image") return cli.usage();

    const fs::path source = argv[2];
    std::string text;
    if (!cli.readDescription(source, text)) return 1;
    std::string error;
    std::vector<uint8_t> bytes;
    if (command == "scene") {
        bytes = animwriter::sceneConfigFromText(text, &error);
    } else if (command == "actor") {
        bytes = animwriter::actorFromText(text, &error);
    } else {
        bytes = animwriter::sheetImageFromText(text, &error);
    }
    if (!error.empty()) return cli.fail(source, error);
    return cli.writeFile(argv[3], bytes) ? 0 : 1;
}
