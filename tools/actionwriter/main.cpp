// actionwriter: writes "gameaction.bin" and "Scene/music.bin" from readable descriptions.
//
//   actionwriter actions <description> <gameaction.bin>
//   actionwriter music <description> <music.bin>
//   actionwriter seeds <gameaction|music> <directory>
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actionwriter/ActionWriter.h"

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
        std::fprintf(stderr, "actionwriter: cannot write %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: actionwriter actions <description> <gameaction.bin>\n"
                 "       actionwriter music <description> <music.bin>\n"
                 "       actionwriter seeds <gameaction|music> <directory>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string command = argv[1];

    if (command == "seeds") {
        const auto seeds = actionwriter::seedFiles(argv[2]);
        if (seeds.empty()) return usage();
        for (const auto& [name, bytes] : seeds) {
            if (!writeFile(fs::path(argv[3]) / name, bytes)) return 1;
        }
        return 0;
    }
    if (command != "actions" && command != "music") return usage();

    const fs::path source = argv[2];
    std::string text;
    if (!readFile(source, text)) {
        std::fprintf(stderr, "actionwriter: %s: cannot read the description\n", source.c_str());
        return 1;
    }
    std::string error;
    const std::vector<uint8_t> bytes = command == "actions" ? actionwriter::gameActionsFromText(text, &error)
                                                            : actionwriter::musicListFromText(text, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "actionwriter: %s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    return writeFile(argv[3], bytes) ? 0 : 1;
}
