// editorwriter: writes the editors' binary data files from readable descriptions.
//
//   editorwriter gamedata <description> <gamedata.bin>
//   editorwriter questvar <description> <questvar.bin>
//   editorwriter layout <description> <uiform.bin> <uicontrol.bin>
//   editorwriter seeds <gamedata|questvar|uiform|uicontrol> <directory>
//
// Output folders are made as needed. Layout descriptions may "include" files relative to their own
// folder. Errors name the file and line and make the command exit with 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editorwriter/GameDataWriter.h"
#include "editorwriter/LayoutWriter.h"
#include "editorwriter/Seeds.h"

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
    if (!out) {
        std::fprintf(stderr, "editorwriter: cannot write %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: editorwriter gamedata <description> <out.bin>\n"
                 "       editorwriter questvar <description> <out.bin>\n"
                 "       editorwriter layout <description> <uiform.bin> <uicontrol.bin>\n"
                 "       editorwriter seeds <gamedata|questvar|uiform|uicontrol> <directory>\n");
    return 2;
}

int report(const fs::path& source, const std::string& error) {
    std::fprintf(stderr, "editorwriter: %s: %s\n", source.c_str(), error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];

    if (command == "seeds" && argc == 4) {
        const auto seeds = editorwriter::seedFiles(argv[2]);
        if (seeds.empty()) return usage();
        for (const auto& [name, bytes] : seeds) {
            if (!writeFile(fs::path(argv[3]) / name, bytes)) return 1;
        }
        return 0;
    }

    if (argc < 4) return usage();
    const fs::path source = argv[2];
    std::string text;
    if (!readFile(source, text)) return report(source, "cannot read the description");
    std::string error;

    if (command == "gamedata" && argc == 4) {
        editorwriter::GameDataDoc doc;
        if (!editorwriter::parseGameData(text, doc, error)) return report(source, error);
        return writeFile(argv[3], editorwriter::writeGameData(doc)) ? 0 : 1;
    }
    if (command == "questvar" && argc == 4) {
        editorwriter::QuestVarDoc doc;
        if (!editorwriter::parseQuestVar(text, doc, error)) return report(source, error);
        return writeFile(argv[3], editorwriter::writeQuestVar(doc)) ? 0 : 1;
    }
    if (command == "layout" && argc == 5) {
        const fs::path folder = source.parent_path();
        editorwriter::IncludeReader include = [&folder](const std::string& name, std::string& included) {
            return readFile(folder / name, included);
        };
        editorwriter::LayoutDoc doc;
        if (!editorwriter::parseLayout(text, doc, error, include)) return report(source, error);
        if (!writeFile(argv[3], editorwriter::writeUIForm(doc))) return 1;
        return writeFile(argv[4], editorwriter::writeUIControl(doc)) ? 0 : 1;
    }
    return usage();
}
