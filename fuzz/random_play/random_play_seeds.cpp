// Writes the seeds of the play-layer fuzz target: the boards of the soak's generator for the seeds
// 1 to 12, and two of 70 and 100 rows, one file each, into the directory given.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../tests/gameplay/layer/RandomPlay.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: random_play_seeds <directory>\n");
        return 2;
    }
    for (uint64_t seed = 1; seed <= 14; ++seed) {
        const int rows = seed == 13 ? 70 : seed == 14 ? 100 : 0;
        const std::vector<uint8_t> bytes = randomplay::randomInput(seed, rows);
        const std::string path = std::string(argv[1]) + "/board_" + std::to_string(seed);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "random_play_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
