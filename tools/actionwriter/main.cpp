// actionwriter: writes "gameaction.bin" and "Scene/music.bin" from readable descriptions.
//
//   actionwriter actions <description> <gameaction.bin>
//   actionwriter music <description> <music.bin>
//   actionwriter seeds <gameaction|music> <directory>
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <filesystem>
#include <string>
#include <vector>

#include "actionwriter/ActionWriter.h"
#include "writer_common/WriterCli.h"

namespace fs = std::filesystem;

namespace {

const writer_common::WriterCli cli("actionwriter",
                                   "usage: actionwriter actions <description> <gameaction.bin>\n"
                                   "       actionwriter music <description> <music.bin>\n"
                                   "       actionwriter seeds <gameaction|music> <directory>\n");

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return cli.usage();
    const std::string command = argv[1];

    if (command == "seeds") {
        const auto seeds = actionwriter::seedFiles(argv[2]);
        if (seeds.empty()) return cli.usage();
        return cli.writeSeeds(argv[3], seeds) ? 0 : 1;
    }
    if (command != "actions" && command != "music") return cli.usage();

    const fs::path source = argv[2];
    std::string text;
    if (!cli.readDescription(source, text)) return 1;
    std::string error;
    const std::vector<uint8_t> bytes = command == "actions" ? actionwriter::gameActionsFromText(text, &error)
                                                            : actionwriter::musicListFromText(text, &error);
    if (!error.empty()) return cli.fail(source, error);
    return cli.writeFile(argv[3], bytes) ? 0 : 1;
}
