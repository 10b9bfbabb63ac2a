/*
 * Keeps settings in a map in memory and mirrors each set to a SQLite file. Opening picks the best
 * state the file allows: writable, readable with sets waiting, memory only, or a fresh store after
 * a damaged one is moved aside. Reads are answered from the map alone. A set changes the map,
 * queues its key in waiting_ and tries to write all queued keys in one transaction. An empty
 * target_ means no file is ever written; failing_ remembers that values are waiting, so that a
 * long failure is logged loudly once.
 */
#include "engine/services/sqlite_settings.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/services/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";
// SQLite finds these files by the store's name plus the suffix, so they have to be moved or
// removed together with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

const char* kindName(Settings::Kind kind) {
    switch (kind) {
        case Settings::Kind::Bool:
            return "bool";
        case Settings::Kind::Int:
            return "int";
        case Settings::Kind::Float:
            return "float";
        case Settings::Kind::Double:
            return "double";
        case Settings::Kind::String:
            return "string";
    }
    return "?";
}

bool validKind(int64_t kind) {
    // The check runs on the 64-bit number before it is cast to Kind. It relies on the kinds being
    // contiguous, 1 to 5: a row with kind 0 or 6 is refused.
    return kind >= static_cast<int>(Settings::Kind::Bool) && kind <= static_cast<int>(Settings::Kind::String);
}

