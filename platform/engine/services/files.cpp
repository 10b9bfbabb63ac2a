/*
 * Turns resource names into full paths and reads or writes whole files there. Lookups go through
 * resolve(), which folds the name, then tries it under the search paths in order or, for an
 * absolute name, checks it against those paths and the writable directory. Writes take relative
 * names only and go through a temporary file under the writable directory. The current instance
 * sits in slot(); instance() creates it on first use, and replace() and install() swap it.
 * Directories are folded when they are set, and the prefix checks rely on that.
 */
#include "engine/services/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/services/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "engine";

std::unique_ptr<Files>& slot() {
    static std::unique_ptr<Files> current;
    return current;
}

// Splits a name at '/' and folds "." and ".." lexically. Answers false when a ".." climbs above the
// start. Empty components (doubled or trailing slashes) are dropped.
bool foldComponents(const std::string& name, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    // For "a/./b//../c" the parts a and b are pushed, ".." pops b and c follows, which leaves a,
    // c. With "a/../../b" the second ".." finds nothing to pop and the name fails.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (out.empty()) return false;
            out.pop_back();
        } else if (!part.empty() && part != ".") {
            out.push_back(std::move(part));
        }
        start = end + 1;
    }
    return true;
}

std::string joinComponents(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

// An absolute, lexically normal directory path without a trailing slash ("" when unusable).
std::string normalDir(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return {};
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) return {};
    std::vector<std::string> parts;
    if (!foldComponents(absolute.generic_string(), parts)) return {};
    // The leading slash gave an empty component that folding dropped, so it is put back here. The
    // root itself comes out as "/", the one result that ends in a slash.
    return "/" + joinComponents(parts);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when path lies at or below dir (both normal, absolute).
bool isWithin(const std::string& path, const std::string& dir) {
    if (dir.empty()) return false;
    if (dir == "/") return true;
    // With dir "/data/app", "/data/app/x" passes, while "/data/apple" has the same prefix but an
    // 'l' where the slash must be. The length test comes first so that the index is in range.
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

bool readWhole(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size is only a hint for the buffer; the loop goes on until read() answers 0, so a file
    // that reports size 0 is still read to its end.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool writeWhole(const std::string& path, const char* data, size_t size) {
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write() may take fewer bytes than asked: of 10 it may take 4, and the next round offers the
    // other 6. With size 0 an empty file results.
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(n);
    }
    const bool written = done == size;
    const bool closed = ::close(fd) == 0;
    // The rename comes last, after all bytes are written and the descriptor is closed; on any
    // failure the temporary file goes and an existing target stays as it was.
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

// After install(nullptr) this starts again with a default that has no search paths. Do not hold
// the reference across a successful replace(), which destroys the instance it refers to.
Files& Files::instance() {
    std::unique_ptr<Files>& current = slot();
    if (!current) current = std::make_unique<Files>();
    return *current;
}

bool Files::replace(std::unique_ptr<Files> next) {
    if (!next) {
        log::tagged(kTag, log::Level::Warn, "Files::replace: no instance given; keeping the current one");
        return false;
    }
    Files& current = instance();
    // Copied before init() runs, so init() can already look files up through its own object.
    // Inside init(), instance() still answers the old one, because the slot changes only after
    // success.
    next->searchPaths_ = current.searchPaths_;
    next->writableDir_ = current.writableDir_;
    if (!next->init()) {
        log::tagged(kTag, log::Level::Warn,
                    "Files::replace: the new instance failed to initialise; keeping the current one");
        return false;
    }
    slot() = std::move(next);
    return true;
}

std::unique_ptr<Files> Files::install(std::unique_ptr<Files> next) {
    // Goes to the slot directly and not through instance(), so the answer is null when no instance
    // existed; passing that null back later restores the same state.
    std::unique_ptr<Files> previous = std::move(slot());
    slot() = std::move(next);
    return previous;
}

std::string Files::readText(const std::string& name) {
    const std::string path = fullPath(name);
    if (path.empty()) return {};
    return readResolved(path);
}

std::vector<uint8_t> Files::readBytes(const std::string& name) {
    // Not through readText: a subclass's text read must not change what the base's byte read gives.
    const std::string path = fullPath(name);
    if (path.empty()) return {};
    const std::string bytes = readResolved(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string Files::readResolved(const std::string& fullPath) const {
    std::string out;
    if (fullPath.empty() || fullPath.find('\0') != std::string::npos) return out;
    if (!readWhole(fullPath, out))
        log::tagged(kTag, log::Level::Warn, "Files: cannot read %s", fullPath.c_str());
    return out;
}

bool Files::exists(const std::string& name) const {
    return !resolve(name).empty();
}

std::string Files::fullPath(const std::string& name) const {
    return resolve(name);
}

std::string Files::resolve(const std::string& name) const {
    if (name.empty()) return {};
    if (name.find('\0') != std::string::npos) {
        log::tagged(kTag, log::Level::Warn, "Files: rejected a name with a NUL byte (%s)", name.c_str());
        return {};
    }
    std::vector<std::string> parts;
    if (!foldComponents(name, parts)) {
        log::tagged(kTag, log::Level::Warn, "Files: rejected %s (climbs above its root)", name.c_str());
        return {};
    }
    if (name.front() == '/') {
        // The folded path is both the one checked and the one answered: "/data/x/../y" is tested
        // against the roots as "/data/y".
        const std::string path = "/" + joinComponents(parts);
        bool allowed = isWithin(path, writableDir_);
        for (const std::string& root : searchPaths_)
            allowed = allowed || isWithin(path, root);
        if (!allowed) {
            log::tagged(kTag, log::Level::Warn, "Files: rejected %s (outside the resource roots)",
                        name.c_str());
            return {};
        }
        return isRegularFile(path) ? path : std::string();
    }
    if (parts.empty()) return {};
    const std::string relative = joinComponents(parts);
    // Relative names are looked up in the search paths only. A file made by writeText() is not
    // found by its relative name unless a search path leads to it; writablePath() gives the
    // absolute name that is accepted above.
    for (const std::string& root : searchPaths_) {
        std::string candidate = root;
        if (root != "/") candidate += '/';
        candidate += relative;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

void Files::addSearchPath(const std::string& path, bool front) {
    const std::string dir = normalDir(path);
    if (dir.empty()) {
        log::tagged(kTag, log::Level::Warn, "Files: ignored the search path \"%s\"", path.c_str());
        return;
    }
    for (const std::string& existing : searchPaths_) {
        // A known path keeps its place, even when front asks for the first one.
        if (existing == dir) return;
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), dir);
    } else {
        searchPaths_.push_back(dir);
    }
}

void Files::setSearchPaths(std::vector<std::string> paths) {  // NOLINT(performance-unnecessary-value-param)
    searchPaths_.clear();
    for (const std::string& p : paths)
        addSearchPath(p, false);
}

void Files::setWritableDir(const std::string& dir) {
    if (dir.empty()) {
        writableDir_.clear();
        return;
    }
    std::string normal = normalDir(dir);
    // An unusable directory leaves the previous one in force; only an empty argument clears it.
    if (normal.empty()) {
        log::tagged(kTag, log::Level::Warn, "Files: ignored the writable directory \"%s\"", dir.c_str());
        return;
    }
    writableDir_ = std::move(normal);
}

std::string Files::writablePath(const std::string& relative) const {
    if (writableDir_.empty() || relative.empty() || relative.front() == '/' ||
        relative.find('\0') != std::string::npos) {
        return {};
    }
    std::vector<std::string> parts;
    // Folding would drop a trailing slash, so "saves/" would turn into a file called "saves"; it
    // is refused instead.
    if (!foldComponents(relative, parts) || parts.empty() || relative.back() == '/') return {};
    return writableDir_ + "/" + joinComponents(parts);
}

bool Files::writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    return write(relative, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::writeText(const std::string& relative, const std::string& text) {
    return write(relative, text.data(), text.size());
}

bool Files::write(const std::string& relative, const char* data, size_t size) {
    if (writableDir_.empty()) {
        log::tagged(kTag, log::Level::Warn, "Files: no writable directory for %s", relative.c_str());
        return false;
    }
    const std::string path = writablePath(relative);
    if (path.empty()) {
        log::tagged(kTag, log::Level::Warn, "Files: rejected the write name %s", relative.c_str());
        return false;
    }
    std::error_code ec;
    // The error is not examined here: when a folder could not be made, opening the temporary file
    // in it fails and writeWhole() answers false.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (!writeWhole(path, data, size)) {
        log::tagged(kTag, log::Level::Warn, "Files: cannot write %s (%s)", path.c_str(),
                    std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
