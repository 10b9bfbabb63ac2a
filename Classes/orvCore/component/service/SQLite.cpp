/*
 * Wraps the sqlite3 C API so that destructors release connections and prepared statements, and
 * failures come back as return values. A connection is opened first, statements are prepared on
 * it, and each one then goes through binding, stepping, column reads and, to run again, a reset.
 * Calls on a closed connection or an invalid statement report failure or an empty value, so a
 * caller can chain prepare and step and check only the last result.
 */
#include "orvCore/component/service/SQLite.h"

#include <sqlite3.h>

#include <utility>

#include "engine/services/log.h"

namespace cc {

SQLite::Statement::~Statement() {
    if (statement_) sqlite3_finalize(statement_);
}

// The source is left null, so its destructor finalizes nothing and each handle is finalized once.
SQLite::Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SQLite::Statement& SQLite::Statement::operator=(Statement&& other) noexcept {
    // Without this test a self-move would finalize the handle and then keep the dead pointer.
    if (this != &other) {
        if (statement_) sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view need not outlive it.
bool SQLite::Statement::bindBlob(int index, std::string_view bytes) {
    if (!statement_) return false;
    // A zero-length blob still binds as a blob, not as NULL.
    return sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                               SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SQLite::Statement::bindInt(int index, int64_t value) {
    return statement_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

SQLite::Statement::Step SQLite::Statement::step() {
    if (!statement_) return Step::Error;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    // Any other code ends here, including a lock that outlasted the busy timeout.
    return Step::Error;
}

void SQLite::Statement::reset() {
    if (!statement_) return;
    // sqlite3_reset repeats the error of the last step, which step() has already reported, so its
    // result is ignored.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::string SQLite::Statement::columnBlob(int column) const {
    if (!statement_) return "";
    // The blob is fetched before its size, so the size belongs to the form just returned. NULL and
    // a zero-length blob both read as "".
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (!data || size <= 0) return "";
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

int64_t SQLite::Statement::columnInt(int column) const {
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

SQLite::~SQLite() {
    close();
}

bool SQLite::open(const std::string& path) {
    close();
    const std::string name = path.empty() ? ":memory:" : path;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        engine::log::debug("SQLite open %s failed: %s", name.c_str(),
                           db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // SQLite can hand out a handle even when opening fails. It carries the error text, so it
        // is closed only after the log line; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, 1000);
    return true;
}

void SQLite::setBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void SQLite::close() {
    // With statements still alive, close_v2 defers the real close until the last one is finalized,
    // so a Statement may outlive this object.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SQLite::execute(const char* sql) {
    if (!db_) return false;
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        engine::log::debug("SQLite \"%s\" failed: %s", sql, error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        return false;
    }
    return true;
}

SQLite::Statement SQLite::prepare(const char* sql) {
    if (!db_) return Statement();
    sqlite3_stmt* statement = nullptr;
    // The length -1 reads up to the terminating zero, and only the first statement in the text is
    // compiled.
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        engine::log::debug("SQLite prepare \"%s\" failed: %s", sql, sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        return Statement();
    }
    return Statement(statement);
}

const char* SQLite::errorMessage() const {
    return db_ ? sqlite3_errmsg(db_) : "not open";
}

}  // namespace cc
