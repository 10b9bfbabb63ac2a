/*
 * Gives a test its own directory tree and points the process-wide Files at it for the lifetime of
 * one object. The constructor makes the directories, remembers the old paths and installs the new
 * ones; the destructor puts the old paths back and deletes the tree. Since Files is shared, nested
 * objects must end in reverse order of their creation.
 */
#include "testing/temp_roots.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/services/files.h"
#include "engine/services/settings.h"

namespace engine::test {
namespace fs = std::filesystem;

namespace {

// A file-name-safe form of the running test's name.
std::string testLabel() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, so the label is "harness".
    std::string label = info ? std::string(info->test_suite_name()) + "." + info->name() : "harness";
    for (char& c : label) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-';
        // Names of parameterized tests contain "/", which would otherwise split the directory
        // name.
        if (!safe) c = '_';
    }
    if (label.size() > 80) label.resize(80);
    return label;
}

}  // namespace

TempRoots::TempRoots() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orv-" + testLabel() + "-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) {
        base_ = buffer.data();
    } else {
        ADD_FAILURE() << "cannot make a temporary directory from " << pattern;
        // The test is marked as failed but goes on, so the paths below still need a usable base.
        base_ = pattern;
    }
    resourceDir_ = base_ + "/res";
    writableDir_ = base_ + "/writable";
    std::error_code ec;
    fs::create_directories(resourceDir_, ec);
    fs::create_directories(writableDir_, ec);

    Files& files = Files::instance();
    previousSearchPaths_ = files.searchPaths();
    previousWritableDir_ = files.writableDir();
    Settings::reset();
    files.setSearchPaths({resourceDir_});
    files.setWritableDir(writableDir_);
}

TempRoots::~TempRoots() {
    // Reset while the temporary writable directory is still set and present, before the old paths
    // return.
    Settings::reset();
    Files& files = Files::instance();
    files.setSearchPaths(previousSearchPaths_);
    files.setWritableDir(previousWritableDir_);
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(base_, ec);
}

std::string TempRoots::writeResource(const std::string& name, const std::string& bytes) const {
    const std::string path = resourcePath(name);
    return writeFile(path, bytes) ? path : std::string();
}

std::string TempRoots::writeResource(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return writeResource(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempRoots::writeWritable(const std::string& name, const std::string& bytes) const {
    const std::string path = writablePath(name);
    return writeFile(path, bytes) ? path : std::string();
}

bool TempRoots::writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    // The result is not checked here: if the folder is missing, opening the file fails and the
    // answer is false.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string TempRoots::readFile(const std::string& path) {
    // A file that cannot be opened reads as "", just like an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace engine::test
