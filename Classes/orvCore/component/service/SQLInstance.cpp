#include "orvCore/component/service/SQLInstance.h"

#include <string>

#include "engine/services/files.h"
#include "engine/services/log.h"

namespace cc {

namespace {

// The check answers one row "ok" for a sound database and a row per fault otherwise.
bool passesCheck(SQLite& db) {
    SQLite::Statement check = db.prepare("PRAGMA quick_check");
    if (check.step() != SQLite::Statement::Step::Row || check.columnBlob(0) != "ok") return false;
    return check.step() == SQLite::Statement::Step::Done;
}

}  // namespace

SQLInstance::SQLInstance() {
    const std::string path = engine::Files::instance().writablePath(kFileName);
    if (!path.empty() && db_.open(path) && passesCheck(db_)) return;
    engine::log::debug("SQLInstance: %s is not usable, the database lives in memory", kFileName);
    db_.close();
    inMemory_ = true;
    db_.open("");
}

}  // namespace cc
