// skeleton_writer: writes skeletal animation files from readable descriptions.
//
//   skeleton_writer skeleton <description> <name.json> <name.sp>
//   skeleton_writer atlas <description> <name.atlas>        (its page image <name>.png beside it)
//   skeleton_writer map <description> <atlas.map>
//   skeleton_writer seeds <json|atlas|companion> <directory>
//
// Output folders are made as needed. Errors name the file and line and make the command exit with 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skeleton_writer/SkeletonDescription.h"
#include "skeleton_writer/SkeletonWriter.h"

namespace fs = std::filesystem;

namespace {

// Replaces `text` with the file's bytes; binary mode keeps the line ends as they are. False only
// when the open fails, so an empty file counts as read and gives an empty text.
bool readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The other two overloads end here. An existing file is emptied first, and a failed open prints
// its own message, so callers only turn false into an exit code.
bool writeFile(const fs::path& path, const void* data, size_t size) {
    std::error_code ec;
    // A bare file name has no parent folder to make. An error stays in `ec` unreported: without
    // the folder the open below fails and names the path.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "skeleton_writer: cannot write %s\n", path.c_str());
        return false;
    }
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return writeFile(path, bytes.data(), bytes.size());
}

bool writeFile(const fs::path& path, const std::string& text) {
    return writeFile(path, text.data(), text.size());
}

// Gives 2, so that a wrong command line can be told from a failed read, compile or write, which
// give 1.
int usage() {
    std::fprintf(stderr,
                 "usage: skeleton_writer skeleton <description> <name.json> <name.sp>\n"
                 "       skeleton_writer atlas <description> <name.atlas>\n"
                 "       skeleton_writer map <description> <atlas.map>\n"
                 "       skeleton_writer seeds <json|atlas|companion> <directory>\n");
    return 2;
}

int fault(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Every command takes at least two arguments after its name, so argv[2] and argv[3] exist from
    // here on.
    if (argc < 4) return usage();
    const std::string command = argv[1];
    if (command == "seeds") {
        const std::string kind = argv[2];
        skeleton_writer::Seeds seeds;
        if (kind == "json")
            seeds = skeleton_writer::jsonSeeds();
        else if (kind == "atlas")
            seeds = skeleton_writer::atlasSeeds();
        else if (kind == "companion")
            seeds = skeleton_writer::companionSeeds();
        else
            return usage();
        for (const auto& [name, bytes] : seeds) {
            if (!writeFile(fs::path(argv[3]) / name, bytes)) return 1;
        }
        return 0;
    }
    std::string text;
    // Read before the remaining commands are told apart, so an unreadable description is reported
    // even when the command is unknown.
    if (!readFile(argv[2], text)) return fault(argv[2], "cannot read");
    const std::vector<std::string> lines = skeleton_writer::splitLines(text);
    std::string error;
    if (command == "skeleton" && argc == 5) {
        skeleton_writer::SkeletonFiles files;
        if (!skeleton_writer::compileSkeleton(lines, &files, &error)) return fault(argv[2], error);
        // Nothing is written until the whole description has compiled, so a faulty one leaves
        // earlier output alone. When the JSON cannot be written, the companion file is not tried.
        return writeFile(argv[3], files.json) && writeFile(argv[4], files.companion) ? 0 : 1;
    }
    if (command == "atlas" && argc == 4) {
        const fs::path out(argv[3]);
        skeleton_writer::AtlasFiles files;
        // The compiler gets only the stem: for out/hero.atlas that is "hero", and the page image
        // goes to out/hero.png.
        if (!skeleton_writer::compileAtlas(out.stem().string(), lines, &files, &error))
            return fault(argv[2], error);
        fs::path png = out;
        png.replace_extension(".png");
        return writeFile(out, files.text) && writeFile(png, files.png) ? 0 : 1;
    }
    if (command == "map" && argc == 4) {
        std::string map;
        if (!skeleton_writer::compileAtlasMap(lines, &map, &error)) return fault(argv[2], error);
        return writeFile(argv[3], map) ? 0 : 1;
    }
    return usage();
}