bool pathExists(const std::string& path) {
    // lstat does not follow links, so a link without a target still counts as something that is
    // there.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A link whose target is not there (storage that is not mounted yet, say): nothing is made through it.
bool isDanglingLink(const std::string& path) {
    struct stat st {};
    // lstat looks at the link and stat at what it points to; only the first succeeds for a
    // dangling link. A path with nothing at all answers false.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0;
}

// Whether the write-ahead log holds pages the main file lacks.
bool logHasContent(const std::string& path) {
    struct stat st {};
    // A missing log counts as empty. The immutable open ignores the log, so with content in it
    // that open would quietly answer old values.
    return ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

// The store's file and companions that did not exist before an attempt to open it; a failed attempt
// removes what it made, so nothing is left that a later launch would take for a store.
class MadeFiles {
public:
    // Has to be built before the attempt to open, since it can only tell new files from old ones
    // by what exists at this moment.
    explicit MadeFiles(const std::string& path) : storeWasThere_(pathExists(path)) {
        if (!storeWasThere_) made_.push_back(path);
        for (const char* suffix : kCompanions) {
            if (!pathExists(path + suffix)) made_.push_back(path + suffix);
        }
    }
    bool storeWasThere() const { return storeWasThere_; }
    void removeMade() const {
        for (const std::string& made : made_) {
            struct stat st {};
            // Only regular files are unlinked; a link or a directory that has appeared under one
            // of the names stays.
            if (::lstat(made.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(made.c_str());
        }
    }

private:
    bool storeWasThere_;
    std::vector<std::string> made_;
};

// Moves the store and its companions aside as "<path>.corrupt-<n>" (the first n free for all of them).
// Answers false when the store itself could not be moved.
bool moveAside(const std::string& path, std::string& asideName) {
    // The number must be free for the store and its three companions alike: with ".corrupt-1" free
    // but ".corrupt-1-wal" taken, n becomes 2, so an earlier set of files is not overwritten.
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool taken = pathExists(candidate);
        for (const char* suffix : kCompanions)
            taken = taken || pathExists(candidate + suffix);
        if (taken) continue;
        // The store goes first: when it cannot be moved, its companions are still in place beside
        // it.
        if (pathExists(path) && ::rename(path.c_str(), candidate.c_str()) != 0) return false;
        for (const char* suffix : kCompanions) {
            const std::string companion = path + suffix;
            if (pathExists(companion) && ::rename(companion.c_str(), (candidate + suffix).c_str()) != 0) {
                // A companion left behind would be read into the fresh store: remove it instead.
                std::error_code ec;
                std::filesystem::remove_all(companion, ec);
            }
        }
        asideName = std::move(candidate);
        return true;
    }
    return false;
}

bool hasDatabaseHeader(const std::string& path) {
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // unreadable here: let SQLite say why
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // A file shorter than the header fails on the count alone: 10 bytes give n = 10, not 16.
    return n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

// The URI that opens a file without locking or looking for its log (for a directory nothing can be
// made in).
std::string immutableUri(const std::string& path) {
    // The characters that mean something in a URI are escaped, "%" among them so that a "%3f" in a
    // directory name is not decoded. "/a?b" becomes "file:/a%3fb?immutable=1".
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%') {
            uri += "%25";
        } else if (c == '?') {
            uri += "%3f";
        } else if (c == '#') {
            uri += "%23";
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Runs one statement that returns nothing of interest.
bool exec(sqlite3* db, const char* sql) {
    // No message is collected here; the caller reads the error from the connection, so it must do
    // so before the next call on it.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool isBusy(int code) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Only bytes that are no database, or a database that says it is corrupt, are damage.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures of the file rather than of the row: the row is tried again with a later set.
bool isStorageFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
        case SQLITE_PERM:
        case SQLITE_PROTOCOL:
        // Damage met while writing counts as a failure of the file as well: the batch is rolled
        // back and its keys go on waiting. Moving a store aside happens in open() only.
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        // Errors such as SQLITE_TOOBIG concern the one row, so writeRow() answers Refused and the
        // rest of the batch goes on.
        default:
            return false;
    }
}

}  // namespace

// ---- opening ----

std::unique_ptr<SqliteSettings> SqliteSettings::inMemory() {
    // With no target_ set, store() returns before any file work, and the values last as long as
    // the object.
    return std::unique_ptr<SqliteSettings>(new SqliteSettings());
}

// Tries the file for writing, then for reading, then as immutable, and returns a usable store in
// every case. Whether target_ is set on the way out decides if later sets try the file: it is left
// empty where the file holds values that could not be read, so a partial set of new ones is not
// written over them.
std::unique_ptr<SqliteSettings> SqliteSettings::open(const std::string& dir, const char* vfs) {
    std::unique_ptr<SqliteSettings> store(new SqliteSettings());
    // Only the pointer is kept, and each later reopening uses it again, so the name must outlive
    // the store. Null selects SQLite's default VFS.
    store->vfs_ = vfs;
    if (dir.empty()) {
        log::tagged(kTag, log::Level::Warn,
                    "Settings: no writable directory; values are kept in memory only");
        return store;
    }
    std::error_code ec;
    // The error is not looked at: if the directory is missing afterwards, the open below fails and
    // reports it.
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/" + kFileName;
    if (isDanglingLink(path)) {
        log::tagged(kTag, log::Level::Error,
                    "Settings: %s links to a missing file; it is left as it is, and this run keeps its "
                    "values in memory only",
                    path.c_str());
        return store;
    }

    const MadeFiles before(path);
    std::string reason;
    int code = SQLITE_OK;
    OpenResult result = store->openFile(path, Access::ReadWrite, true, reason, code);
    // SQLite may open a write-protected file read-only although writing was asked for. That gives
    // Ok with writable_ false, which is handled further down as a store whose sets wait.
    if (result == OpenResult::Ok && store->writable_) {
        store->target_ = path;
        return store;
    }
    // There was no file, so there are no old values to protect: target_ is set and every later set
    // tries to create the store again.
    if (result == OpenResult::Unavailable && !before.storeWasThere()) {
        before.removeMade();
        store->target_ = path;
        store->failing_ = true;
        log::tagged(kTag, log::Level::Error,
                    "Settings: cannot create %s (%s); values are kept in memory until they can be stored",
                    path.c_str(), reason.c_str());
        return store;
    }
    if (result == OpenResult::Unavailable) {
        before.removeMade();  // what the failed attempt made
        // A store that another connection holds is not read behind its back.
        if (!isBusy(code)) {
            // The reading attempts report into their own variables, so that the log can still say
            // why the file could not be written.
            std::string readReason;
            int readCode = SQLITE_OK;
            result = store->openFile(path, Access::ReadOnly, true, readReason, readCode);
            // Without its index and log the file can still be read whole, unless the log holds pages
            // the file lacks.
            if (result == OpenResult::Unavailable && !isBusy(readCode) && !logHasContent(path)) {
                before.removeMade();
                result = store->openFile(path, Access::Immutable, true, readReason, readCode);
            }
            // Damage that only a reading attempt found is the reason to quote when the file is
            // moved aside.
            if (result == OpenResult::Damaged) reason = readReason;
        }
    }
    if (result == OpenResult::Ok) {
        // The values are the file's: sets wait in memory until the file takes them.
        store->target_ = path;
        // The read-only connection stays open until the first set, when reopenForWriting()
        // replaces it.
        store->failing_ = true;
        log::tagged(kTag, log::Level::Error,
                    "Settings: %s cannot be written (%s); its values are read, and changes are kept in "
                    "memory until they can be stored",
                    path.c_str(), reason.empty() ? "read-only" : reason.c_str());
        return store;
    }
    // Here target_ stays empty: the file has values this run has not seen, and nothing may be
    // written beside them.
    if (result == OpenResult::Unavailable) {
        log::tagged(kTag, log::Level::Error,
                    isBusy(code) ? "Settings: %s is in use (%s); it is left as it is, and this run keeps "
                                   "its values in memory only"
                                 : "Settings: cannot read %s (%s); it is left as it is, and this run keeps "
                                   "its values in memory only",
                    path.c_str(), reason.c_str());
        return store;
    }

    // Only Damaged gets this far. The old bytes are kept under the new name, and the path is free
    // for a fresh store.
    std::string aside;
    if (!moveAside(path, aside)) {
        log::tagged(
            kTag, log::Level::Error,
            "Settings: %s is damaged (%s) and cannot be moved aside (%s); values are kept in memory only",
            path.c_str(), reason.c_str(), std::strerror(errno));
        return store;
    }
    log::tagged(kTag, log::Level::Error,
                "Settings: %s is damaged (%s); moved aside as %s, starting a fresh store", path.c_str(),
                reason.c_str(), aside.c_str());
    // An attempt can load rows and still fail later, while preparing its statements; those rows
    // must not enter the fresh store.
    store->values_.clear();
    // A new snapshot is needed: the first one saw the damaged store at this path and so would not
    // list the fresh file for removal.
    const MadeFiles fresh(path);
    result = store->openFile(path, Access::ReadWrite, true, reason, code);
    store->target_ = path;
    if (result != OpenResult::Ok || !store->writable_) {
        // The connection is closed before the files are unlinked, since an open that came out
        // read-only still holds them.
        store->closeFile();
        fresh.removeMade();
        store->failing_ = true;
        log::tagged(kTag, log::Level::Error,
                    "Settings: cannot make a fresh store at %s (%s); values are kept in memory until they "
                    "can be stored",
                    path.c_str(), reason.c_str());
    }
    return store;
}

// Replaces the current connection. On Ok, db_ is open and path_ set; on any other result there is
// no connection and reason says why. Ok leaves reason as it was, and the checks made before SQLite
// is called leave code as it was. With readRows false both the health check and the loading are
// skipped, and values_ is not touched.
SqliteSettings::OpenResult SqliteSettings::openFile(const std::string& path, Access access, bool readRows,
                                                    std::string& reason, int& code) {
    closeFile();
    writable_ = false;
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted. A missing file passes through
    // to SQLite, which creates it for ReadWrite only.
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            reason = "not a regular file";
            return OpenResult::Damaged;
        }
        // SQLite would take an empty file for a new database; calling it damaged gets the loss
        // logged and the file set aside.
        if (st.st_size == 0) {
            reason = "empty file";
            return OpenResult::Damaged;
        }
        // Anything without the database header is refused before SQLite opens it, which could
        // otherwise reset the companions that are moved aside with it.
        if (!hasDatabaseHeader(path)) {
            reason = "not a database";
            return OpenResult::Damaged;
        }
    }

    const std::string name = access == Access::Immutable ? immutableUri(path) : path;
    // Without SQLITE_OPEN_URI the immutable name could be taken as a literal file name,
    // "?immutable=1" included.
    const int flags = access == Access::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                   : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    // SQLite usually hands out a connection even when the open fails; fail() takes the message
    // from it and leave() closes it.
    code = sqlite3_open_v2(name.c_str(), &db_, flags, vfs_);
    // A file that failed is left as it was found: no checkpoint into it on close.
    auto leave = [&](OpenResult result) {
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        closeFile();
        return result;
    };
    auto fail = [&](const char* step) {
        // Code and message are read first, because leave() closes the connection they come from.
        code = db_ ? sqlite3_extended_errcode(db_) : code;
        reason = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return leave(isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable);
    };
    if (code != SQLITE_OK) return fail("open");
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another connection is waited for, about 200 ms, before a call answers busy.
    // Sets use this connection too, so a set can block that long.
    sqlite3_busy_timeout(db_, 200);

    if (readRows) {
        // The whole check must answer one row, "ok".
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
            return fail("check");
        bool healthy = false;
        int rows = 0;
        while ((code = sqlite3_step(check)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            // Only a first row can make this true, and any further row makes it false again: a
            // lone "ok" passes, while a list of three problems or no row at all does not.
            healthy = rows == 0 && text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0;
            ++rows;
        }
        // Finalized ahead of the error exits, because sqlite3_close_v2 puts off the real close
        // while a statement is alive.
        sqlite3_finalize(check);
        if (code != SQLITE_DONE) return fail("check");
        if (!healthy) {
            reason = "quick_check failed";
            return leave(OpenResult::Damaged);
        }
    }

    if (access == Access::ReadWrite) {
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK)
            return fail("journal mode");
        // The statement answers with the mode now in force, which need not be the one asked for.
        // Another mode is accepted with a warning, since the store works in it too.
        code = sqlite3_step(mode);
        std::string journal;
        if (code == SQLITE_ROW && sqlite3_column_text(mode, 0)) {
            // Copied into a string because the text belongs to the statement, which is finalized
            // next.
            journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        }
        sqlite3_finalize(mode);
        if (code != SQLITE_ROW) return fail("journal mode");
        if (journal != "wal") {
            log::tagged(kTag, log::Level::Warn, "Settings: %s keeps journal mode %s", path.c_str(),
                        journal.c_str());
        }
        if (!exec(db_, "PRAGMA synchronous=NORMAL")) return fail("synchronous");
        if (!exec(db_,
                  "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value BLOB) "
                  "WITHOUT ROWID")) {
            return fail("table");
        }
    }
    // loadRows() has already filled reason and code, so this exit goes through leave() and not
    // fail(), which would overwrite them.
    if (readRows && !loadRows(reason, code))
        return leave(isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable);
    // The upsert names the kv table, so it can be prepared only after the table has been made
    // above.
    if (access == Access::ReadWrite && !prepareStatements()) return fail("statements");
    path_ = path;
    // sqlite3_db_readonly answers 0 only for a database that can be written, so Ok alone does not
    // promise that sets will be stored.
    writable_ = access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 0;
    return OpenResult::Ok;
}

// Replaces values_ with the rows of the file, all or nothing: on failure the map is left empty and
// false is answered with reason and code filled. Single rows of an unusable kind or type are
// skipped and do not fail the load.
bool SqliteSettings::loadRows(std::string& reason, int& code) {
    values_.clear();
    auto readFailed = [&] {
        code = sqlite3_extended_errcode(db_);
        reason = std::string("read: ") + sqlite3_errmsg(db_);
        return false;
    };
    // A database without the table (read without making it) holds no values.
    sqlite3_stmt* table = nullptr;
    // The catalogue is asked first because selecting from a missing table is an error that would
    // look like a failed read.
    code = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'", -1,
                              &table, nullptr);
    if (code != SQLITE_OK) return readFailed();
    code = sqlite3_step(table);
    sqlite3_finalize(table);
    if (code == SQLITE_DONE) return true;
    if (code != SQLITE_ROW) return readFailed();
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv", -1, &select, nullptr) != SQLITE_OK)
        return readFailed();
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The length comes from the column and not from the terminator, so a key with a zero byte
        // inside is kept whole.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int64_t kind = sqlite3_column_int64(select, 1);
        // Taken before the value is fetched, since fetching may convert it and the type is then no
        // longer defined.
        const int type = sqlite3_column_type(select, 2);
        Value value;
        bool usable = validKind(kind) && sqlite3_column_type(select, 1) == SQLITE_INTEGER;
        if (usable) {
            value.kind = static_cast<Kind>(kind);
            switch (value.kind) {
                case Kind::Bool:
                case Kind::Int:
                    // Only the storage type is checked here, and the full 64 bits are kept. A Bool
                    // row holding 5 is loaded; getBool() turns it down when it is read.
                    usable = type == SQLITE_INTEGER;
                    value.integer = sqlite3_column_int64(select, 2);
                    break;
                case Kind::Float:
                case Kind::Double:
                    // A whole number stored as an integer is accepted, so 3 is read as 3.0.
                    usable = type == SQLITE_FLOAT || type == SQLITE_INTEGER;
                    value.real = sqlite3_column_double(select, 2);
                    break;
                case Kind::String: {
                    // writeRow() stores strings as blobs; text is accepted as well, for rows
                    // written by other means.
                    usable = type == SQLITE_BLOB || type == SQLITE_TEXT;
                    const void* data = type == SQLITE_TEXT
                                           ? static_cast<const void*>(sqlite3_column_text(select, 2))
                                           : sqlite3_column_blob(select, 2);
                    // Asked for after the pointer, so that it is the size of the form just
                    // fetched. An empty blob gives no data and leaves bytes empty, which is a
                    // valid value.
                    const int size = sqlite3_column_bytes(select, 2);
                    if (data && size > 0)
                        value.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
                    break;
                }
            }
        }
        if (!usable) {
            // Kept in the file (a later set replaces it) but never answered.
            log::tagged(kTag, log::Level::Warn,
                        "Settings: skipped the unreadable row %s (kind %lld, type %d)", key.c_str(),
                        static_cast<long long>(kind), type);
            continue;
        }
        values_[std::move(key)] = std::move(value);
    }
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) {
        // Half of the rows would pass for the whole store, so none are kept.
        values_.clear();
        return readFailed();
    }
    return true;
}

