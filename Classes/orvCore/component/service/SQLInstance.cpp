#include "orvCore/component/service/SQLInstance.h"

#include <string>

#include "engine/services/files.h"
#include "engine/services/log.h"

namespace cc {

SQLInstance::SQLInstance() {
    const std::string path = engine::Files::instance().writablePath(kFileName);
    if (!path.empty() && db_.open(path) && db_.execute("PRAGMA quick_check")) return;
    engine::log::debug("SQLInstance: %s is not usable, the database lives in memory", kFileName);
    inMemory_ = true;
    db_.open("");
}

}  // namespace cc
