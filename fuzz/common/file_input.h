// For fuzz targets whose input is a whole file: one work directory per process, emptied and given the
// input under its name for each run.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/services/log.h"

namespace fuzz {

// "/tmp/<prefix>-XXXXXX", made on the first call (which also silences the log).
inline const std::string& workDir(const char* prefix) {
    static const std::string dir = [prefix] {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        engine::log::setSink([](const engine::log::Record&) {});
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

// Empties dir and writes the input as the file `name` in it.
inline void writeInput(const std::string& dir, const char* name, const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace fuzz