bool SqliteSettings::prepareStatements() {
    // BEGIN IMMEDIATE takes the write lock at once, so a busy file shows before any row is
    // written. The chain stops at the first failure; closeFile() copes with the statements not yet
    // made because it set them to null.
    return sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                              -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "ROLLBACK", -1, &rollback_, nullptr) == SQLITE_OK;
}

// May be called again at any time, as finalizing a null statement does nothing. Statements go
// before the connection. values_, waiting_ and target_ survive, which is what makes reopening
// possible; writable_ is not changed here but cleared by openFile().
void SqliteSettings::closeFile() {
    for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

SqliteSettings::~SqliteSettings() {
    // No last attempt is made to store the keys in waiting_; their values go with the object.
    closeFile();
}

// ---- reads ----

const SqliteSettings::Value* SqliteSettings::find(const std::string& key, Kind kind) {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    // Kinds are not converted into each other: an Int 3 read with getFloat() answers the default.
    if (it->second.kind != kind) {
        log::tagged(kTag, log::Level::Warn, "Settings: %s holds a %s, read as a %s; answering the default",
                    key.c_str(), kindName(it->second.kind), kindName(kind));
        return nullptr;
    }
    return &it->second;
}

bool SqliteSettings::getBool(const std::string& key, bool defaultValue) {
    const Value* v = find(key, Kind::Bool);
    if (!v) return defaultValue;
    // setBool() writes just 0 and 1, so another number comes from the file. It answers the default
    // and is not taken as true.
    if (v->integer != 0 && v->integer != 1) {
        log::tagged(kTag, log::Level::Warn, "Settings: %s holds no bool (%lld); answering the default",
                    key.c_str(), static_cast<long long>(v->integer));
        return defaultValue;
    }
    return v->integer == 1;
}

int32_t SqliteSettings::getInt(const std::string& key, int32_t defaultValue) {
    const Value* v = find(key, Kind::Int);
    if (!v) return defaultValue;
    // setInt() cannot store such a number, but a file can hold one: 2147483648 answers the default
    // and is not wrapped to a negative value.
    if (v->integer < std::numeric_limits<int32_t>::min() ||
        v->integer > std::numeric_limits<int32_t>::max()) {
        log::tagged(kTag, log::Level::Warn,
                    "Settings: %s is out of the int range (%lld); answering the default", key.c_str(),
                    static_cast<long long>(v->integer));
        return defaultValue;
    }
    return static_cast<int32_t>(v->integer);
}

float SqliteSettings::getFloat(const std::string& key, float defaultValue) {
    const Value* v = find(key, Kind::Float);
    if (!v) return defaultValue;
    // A finite 1e39 has no float value, and casting it would be undefined. Infinity is let
    // through, because float has it too.
    if (std::isfinite(v->real) && std::fabs(v->real) > std::numeric_limits<float>::max()) {
        log::tagged(kTag, log::Level::Warn, "Settings: %s is out of the float range; answering the default",
                    key.c_str());
        return defaultValue;
    }
    return static_cast<float>(v->real);
}

double SqliteSettings::getDouble(const std::string& key, double defaultValue) {
    const Value* v = find(key, Kind::Double);
    return v ? v->real : defaultValue;
}

std::string SqliteSettings::getString(const std::string& key, const std::string& defaultValue) {
    const Value* v = find(key, Kind::String);
    return v ? v->bytes : defaultValue;
}

bool SqliteSettings::has(const std::string& key) {
    // Any kind counts, so a key can be present while a getter of another kind answers its default.
    // Rows skipped at loading are absent here.
    return values_.count(key) != 0;
}

std::optional<Settings::Kind> SqliteSettings::kindOf(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.kind;
}

// ---- writes ----

void SqliteSettings::setBool(const std::string& key, bool value) {
    Value v;
    v.kind = Kind::Bool;
    v.integer = value ? 1 : 0;
    store(key, std::move(v));
}

void SqliteSettings::setInt(const std::string& key, int32_t value) {
    Value v;
    v.kind = Kind::Int;
    v.integer = value;
    store(key, std::move(v));
}

void SqliteSettings::setFloat(const std::string& key, float value) {
    // SQLite turns a bound NaN into NULL, which loadRows() would skip as unreadable at the next
    // start; refusing it keeps the old value.
    if (std::isnan(value)) {
        log::tagged(kTag, log::Level::Warn, "Settings: NaN is not stored (%s)", key.c_str());
        return;
    }
    Value v;
    v.kind = Kind::Float;
    v.real = static_cast<double>(value);  // every float is exact as a double
    store(key, std::move(v));
}

void SqliteSettings::setDouble(const std::string& key, double value) {
    if (std::isnan(value)) {
        log::tagged(kTag, log::Level::Warn, "Settings: NaN is not stored (%s)", key.c_str());
        return;
    }
    Value v;
    v.kind = Kind::Double;
    v.real = value;
    store(key, std::move(v));
}

void SqliteSettings::setString(const std::string& key, const std::string& value) {
    Value v;
    v.kind = Kind::String;
    v.bytes = value;
    store(key, std::move(v));
}

// Puts the value in memory first, so getters see it even if the file fails, and then tries to
// write it with everything still waiting. A key leaves waiting_ only when a transaction commits.
void SqliteSettings::store(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.kind != value.kind) {
        log::tagged(kTag, log::Level::Warn, "Settings: %s changes from %s to %s", key.c_str(),
                    kindName(it->second.kind), kindName(value.kind));
    }
    values_[key] = std::move(value);
    // A run whose file could not be read never writes one (its open said so).
    if (target_.empty()) return;
    // Just the key is queued, and writeWaiting() takes the value from values_. A key set twice
    // while the file is unavailable is therefore written with its last value.
    waiting_.insert(key);

    // Counted now, because a successful writeWaiting() empties the set before the message is
    // logged.
    const size_t waiting = waiting_.size();
    std::string error;
    // A reopening is tried only without a writable connection, and then by every set. After a
    // failed write on a writable connection, the next set simply writes again.
    if ((writable_ || reopenForWriting(error)) && writeWaiting(error)) {
        if (failing_) {
            log::tagged(kTag, log::Level::Info, "Settings: stored %zu values kept in memory in %s", waiting,
                        path_.c_str());
        }
        failing_ = false;
        return;
    }
    // Only the first failure of a row of them is an error line. With a full disk, three sets log
    // one Error and two Debug lines, and the set that gets through logs the Info above.
    if (!failing_) {
        log::tagged(kTag, log::Level::Error,
                    "Settings: cannot store %s (%s); changes are kept in memory until they can be stored",
                    key.c_str(), error.c_str());
        failing_ = true;
    } else {
        log::tagged(kTag, log::Level::Debug, "Settings: %s kept in memory (%zu values wait: %s)", key.c_str(),
                    waiting_.size(), error.c_str());
    }
}

