// cc::FileUtilsExtendAndroid: the engine's file utilities with the two whole-file reads routed
// through a ".meta" companion when the file has one. Everything else is the engine's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/files.h"

namespace cc {

class FileUtilsExtendAndroid : public engine::Files {
public:
    std::string readText(const std::string& name) override { return getStringFromFile(name); }
    std::vector<uint8_t> readBytes(const std::string& name) override { return getDataFromFile(name); }

    // The reassembled file when "name.meta" exists, else the file as the engine reads it.
    std::string getStringFromFile(const std::string& name);
    std::vector<uint8_t> getDataFromFile(const std::string& name);
};

}  // namespace cc
