/*
 * Shared file and message handling for the command-line writers. Descriptions are read whole into
 * a string, results are written as bytes, and messages go to stderr under the program's name.
 * usage and fail return the exit code, so a main can return their result directly.
 */
#include "writer_common/WriterCli.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace writer_common {

int WriterCli::usage() const {
    std::fputs(usageText_, stderr);
    return 2;
}

bool WriterCli::readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Replaces the old content of text; when the open fails, text stays unchanged.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriterCli::readDescription(const fs::path& path, std::string& text) const {
    if (readFile(path, text)) return true;
    std::fprintf(stderr, "%s: %s: cannot read the description\n", program_, path.c_str());
    return false;
}

bool WriterCli::writeFile(const fs::path& path, const std::vector<uint8_t>& bytes, EmptyOutput empty) const {
    std::error_code ec;
    // The error code only keeps this from throwing; if the folder can't be made, the open below
    // fails and reports it.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Whether an empty result counts as a failure is the caller's choice through the empty
    // argument.
    if (!out || (empty == EmptyOutput::Fails && bytes.empty())) {
        std::fprintf(stderr, "%s: cannot write %s\n", program_, path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Stops at the first failure and leaves the earlier seeds in place.
bool WriterCli::writeSeeds(const fs::path& folder, const SeedFiles& seeds, EmptyOutput empty) const {
    for (const auto& [name, bytes] : seeds) {
        if (!writeFile(folder / name, bytes, empty)) return false;
    }
    return true;
}

int WriterCli::fail(const fs::path& source, const std::string& error) const {
    std::fprintf(stderr, "%s: %s: %s\n", program_, source.c_str(), error.c_str());
    return 1;
}

}  // namespace writer_common