// Gets a writable connection to target_ or leaves none open, with error filled. A damaged file
// also ends as a plain failure here: it is not moved aside, and the values go on waiting.
bool SqliteSettings::reopenForWriting(std::string& error) {
    const MadeFiles before(target_);
    int code = SQLITE_OK;
    // The values in memory are the file's (or there was no file): its rows are not read again.
    const OpenResult result = openFile(target_, Access::ReadWrite, false, error, code);
    if (result == OpenResult::Ok && writable_) return true;
    // openFile() gives no reason with Ok, so the read-only case has to name its own.
    if (result == OpenResult::Ok) error = "read-only";
    // Closed before the new files are removed; without a writable connection the next set comes
    // back here.
    closeFile();
    before.removeMade();
    return false;
}

// Writes all waiting keys in one transaction. Needs the prepared statements of a ReadWrite open.
// On false, waiting_ is unchanged, so the next set starts the whole batch again.
bool SqliteSettings::writeWaiting(std::string& error) {
    if (sqlite3_step(begin_) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        // The message is read before the reset, and the reset makes the statement ready for the
        // next batch.
        sqlite3_reset(begin_);
        return false;
    }
    sqlite3_reset(begin_);
    for (const std::string& key : waiting_) {
        std::string rowError;
        const RowResult result = writeRow(key, values_[key], rowError);
        if (result == RowResult::Failed) {
            error = std::move(rowError);
            // Undoes the rows already written: if the second of three keys fails, the first is
            // taken back and all three wait. SQLite may have rolled back by itself on a full disk
            // or I/O error; this step then fails, and its result does not matter.
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
            return false;
        }
        // A refused key does not stop the commit and leaves waiting_ with the others, so it is
        // tried again only when it is next set.
        if (result == RowResult::Refused) {
            // The file takes other rows: this one value stays in memory for the run.
            log::tagged(kTag, log::Level::Error,
                        "Settings: cannot store %s (%s); the value is kept for this run", key.c_str(),
                        rowError.c_str());
        }
    }
    const bool committed = sqlite3_step(commit_) == SQLITE_DONE;
    if (!committed) error = sqlite3_errmsg(db_);
    sqlite3_reset(commit_);
    if (!committed) {
        // A failed commit, on a busy file say, can leave the transaction open, and the next BEGIN
        // would then fail. Autocommit being on means SQLite has already ended it.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        return false;
    }
    waiting_.clear();
    return true;
}

