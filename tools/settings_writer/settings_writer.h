// Writes a settings store file from readable lines, one row each:
//
//   <key> <kind> <type>:<value>
//
// kind is the stored kind number (1 bool, 2 int, 3 float, 4 double, 5 string; others are foreign);
// type is the SQLite storage of the value: int, real, text, blob (hex digits) or null. Examples:
//   UserDefault_Golds 2 int:100
//   big 2 int:1099511627776
//   name 5 text:Ann
//   bytes 5 blob:00ff41
// Blank lines and lines starting with '#' are skipped. The file gets the store's table, in WAL mode.
#pragma once

#include <string>
#include <vector>

namespace settings_writer {

// False (with a message) on a malformed line or a database error; an existing file is replaced.
bool write(const std::string& path, const std::vector<std::string>& lines, std::string* error = nullptr);

// A few stores for the fuzz target's seeds, written into dir.
bool writeSeeds(const std::string& dir, std::string* error = nullptr);

}  // namespace settings_writer
