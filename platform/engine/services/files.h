// Files: resource search paths, a writable directory and binary-safe whole-file reads.
//
// The instance is replaceable: Files::replace installs a subclass (the game's ".meta" file-access
// delegate) that overrides only the reads. Names that climb above a root with "..", contain a NUL byte,
// or are absolute paths outside the roots and the writable directory are rejected (not found, logged).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    virtual ~Files() = default;

    static Files& instance();
    // The new instance inherits the search paths and writable directory, then its init() runs;
    // when init() fails the old instance stays (logged) and false is answered.
    static bool replace(std::unique_ptr<Files> next);
    // Installs an instance as it is (no inheritance, no init) and answers the previous one; null
    // makes the next instance() start a fresh default. For the context and test set-up.
    static std::unique_ptr<Files> install(std::unique_ptr<Files> next);

    virtual bool init() { return true; }

    // Whole-file reads; a missing or rejected file gives empty. Text keeps NUL bytes.
    virtual std::string readText(const std::string& name);
    virtual std::vector<uint8_t> readBytes(const std::string& name);

    bool exists(const std::string& name) const;
    // The resolved full path of a name, or "" when it is not found or rejected.
    std::string fullPath(const std::string& name) const;

    // Search paths are tried in order; the first hit wins; nothing is cached. Paths are kept absolute
    // and normal; a path already in the list is not added twice.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Absolute and normal; "" when none is set (nothing can be written then).
    const std::string& writableDir() const { return writableDir_; }
    void setWritableDir(const std::string& dir);
    // The full path a relative name has under the writable directory, or "" when it is rejected.
    std::string writablePath(const std::string& relative) const;
    // Writes a file under the writable directory, making its folders; relative names only. The file is
    // written beside its place and renamed over it, so no reader sees half of it. False on failure (logged).
    bool writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool writeText(const std::string& relative, const std::string& text);

protected:
    // Reads a resolved full path (no search, no checks of the name); for subclasses that read companions.
    std::string readResolved(const std::string& fullPath) const;

private:
    std::string resolve(const std::string& name) const;
    bool write(const std::string& relative, const char* data, size_t size);

    std::vector<std::string> searchPaths_;
    std::string writableDir_;
};

}  // namespace engine
