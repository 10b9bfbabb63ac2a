/*
 * Keeps the current settings store in one lazily filled slot, which install() swaps and reset()
 * empties.
 */
#include "engine/services/settings.h"

#include "engine/services/files.h"
#include "engine/services/sqlite_settings.h"

namespace engine {
namespace {

std::unique_ptr<Settings>& slot() {
    static std::unique_ptr<Settings> current;
    return current;
}

}  // namespace

Settings& Settings::instance() {
    std::unique_ptr<Settings>& current = slot();
    if (!current) current = SqliteSettings::open(Files::instance().writableDir());
    return *current;
}

void Settings::reset() {
    // Destroys the store, so references taken from instance() before this call must not be used
    // after it.
    slot().reset();
}

std::unique_ptr<Settings> Settings::install(std::unique_ptr<Settings> next) {
    std::unique_ptr<Settings> previous = std::move(slot());
    slot() = std::move(next);
    return previous;
}

std::unique_ptr<Settings> Settings::open(const std::string& dir) {
    return SqliteSettings::open(dir);
}

}  // namespace engine
