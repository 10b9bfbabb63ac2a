// cc::SQLInstance: the framework's database, "orvcore.db" in the application's writable directory,
// opened on first use. Without a usable file the database lives in memory for the run (logged).
#pragma once

#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/service/SQLite.h"

namespace cc {

class SQLInstance : public SingletonT<SQLInstance> {
    friend class SingletonT<SQLInstance>;

public:
    static constexpr const char* kFileName = "orvcore.db";

    SQLite& database() { return db_; }
    bool isInMemory() const { return inMemory_; }

private:
    SQLInstance();
    SQLite db_;
    bool inMemory_ = false;
};

}  // namespace cc