// Runs the upsert for one key inside the transaction of writeWaiting(). Failed asks the caller to
// roll back the batch; Refused gives up this row only.
SqliteSettings::RowResult SqliteSettings::writeRow(const std::string& key, const Value& value,
                                                   std::string& error) {
    // SQLITE_STATIC means SQLite makes no copy, so key and value must stay unchanged until the
    // bindings are cleared below.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The enum's number is what the file holds, so the numbers of existing kinds must not change.
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.kind));
    switch (value.kind) {
        case Kind::Bool:
        case Kind::Int:
            sqlite3_bind_int64(upsert_, 3, value.integer);
            break;
        case Kind::Float:
        case Kind::Double:
            sqlite3_bind_double(upsert_, 3, value.real);
            break;
        case Kind::String:
            // A blob keeps zero bytes and any encoding as they are. An empty string becomes a blob
            // of length 0 and not NULL, so loadRows() accepts it.
            sqlite3_bind_blob64(upsert_, 3, value.bytes.data(), value.bytes.size(), SQLITE_STATIC);
            break;
    }
    RowResult result = RowResult::Stored;
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        // The extended code is read before the reset below, while it still belongs to this step.
        result = isStorageFailure(sqlite3_extended_errcode(db_)) ? RowResult::Failed : RowResult::Refused;
    }
    // Done after a failure too: the next row needs a statement that is reset, without pointers to
    // this row's key and value.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return result;
}

}  // namespace engine
