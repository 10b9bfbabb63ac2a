// editorwriter: writes the editors' binary data files from readable descriptions.
//
//   editorwriter gamedata <description> <gamedata.bin>
//   editorwriter questvar <description> <questvar.bin>
//   editorwriter layout <description> <uiform.bin> <uicontrol.bin>
//   editorwriter seeds <gamedata|questvar|uiform|uicontrol> <directory>
//
// Output folders are made as needed. Layout descriptions may "include" files relative to their own
// folder. Errors name the file and line and make the command exit with 1.
#include <filesystem>
#include <string>

#include "editorwriter/GameDataWriter.h"
#include "editorwriter/LayoutWriter.h"
#include "editorwriter/Seeds.h"
#include "writer_common/WriterCli.h"

namespace fs = std::filesystem;

namespace {

const writer_common::WriterCli cli(
    "editorwriter",
    "usage: editorwriter gamedata <description> <out.bin>\n"
    "       editorwriter questvar <description> <out.bin>\n"
    "       editorwriter layout <description> <uiform.bin> <uicontrol.bin>\n"
    "       editorwriter seeds <gamedata|questvar|uiform|uicontrol> <directory>\n");

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return cli.usage();
    const std::string command = argv[1];

    if (command == "seeds" && argc == 4) {
        const auto seeds = editorwriter::seedFiles(argv[2]);
        if (seeds.empty()) return cli.usage();
        return cli.writeSeeds(argv[3], seeds) ? 0 : 1;
    }

    if (argc < 4) return cli.usage();
    const fs::path source = argv[2];
    std::string text;
    if (!cli.readDescription(source, text)) return 1;
    std::string error;

    if (command == "gamedata" && argc == 4) {
        editorwriter::GameDataDoc doc;
        if (!editorwriter::parseGameData(text, doc, error)) return cli.fail(source, error);
        return cli.writeFile(argv[3], editorwriter::writeGameData(doc)) ? 0 : 1;
    }
    if (command == "questvar" && argc == 4) {
        editorwriter::QuestVarDoc doc;
        if (!editorwriter::parseQuestVar(text, doc, error)) return cli.fail(source, error);
        return cli.writeFile(argv[3], editorwriter::writeQuestVar(doc)) ? 0 : 1;
    }
    if (command == "layout" && argc == 5) {
        const fs::path folder = source.parent_path();
        editorwriter::IncludeReader include = [&folder](const std::string& name, std::string& included) {
            return writer_common::WriterCli::readFile(folder / name, included);
        };
        editorwriter::LayoutDoc doc;
        if (!editorwriter::parseLayout(text, doc, error, include)) return cli.fail(source, error);
        if (!cli.writeFile(argv[3], editorwriter::writeUIForm(doc))) return 1;
        return cli.writeFile(argv[4], editorwriter::writeUIControl(doc)) ? 0 : 1;
    }
    return cli.usage();
}
