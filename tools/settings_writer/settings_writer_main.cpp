// settings_writer <file> [line...]   writes a store from the lines given (or read from stdin)
// settings_writer seeds <dir>        writes the fuzz target's seed stores into dir
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "settings_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_writer <file> [line...] | settings_writer seeds <dir>\n");
        return 2;
    }
    std::string error;
    const std::string first = argv[1];
    if (first == "seeds" && argc == 3) {
        if (!settings_writer::writeSeeds(argv[2], &error)) {
            std::fprintf(stderr, "settings_writer: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::vector<std::string> lines;
    for (int i = 2; i < argc; ++i)
        lines.emplace_back(argv[i]);
    if (argc == 2) {
        std::string line;
        while (std::getline(std::cin, line))
            lines.push_back(line);
    }
    if (!settings_writer::write(first, lines, &error)) {
        std::fprintf(stderr, "settings_writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
