/*
 * Formats log lines and passes them to one replaceable sink. A call that clears the level check
 * has its text built by format(), and emit() caps it, fills a Record and hands that to the sink.
 * The sink is shared by all threads behind a mutex; the minimum level is a plain static without a
 * lock.
 */
#include "engine/services/log.h"

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace engine::log {
namespace {

void stderrSink(const Record& r) {
    std::fprintf(stderr, "[%s %s] %s", levelName(r.level), r.tag.c_str(), r.text.c_str());
    if (r.text.empty() || r.text.back() != '\n') std::fputc('\n', stderr);
}

// The sink may be swapped by tests while other threads (JNI callers) log, so it is guarded.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Sink& currentSink() {
    static Sink sink = stderrSink;
    return sink;
}
Level& minimumLevel() {
    static Level level = Level::Debug;
    return level;
}

}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warn:
            return "warn";
        case Level::Error:
            return "error";
    }
    return "?";
}

Sink setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink previous = std::move(currentSink());
    // An empty function is swapped for the stderr sink here, so emit() can call whatever it finds
    // without a check.
    currentSink() = sink ? std::move(sink) : Sink(stderrSink);
    return previous;
}

void setMinimumLevel(Level level) {
    minimumLevel() = level;
}

namespace detail {

bool enabled(Level level) {
    return static_cast<int>(level) >= static_cast<int>(minimumLevel());
}

std::string format(const char* fmt, ...) {
    if (!fmt) return {};
    va_list args;
    va_start(args, fmt);
    // Measuring uses up an argument list, so the first pass reads a copy and the second the
    // original.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        out.resize(static_cast<size_t>(needed));
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    }
    va_end(args);
    return out;
}

void emit(Level level, const char* tag, std::string text, const char* file, int line) {
    if (text.size() > kMaxTextBytes) {
        size_t marker = std::strlen(kTruncationMarker);
        // Room is left for the marker: 16384 - 14 = 16370 bytes of text, and 16384 again once it
        // is added.
        text.resize(kMaxTextBytes - marker);
        text += kTruncationMarker;
    }
    Record record;
    record.level = level;
    record.tag = tag ? tag : "main";
    record.text = std::move(text);
    if (file) {
        const char* base = std::strrchr(file, '/');
        record.source = std::string(base ? base + 1 : file) + ":" + std::to_string(line);
    }
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // The sink is copied under the lock and called outside it, so a sink may itself log or
        // call setSink() without a deadlock.
        sink = currentSink();
    }
    sink(record);
}

}  // namespace detail
}  // namespace engine::log
