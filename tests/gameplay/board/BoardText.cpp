/*
 * Converts boards between text and tile bytes, so that tests can state a position and compare the
 * result as strings. Text is split into lines and tokens, each token becomes one cell's bytes in a
 * level record, and the model is built from that record; rendering walks the model's tiles back
 * into the same syntax. Both directions share one letter-to-byte mapping, so they cannot disagree
 * about a code. Malformed cells and oversized boards throw instead of giving a wrong board.
 */
#include "BoardText.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace boardtext {
namespace {

// Property code letter -> tile byte index.
int codeIndex(char code) {
    switch (code) {
        case 'c':
            return toInt(Property::SecondColor);
        case 's':
            return toInt(Property::Slime);
        case 't':
            return toInt(Property::Stone);
        case 'w':
            return toInt(Property::Water);
        case 'f':
            return toInt(Property::Fire);
        case 'y':
            return toInt(Property::FlyBall);
        case 'h':
            return toInt(Property::Chain);
        case 'd':
            return toInt(Property::Countdown);
        case 'i':
            return toInt(Property::Ice);
        case 'l':
            return toInt(Property::Laser);
        case 'p':
            return toInt(Property::Flip);
        case 'b':
            return toInt(Property::Blocking);
        default:
            return -1;
    }
}

// Searches codeIndex backwards instead of keeping a second table. A new code must also be added to
// this letter string, or render prints '?', which parseCell rejects.
char indexCode(int index) {
    for (char code : std::string_view("cstwfyhdilpb")) {
        if (codeIndex(code) == index) return code;
    }
    return '?';
}

TileData parseCell(const std::string& token) {
    // An empty vector and a vector of zeros are different states: the first means no tile data,
    // the second a tile of type 0. render tells them apart again.
    if (token == ".") return {};
    TileData data(TileModel::kBytes, 0);
    if (token == "_") return data;
    size_t pos = 0;
    // stoi leaves pos on the first character after the type. For "2c3w" that is 1, then c takes
    // level 3 and w the default 1.
    data[0] = static_cast<uint8_t>(std::stoi(token, &pos));
    while (pos < token.size()) {
        const int index = codeIndex(token[pos]);
        if (index < 0) throw std::invalid_argument("bad cell code in " + token);
        ++pos;
        int level = 1;
        // Without the digit check, stoi would throw on a code that is directly followed by another
        // letter, as in "4wi".
        if (pos < token.size() && std::isdigit(static_cast<unsigned char>(token[pos]))) {
            size_t used = 0;
            level = std::stoi(token.substr(pos), &used);
            pos += used;
        }
        // A repeated code overwrites the earlier level, and only the low eight bits are kept, so a
        // level of 256 would be stored as 0.
        data[index] = static_cast<uint8_t>(level);
    }
    return data;
}

}  // namespace

std::unique_ptr<LevelMeta> parseMeta(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream tokens(line);
        std::vector<std::string> row;
        for (std::string token; tokens >> token;)
            row.push_back(token);
        if (row.empty() && lines.empty()) continue;  // leading blank lines
        // A blank line after the first filled one is kept as an empty row, so the rows after it
        // keep their index.
        lines.push_back(std::move(row));
    }
    // Trailing blank lines do not count as rows; an empty last row has to be written as "." to be
    // included in meta->rows.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.size() > static_cast<size_t>(LevelMeta::kMaxRows)) throw std::out_of_range("too many rows");

    auto meta = std::make_unique<LevelMeta>();
    for (size_t r = 0; r < lines.size(); ++r) {
        if (lines[r].size() > static_cast<size_t>(LevelMeta::kColumns))
            throw std::out_of_range("row too long");
        for (size_t c = 0; c < lines[r].size(); ++c)
            meta->cells[r][c] = parseCell(lines[r][c]);
    }
    meta->rows = static_cast<int>(lines.size());
    return meta;
}

std::unique_ptr<LevelModel> parseModel(std::string_view text, std::string_view colorFlags) {
    auto meta = parseMeta(text);
    // Characters other than '1' give 0, surplus ones are ignored, and flags without a character
    // keep their default.
    for (size_t i = 0; i < colorFlags.size() && i < meta->colorFlags.size(); ++i) {
        meta->colorFlags[i] = colorFlags[i] == '1' ? 1 : 0;
    }
    return std::make_unique<LevelModel>(*meta);
}

std::string render(const LevelModel& model, int rows) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < LevelModel::kCols; ++c) {
            const TileData& data = model.tileAt(r, c).data;
            std::string cell;
            if (data.empty()) {
                cell = ".";
            } else if (std::all_of(data.begin(), data.end(), [](uint8_t b) { return b == 0; })) {
                cell = "_";
            } else {
                cell = std::to_string(data[0]);
                // Codes come out in byte order, not in the order they were typed, and a level of 1
                // is left out. Expected strings must follow this: "3d3c2" renders as "3c2d3".
                for (size_t i = 1; i < data.size(); ++i) {
                    if (data[i] == 0) continue;
                    cell += indexCode(static_cast<int>(i));
                    if (data[i] != 1) cell += std::to_string(data[i]);
                }
            }
            row.push_back(cell);
        }
        // Only cells without data are trimmed; a trailing "_" stays. A row with nothing left still
        // gives its newline, so line numbers match row numbers.
        while (!row.empty() && row.back() == ".")
            row.pop_back();
        for (size_t i = 0; i < row.size(); ++i)
            out += (i ? " " : "") + row[i];
        out += "\n";
    }
    return out;
}

LevelModel::CellList cells(std::string_view text) {
    LevelModel::CellList list;
    std::istringstream tokens{std::string(text)};
    std::string token;
    while (tokens >> token) {
        const size_t comma = token.find(',');
        list.emplace_back(std::stoi(token.substr(0, comma)), std::stoi(token.substr(comma + 1)));
    }
    return list;
}

// Keeps the list order, so comparing two results as strings also compares the order in which cells
// were found.
std::string renderCells(const LevelModel::CellList& list) {
    std::string out;
    for (const IntCoord& c : list) {
        if (!out.empty()) out += ' ';
        out += std::to_string(c.row) + "," + std::to_string(c.col);
    }
    return out;
}

}  // namespace boardtext
