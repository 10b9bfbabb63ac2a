// teachwriter: writes "teachData.bin" from a readable description.
//
//   teachwriter <description> <teachData.bin>
//   teachwriter seeds <directory>
//   teachwriter markup-seeds <directory>      (rich-text markup of the tutorial text boxes)
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "teachwriter/TeachWriter.h"

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "teachwriter: cannot write %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: teachwriter <description> <teachData.bin>\n"
                 "       teachwriter seeds <directory>\n"
                 "       teachwriter markup-seeds <directory>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string first = argv[1];
    if (first == "seeds" || first == "markup-seeds") {
        for (const auto& [name, bytes] :
             first == "seeds" ? teachwriter::seedFiles() : teachwriter::markupSeedFiles()) {
            if (!writeFile(fs::path(argv[2]) / name, bytes)) return 1;
        }
        return 0;
    }
    std::ifstream in(first, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "teachwriter: %s: cannot read the description\n", first.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::vector<uint8_t> bytes = teachwriter::teachDataFromText(text, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "teachwriter: %s: %s\n", first.c_str(), error.c_str());
        return 1;
    }
    return writeFile(argv[2], bytes) ? 0 : 1;
}
