// teachwriter: writes "teachData.bin" from a readable description.
//
//   teachwriter <description> <teachData.bin>
//   teachwriter seeds <directory>
//   teachwriter markup-seeds <directory>      (rich-text markup of the tutorial text boxes)
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <filesystem>
#include <string>
#include <vector>

#include "teachwriter/TeachWriter.h"
#include "writer_common/WriterCli.h"

namespace fs = std::filesystem;

namespace {

const writer_common::WriterCli cli("teachwriter",
                                   "usage: teachwriter <description> <teachData.bin>\n"
                                   "       teachwriter seeds <directory>\n"
                                   "       teachwriter markup-seeds <directory>\n");

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return cli.usage();
    const std::string first = argv[1];
    if (first == "seeds" || first == "markup-seeds") {
        return cli.writeSeeds(argv[2],
                              first == "seeds" ? teachwriter::seedFiles() : teachwriter::markupSeedFiles())
                   ? 0
                   : 1;
    }
    std::string text;
    if (!cli.readDescription(first, text)) return 1;
    std::string error;
    const std::vector<uint8_t> bytes = teachwriter::teachDataFromText(text, &error);
    if (!error.empty()) return cli.fail(first, error);
    return cli.writeFile(argv[2], bytes) ? 0 : 1;
}
