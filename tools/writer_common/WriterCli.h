// The file handling and messages every writer's command-line program shares. Messages go to stderr,
// each starting with the program's name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace writer_common {

using SeedFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Whether writing nothing counts as a failure (for writers whose output is never legitimately empty).
enum class EmptyOutput { Allowed, Fails };

class WriterCli {
public:
    // `program` names the program in messages; `usageText` is printed as is by usage().
    WriterCli(const char* program, const char* usageText) : program_(program), usageText_(usageText) {}

    // Prints the usage text; returns the usage exit code, 2.
    int usage() const;

    // The whole file; false (text untouched) when it cannot be opened.
    static bool readFile(const std::filesystem::path& path, std::string& text);

    // Reads a description; on failure says "<program>: <path>: cannot read the description".
    bool readDescription(const std::filesystem::path& path, std::string& text) const;

    // Writes the bytes, making the output folders as needed; says "<program>: cannot write <path>"
    // when the file cannot be opened (or, with EmptyOutput::Fails, when there is nothing to write).
    bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                   EmptyOutput empty = EmptyOutput::Allowed) const;

    // Writes each seed file into the folder; stops at the first failure.
    bool writeSeeds(const std::filesystem::path& folder, const SeedFiles& seeds,
                    EmptyOutput empty = EmptyOutput::Allowed) const;

    // Says "<program>: <source>: <error>"; returns the failure exit code, 1.
    int fail(const std::filesystem::path& source, const std::string& error) const;

private:
    const char* program_;
    const char* usageText_;
};

}  // namespace writer_common
