/*
 * Words the log messages for data files that are missing, empty or cut short. The two log
 * functions write a debug line first and then pass on to the matching warning.
 */
#include "orvCore/component/base/DataFileWarning.h"

#include "engine/services/files.h"
#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"

namespace cc::datafile {

std::string count(size_t n, const char* unit) {
    // The unit is given in the singular: 1 gives "1 byte", while 0 and 2 give "0 bytes" and "2
    // bytes".
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

void warnEmpty(const std::string& name) {
    // A file that does not exist gets no warning here.
    if (engine::Files::instance().exists(name)) warn(name, "is empty; nothing loaded");
}

void warnStopped(const std::string& name, const InputStream& stream, const std::string& kept,
                 const std::string& what) {
    // The caller's own reason wins; otherwise a failed stream means the data ran out, and a stream
    // still good means its content was malformed.
    const std::string reason = !what.empty() ? what : stream.failed() ? "runs past the end" : "is malformed";
    engine::log::warn("data file %s %s at byte %llu of %llu; %s kept", name.c_str(), reason.c_str(),
                      static_cast<unsigned long long>(stream.stoppedAt()),
                      static_cast<unsigned long long>(stream.size()), kept.c_str());
}

void warn(const std::string& name, const std::string& what) {
    engine::log::warn("data file %s %s", name.c_str(), what.c_str());
}

void logLoadFailed(const std::string& name) {
    engine::log::debug("LoadFile :%s Failed!", name.c_str());
    warnEmpty(name);
}

void logBrokenFile(const std::string& name, const InputStream& stream, const std::string& kept,
                   const std::string& what) {
    engine::log::debug("LoadFile :%s Failed! Data ends or breaks at byte %llu", name.c_str(),
                       static_cast<unsigned long long>(stream.stoppedAt()));
    warnStopped(name, stream, kept, what);
}

}  // namespace cc::datafile
