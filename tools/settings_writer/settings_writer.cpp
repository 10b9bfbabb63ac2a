/*
 * Builds a fresh SQLite key-value file from text lines. write removes the old database, creates
 * the table and runs one prepared insert per line, stopping at the first line that fails.
 * writeSeeds calls it for fixed sets of lines, then opens each result again to turn it into a
 * single file.
 */
#include "settings_writer.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace settings_writer {
namespace {

// Returns false so that a caller can set the message and leave in one statement. A null error
// drops the message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Reads two digits per byte, so "00ff41" gives 3 bytes and an odd length is refused. When a later
// pair is bad, as in "4g", out keeps the bytes before it.
bool hexToBytes(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        char digits[3] = {hex[i], hex[i + 1], '\0'};
        char* end = nullptr;
        const long v = std::strtol(digits, &end, 16);
        if (end != digits + 2) return false;
        out.push_back(static_cast<char>(v));
    }
    return true;
}

}  // namespace

bool write(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
    // The side files must go too: SQLite could take an old log or journal for part of the new
    // database.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((path + suffix).c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed.
        sqlite3_close(db);
        return fail(error, "cannot open " + path);
    }
    // A BLOB column has no type conversion, so each value keeps the storage it was bound with; the
    // text "1.5" stays text.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value BLOB) WITHOUT ROWID;";
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Copied before the close, because the message belongs to the connection.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        return fail(error, message);
    }
    sqlite3_stmt* insert = nullptr;
    // When a key occurs twice, the later line wins. There is no transaction around the loop, so
    // rows before a failing line stay in the file.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert,
                       nullptr);
    bool ok = true;
    std::string message;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#') continue;
        // In "big 2 int:1099511627776" a is 3, b is 5 and colon is 9. A missing separator passes
        // npos along, so one test covers all three. The value may itself hold spaces and colons.
        const size_t a = line.find(' ');
        const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        const size_t colon = b == std::string::npos ? b : line.find(':', b + 1);
        if (colon == std::string::npos) {
            ok = false;
            message = "malformed line: " + line;
            break;
        }
        const std::string key = line.substr(0, a);
        const long long kind = std::strtoll(line.substr(a + 1, b - a - 1).c_str(), nullptr, 10);
        const std::string type = line.substr(b + 1, colon - b - 1);
        const std::string value = line.substr(colon + 1);
        std::string bytes;
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, kind);
        if (type == "int") {
            sqlite3_bind_int64(insert, 3, std::strtoll(value.c_str(), nullptr, 10));
        } else if (type == "real") {
            sqlite3_bind_double(insert, 3, std::strtod(value.c_str(), nullptr));
        } else if (type == "text") {
            sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        } else if (type == "blob" && hexToBytes(value, bytes)) {
            sqlite3_bind_blob(insert, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        } else if (type == "null") {
            sqlite3_bind_null(insert, 3);
        } else {
            // Reached by an unknown type and also by a blob whose hex digits were refused.
            ok = false;
            message = "bad value in line: " + line;
            break;
        }
        if (sqlite3_step(insert) != SQLITE_DONE) {
            ok = false;
            message = sqlite3_errmsg(db);
            break;
        }
        // A statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    // The loop leaves by break and not by return, so this runs on errors too; an open statement
    // would keep sqlite3_close from closing.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok || fail(error, message);
}

bool writeSeeds(const std::string& dir, std::string* error) {
    const std::vector<std::vector<std::string>> seeds = {
        {},
        {"UserDefault_Golds 2 int:100", "UserDefault_Music 1 int:1",
         "UserDefault_OneTimeGiftLastTime 3 real:1704067200", "UserDimension_AllData 4 real:0.25",
         "UserDefault_Props 5 blob:315f332c325f332c"},
        {"big 2 int:1099511627776", "odd 1 int:7", "huge 3 real:1e300", "foreign 9 int:1",
         "nul 2 null:", "textual 5 text:hello", "mixed 3 text:1.5"},
    };
    for (size_t i = 0; i < seeds.size(); ++i) {
        if (!write(dir + "/store-" + std::to_string(i) + ".sqlite", seeds[i], error)) return false;
        // The seeds are single files: fold the write-ahead log into the main file.
        sqlite3* db = nullptr;
        const std::string path = dir + "/store-" + std::to_string(i) + ".sqlite";
        if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
            // Needs to be the only connection, which holds because write has closed its own. The
            // seeds therefore end up outside WAL mode, unlike other files from write.
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    return true;
}

}  // namespace settings_writer
