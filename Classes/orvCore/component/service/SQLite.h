// cc::SQLite: a thin wrapper over one SQLite database connection, with prepared statements. SQL
// texts are the program's own constants; every outside value goes in through a bound parameter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cc {

class SQLite {
public:
    class Statement {
    public:
        enum class Step { Row, Done, Error };

        Statement() = default;
        ~Statement();
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool valid() const { return statement_ != nullptr; }
        // Parameters count from 1. False when the statement is not valid or the bind fails.
        bool bindBlob(int index, std::string_view bytes);
        bool bindInt(int index, int64_t value);
        Step step();
        // Ready to run again, with its parameters cleared.
        void reset();
        // Columns count from 0.
        std::string columnBlob(int column) const;
        int64_t columnInt(int column) const;

    private:
        friend class SQLite;
        explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
        sqlite3_stmt* statement_ = nullptr;
    };

    SQLite() = default;
    ~SQLite();
    SQLite(const SQLite&) = delete;
    SQLite& operator=(const SQLite&) = delete;

    // Opens (creating) the file; "" opens a database in memory. False on failure (logged).
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // How long a statement waits for another connection's lock before it fails (1 s when opened).
    void setBusyTimeout(int milliseconds);

    // Runs fixed SQL (no outside text); false on failure (logged).
    bool execute(const char* sql);
    // An invalid statement on failure (logged).
    Statement prepare(const char* sql);
    bool begin() { return execute("BEGIN IMMEDIATE"); }
    bool commit() { return execute("COMMIT"); }
    void rollback() { execute("ROLLBACK"); }

    const char* errorMessage() const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace cc
