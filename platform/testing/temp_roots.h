// Temporary roots for tests: a fresh resource directory and writable directory per test.
//
//   engine::test::TempRoots roots;                  // Files::instance() now searches roots.resourceDir()
//   roots.writeResource("levels/a.bin", bytes);     // and writes into roots.writableDir()
//   auto text = engine::Files::instance().readText("levels/a.bin");
//
// Settings are reset on entry and exit, so Settings::instance() opens the store of the new writable
// directory. At the end the previous search paths and writable directory come back and the
// directories are removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

class TempRoots {
public:
    TempRoots();
    ~TempRoots();
    TempRoots(const TempRoots&) = delete;
    TempRoots& operator=(const TempRoots&) = delete;

    // The directory holding both roots (named after the running test).
    const std::string& base() const { return base_; }
    const std::string& resourceDir() const { return resourceDir_; }
    const std::string& writableDir() const { return writableDir_; }

    std::string resourcePath(const std::string& name) const { return resourceDir_ + "/" + name; }
    std::string writablePath(const std::string& name) const { return writableDir_ + "/" + name; }

    // Write a file below a root, making its folders; answer its full path ("" on failure).
    std::string writeResource(const std::string& name, const std::string& bytes) const;
    std::string writeResource(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string writeWritable(const std::string& name, const std::string& bytes) const;

    // Plain file helpers for tests that check or damage files themselves.
    static bool writeFile(const std::string& path, const std::string& bytes);
    static std::string readFile(const std::string& path);

private:
    std::string base_;
    std::string resourceDir_;
    std::string writableDir_;
    std::vector<std::string> previousSearchPaths_;
    std::string previousWritableDir_;
};

}  // namespace engine::test
