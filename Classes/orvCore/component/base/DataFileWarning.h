// The one warning a loader logs for a data file it could not read whole: the file, what was wrong,
// where it stopped and what it kept.
//
//   if (stream.invalid()) return cc::datafile::warnEmpty(path);  // says nothing of a missing file
//   ...
//   if (stream.failed()) cc::datafile::warnStopped(path, stream, cc::datafile::count(forms, "form"));
//   // "data file UI/uiform.bin runs past the end at byte 1234 of 2000; 2 forms kept"
#pragma once

#include <cstddef>
#include <string>

namespace cc {

class InputStream;

namespace datafile {

// "<n> <unit>" or "<n> <unit>s": the words for what a loader kept.
std::string count(size_t n, const char* unit);

// A file that exists but holds no bytes: "data file <name> is empty; nothing loaded". A missing file
// logs nothing here: whoever asked for it names it.
void warnEmpty(const std::string& name);

// "data file <name> <what> at byte <b> of <size>; <kept> kept". Without `what` the stream says it:
// "runs past the end" after a read past the end, else "is malformed".
void warnStopped(const std::string& name, const InputStream& stream, const std::string& kept,
                 const std::string& what = "");

// Any other trouble: "data file <name> <what>".
void warn(const std::string& name, const std::string& what);

// The framework's own lines for an editor data file, each followed by the warning above that fits:
// "LoadFile :<name> Failed!" for a file that could not be opened (then warnEmpty), and
// "LoadFile :<name> Failed! Data ends or breaks at byte <b>" for one read in part (then warnStopped).
void logLoadFailed(const std::string& name);
void logBrokenFile(const std::string& name, const InputStream& stream, const std::string& kept,
                   const std::string& what = "");

}  // namespace datafile
}  // namespace cc
