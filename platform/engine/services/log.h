// The engine's log: printf-style lines with a level, a tag and the source position.
//
//   engine::log::debug("LoadFile :%s Failed!", name.c_str());
//   engine::log::tagged("engine", engine::log::Level::Warn, "bad key %d", k);
//
// Lines go to one replaceable sink (stderr by default); tests install a capturing sink.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>

namespace engine::log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3 };

const char* levelName(Level level);

struct Record {
    Level level = Level::Debug;
    std::string tag;     // "main" unless given; the platform's own lines use "engine"
    std::string text;    // exactly as formatted, trailing "\n" included
    std::string source;  // "file:line" of the call
};

using Sink = std::function<void(const Record&)>;

// Replaces the sink; an empty function restores the default stderr sink. Returns the previous one.
Sink setSink(Sink sink);

// Lines below this level are dropped before formatting (default Debug: everything).
void setMinimumLevel(Level level);

// Longest text kept; longer texts are cut and end with kTruncationMarker.
inline constexpr size_t kMaxTextBytes = 16 * 1024;
inline constexpr const char* kTruncationMarker = "...[truncated]";

// The call site, captured by default arguments. Not constructible from user arguments, so a
// stray argument can never be taken for the position.
struct Where {
    const char* file;
    int line;
    static constexpr Where here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return Where{file, line};
    }
};

namespace detail {
bool enabled(Level level);
void emit(Level level, const char* tag, std::string text, const char* file, int line);
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

template <class T>
constexpr bool kPrintable = std::is_arithmetic_v<std::decay_t<T>> || std::is_pointer_v<std::decay_t<T>> ||
                            std::is_enum_v<std::decay_t<T>> || std::is_null_pointer_v<std::decay_t<T>>;

template <class... Args>
void write(Level level, const char* tag, const char* file, int line, const char* fmt, const Args&... args) {
    static_assert((kPrintable<Args> && ...), "log arguments must be numbers or C strings (use .c_str())");
    if (!enabled(level)) return;
    if constexpr (sizeof...(Args) == 0) {
        emit(level, tag, std::string(fmt ? fmt : ""), file, line);
    } else {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#pragma clang diagnostic ignored "-Wformat-security"
        emit(level, tag, format(fmt, args...), file, line);
#pragma clang diagnostic pop
    }
}
}  // namespace detail

// Each level is a class template so the call site's file and line come in as default arguments.
#define ENGINE_LOG_LEVEL_FN(name, lvl)                                                     \
    template <class... Args>                                                               \
    struct name {                                                                          \
        explicit name(const char* fmt, const Args&... args, Where where = Where::here()) { \
            detail::write(lvl, "main", where.file, where.line, fmt, args...);              \
        }                                                                                  \
    };                                                                                     \
    template <class... Args>                                                               \
    name(const char*, const Args&...) -> name<Args...>;

ENGINE_LOG_LEVEL_FN(debug, Level::Debug)
ENGINE_LOG_LEVEL_FN(info, Level::Info)
ENGINE_LOG_LEVEL_FN(warn, Level::Warn)
ENGINE_LOG_LEVEL_FN(error, Level::Error)
#undef ENGINE_LOG_LEVEL_FN

template <class... Args>
struct tagged {
    tagged(const char* tag, Level level, const char* fmt, const Args&... args, Where where = Where::here()) {
        detail::write(level, tag, where.file, where.line, fmt, args...);
    }
};
template <class... Args>
tagged(const char*, Level, const char*, const Args&...) -> tagged<Args...>;

}  // namespace engine::log
