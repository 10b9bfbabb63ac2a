// animwriter: writes the animation data files from readable descriptions.
//
//   animwriter scene <description> <scene.config>
//   animwriter actor <description> <name.actor>
//   animwriter image <description> <name.png>
//   animwriter seeds <scene|actor> <directory>
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "animwriter/SheetImage.h"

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
        std::fprintf(stderr, "animwriter: cannot write %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: animwriter scene <description> <scene.config>\n"
                 "       animwriter actor <description> <name.actor>\n"
                 "       animwriter image <description> <name.png>\n"
                 "       animwriter seeds <scene|actor> <directory>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string command = argv[1];
    if (command == "seeds") {
        const auto seeds = animwriter::seedFiles(argv[2]);
        if (seeds.empty()) return usage();
        for (const auto& [name, bytes] : seeds) {
            if (!writeFile(fs::path(argv[3]) / name, bytes)) return 1;
        }
        return 0;
    }
    if (command != "scene" && command != "actor" && command != "image") return usage();

    const fs::path source = argv[2];
    std::string text;
    if (!readFile(source, text)) {
        std::fprintf(stderr, "animwriter: %s: cannot read the description\n", source.c_str());
        return 1;
    }
    std::string error;
    std::vector<uint8_t> bytes;
    if (command == "scene") {
        bytes = animwriter::sceneConfigFromText(text, &error);
    } else if (command == "actor") {
        bytes = animwriter::actorFromText(text, &error);
    } else {
        bytes = animwriter::sheetImageFromText(text, &error);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "animwriter: %s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    return writeFile(argv[3], bytes) ? 0 : 1;
}
